#pragma once

#include "grid/ui/PLGridView.h"
#include "grid/ui/PLTableCornerView.h"
#include "grid/ui/PLTableHeaderView.h"
#include "grid/ui/PLTableIndikatorView.h"
#include "grid/ui/PLTableViewPartner.h"

#include <QPointer>
#include <QSizeF>
#include <QStringList>

#include <memory>

class QAction;
class QMenu;

/// The grid every sheet is built on. Over the plain grid it owns the column header, the row strip and the
/// corner that a scroll view places around it, the column and corner menus, and the pairing with the view
/// at its right that shows the same rows (the Gantt chart or the usage grid): the two share row heights,
/// header height, scale, frame height, selection and drag feedback through `PLTableViewPartner`.
///
/// Menu items run commands by selector. A selector the table (or a sheet built on it) does not carry out
/// is disabled by `validateSelector`, so no item is ever sent into nothing.
class PLTableView : public PLGridView, public PLPartnerTable
{
public:
    explicit PLTableView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLTableView() override;

    // Set-up and companion views.
    QWidget* plHeaderView() const override;
    QWidget* indikatorView() const override;
    QWidget* plCornerView() const override;
    PLTableHeaderView* tableHeaderView() const { return m_headerView; }
    PLTableIndikatorView* tableIndikatorView() const { return m_indikatorView; }
    PLTableCornerView* tableCornerView() const { return m_cornerView; }
    /// Detaches the document and ends every observation before the view goes away.
    void viewWillHide() override;
    /// Another view became active: unless it is the partner, the selection goes. Always true.
    bool willChangeActiveView(PLContentClientView* activeView) override;
    /// The identifier of the entry-ID column; the sheets answer their own.
    virtual QString entryIdIdentifier() const { return {}; }

    // Menus. The column menu pops from a column header's menu button, the corner menu from the corner's
    // square; `styleMenuItem` is the item the entry-style menu hangs under.
    QMenu* columnMenu() const { return m_columnMenu.get(); }
    QMenu* cornerMenu() const { return m_cornerMenu.get(); }
    QAction* styleMenuItem() const { return m_styleMenuItem; }
    /// Items whose submenus list columns (represented object: the column's identifier); a column shown
    /// gets its check mark. Not owned; null when none is set.
    QAction* columnsMenuItem() const { return m_columnsMenuItem; }
    void setColumnsMenuItem(QAction* item) { m_columnsMenuItem = item; }
    QAction* columnsMenuItem2() const { return m_columnsMenuItem2; }
    void setColumnsMenuItem2(QAction* item) { m_columnsMenuItem2 = item; }
    /// False: the header cells never offer their menu button.
    bool shouldShowColumnMenu = true;
    /// The hovered column's header shows its menu button while the table offers the column menu.
    bool showsColumnMenuButton() const override { return shouldShowColumnMenu; }
    /// The column whose header menu was popped last (`PLNotFound` before any).
    uint64_t columnMenuColumn() const { return m_columnMenuColumn; }
    /// Whether the table carries out the command. Sheets add theirs; the table carries out none of the
    /// menus' commands itself.
    virtual bool canPerformCommand(const QString& /*selector*/) const { return false; }
    /// Carries out a command that `canPerformCommand` accepted.
    virtual void performCommand(const QString& /*selector*/) { }
    /// A menu selector is valid only when the table carries it out.
    bool validateSelector(const QString& selector, QObject* sender) const override;
    /// Enables every item of the menu as `validateSelector` answers for its selector (its object name).
    void validateMenuItems(QMenu* menu) const;
    /// Runs the item's selector when it validates; answers whether it ran.
    bool triggerMenuItem(QAction* item);
    /// Pops the column menu at the global position (never blocking).
    void popUpColumnMenu(uint64_t column, const QPoint& globalPos) override;
    /// The menu last popped from a menu of the table (column, corner or smart tag); null before any.
    QMenu* lastPoppedMenu() const { return m_lastPoppedMenu; }

    // Layout and scale.
    /// Takes the configuration; the corner takes the header style; the header follows the partner's
    /// height, or the table's own.
    void setDisplayConfig(PLGridViewDisplayConfig* config) override;
    /// Scales the header, the strip and the default row height (rounded down), tells the partner and takes
    /// its header height, then lays out and reloads. The same factor again does nothing.
    void setScaleFactor(double scaleFactor) override;
    /// Copies the partner's header heights, so that both headers have one height, and lays the header out.
    void timelineHeightDidChange() override;
    /// Header cells, header, strip and corner take the header height and the strip width; the scroll view
    /// lays out again.
    void layoutHeader();
    void reloadData() override;
    /// The height and width the companions and the partner last followed.
    QSizeF followedFrameSize() const { return m_frameSize; }

    // Columns: the columns submenus follow what is shown.
    void addColumn(const std::shared_ptr<PLColumnDescription>& column, uint64_t index) override;
    void removeColumnAtIndex(uint64_t column) override;

    // Selection.
    void updateSelectionPath() override;
    void selectionMovedFromRect(const QRectF& fromRect, const QRectF& toRect) override;
    /// Clears the selection and tells the partner.
    void unselectAll() override;

    // Row heights (whole points; scaled = unscaled × scale).
    /// The bar-style minimum for a task row whose bar view is visible, else the row's minimum scaled
    /// (rounded up); the scaled default height past the rows.
    uint64_t getMinimunRowHeight(uint64_t row) const override;
    /// The user's height for one row while it is resized; the partner follows live.
    void setScaledCustomRowHeight(uint64_t scaledHeight, uint64_t row, bool ignoreConstraints) override;
    /// A height the system computed (the editor growing with its text); the custom height stays.
    void setScaledRowHeight(uint64_t scaledHeight, uint64_t row, bool ignoreConstraints) override;
    /// Fits a row to its text, clearing its custom height with undo even when the height stays.
    void fitHeightOfRow(uint64_t row) override;
    /// Fits every entry row as `fitHeightOfRow`, telling the partner once.
    void fitRowHeights() override;
    void rowHeightsChanged() override;

    // The partner.
    /// Pairs the table with a view (not owned; null for none); the partner takes the table's height.
    void setPartnerView(PLTableViewPartner* partner);
    PLTableViewPartner* partnerView() const { return m_partner; }
    /// The partner as a widget, when it is one.
    QWidget* partnerWidget() const;
    // What the sheets' reload tells the partner; each does nothing without one.
    void partnerWillReload(uint64_t entryCount);
    /// The partner's scaled default row height for the table's; the table's own without a partner.
    double partnerScaledDefaultRowHeight(double scaledHeight);
    void partnerDidProcessRow(uint64_t row);
    void partnerDidReload();
    /// Moves the row-drop insertion mark and tells the partner.
    void setDraggingRect(const QRectF& rect);
    /// Shows the row-drop insertion mark of a type at a row (1: the row is highlighted).
    virtual void updateInsertionMarkWithType(int type, uint64_t row);

    // The partner's calls back.
    void partnerViewDragRowIndexChangedFrom(uint64_t fromRow, uint64_t toRow) override;
    void partnerViewDragExit() override;
    /// The partner's selection moved: the entry of its focused row becomes the table's only selection.
    void partnerViewSelectionMovedFromRect(const QRectF& fromRect, const QRectF& toRect) override;
    void partnerViewUnselectAll() override;
    void selectCellAtRow(uint64_t row, uint64_t column, bool byExtendingSelection) override;

    // The strip's smart tag on the row of the project's last assignment change.
    /// The entry of the last assignment change, when there is one.
    const PLEntry* smartTagEntry() const;
    /// The tag's clickable area in the strip for a row (the zero rectangle when the row shows no tag).
    QRectF smartTagRectForRow(uint64_t row) const;
    bool mouseDownInIndikatorRow(uint64_t row, const QPointF& point) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void companionSizesDidChange() override;

private:
    void buildMenus();
    /// Fits one entry row without re-laying out; answers whether its height changed.
    bool fitRow(uint64_t row);
    /// Keeps the header's width, the strip's height and the partner's height those of the table.
    void followFrame();
    void setColumnMenuCheck(QAction* item, const QString& identifier, bool checked);
    void redrawFocusBand(int64_t row);
    void replaceConfigSelection();
    void popUpMenu(QMenu* menu, const QPoint& globalPos);

    QPointer<PLTableHeaderView> m_headerView;
    QPointer<PLTableIndikatorView> m_indikatorView;
    QPointer<PLTableCornerView> m_cornerView;
    std::unique_ptr<QMenu> m_columnMenu;
    std::unique_ptr<QMenu> m_cornerMenu;
    std::unique_ptr<QMenu> m_smartTagMenu;
    QAction* m_styleMenuItem = nullptr;
    QPointer<QAction> m_columnsMenuItem;
    QPointer<QAction> m_columnsMenuItem2;
    QPointer<QMenu> m_lastPoppedMenu;
    uint64_t m_columnMenuColumn = PLNotFound;
    PLTableViewPartner* m_partner = nullptr;
    QSizeF m_frameSize;
    // Set while the table's own row-height operations re-lay out: they tell the partner themselves.
    bool m_quietRowHeights = false;
};
