#pragma once

#include <QFont>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;

/// One part of the path control: it shows the owner's menu and remembers which of its items is selected.
/// It draws nothing of its own; the path cell draws the control's one title.
class PLPathPartCell
{
public:
    enum class ArrowPosition { NoArrow, ArrowAtCenter };

    explicit PLPathPartCell(QWidget* control);
    ~PLPathPartCell();
    PLPathPartCell(const PLPathPartCell&) = delete;
    PLPathPartCell& operator=(const PLPathPartCell&) = delete;

    QMenu* menu() const { return m_menu; }
    /// Takes the menu (null empties the part). The previous menu goes once control returns to the event
    /// loop, since its own item may be what replaced it.
    void setMenu(QMenu* menu);
    QAction* selectedItem() const { return m_selectedItem; }
    /// Selects an item of the menu (null: none) and gives it the on state.
    void selectItem(QAction* item);
    /// Selects the first item of the menu with the title; false, selecting nothing, when there is none.
    bool selectItemWithTitle(const QString& title);
    QString titleOfSelectedItem() const;
    /// What the part's width is measured from: the selected item's title, else the first item's.
    QString titleForMeasuring() const;
    ArrowPosition arrowPosition() const { return m_arrowPosition; }
    void setArrowPosition(ArrowPosition position) { m_arrowPosition = position; }
    /// Pops the menu up over the part's rectangle (in the view's coordinates), its selected item under the
    /// pointer; false without a menu.
    bool trackMouse(const QRectF& rect, QWidget* view);

private:
    QWidget* m_control;
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_selectedItem;
    ArrowPosition m_arrowPosition = ArrowPosition::NoArrow;
};

/// The cell of the path control: it measures and titles the two parts and routes a click to one of them.
class PLPathCell
{
public:
    enum class Part { None, View, Table };
    /// Points added to a part's title width: the room of its pop-up.
    static constexpr double partPadding = 20;
    /// The table part starts this far right of the view part's end; the gap between takes no clicks.
    static constexpr double tablePartOffset = 10;

    explicit PLPathCell(QWidget* control);

    PLPathPartCell& viewCell() { return m_viewCell; }
    const PLPathPartCell& viewCell() const { return m_viewCell; }
    PLPathPartCell& tableCell() { return m_tableCell; }
    const PLPathPartCell& tableCell() const { return m_tableCell; }
    bool tableCellVisible() const { return m_tableCellVisible; }
    void setTableCellVisible(bool visible);

    const QFont& font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    /// The size of a title as the measuring text cell sees it (the text and a 2-point inset each side).
    QSizeF textCellSize(const QString& title) const;
    QSizeF viewCellSize() const;
    QSizeF tableCellSize() const;
    /// Width: the view part's, plus the table part's while it is shown; height: the view part's.
    QSizeF cellSize() const;
    /// As cellSize, with each title measured within the bounds.
    QSizeF cellSizeForBounds(const QRectF& bounds) const;

    /// Rebuilds the title from the parts' selected items: "view | table", or the view alone.
    void viewOrTableDidChange();
    const QString& title() const { return m_title; }

    QRectF viewPartRect(const QRectF& cellFrame) const;
    QRectF tablePartRect(const QRectF& cellFrame) const;
    /// The part under a point of the control; None in the gap, outside both parts and for a hidden table part.
    Part partAtPoint(const QPointF& point, const QRectF& cellFrame) const;
    /// Lets the part under the point pop up its menu; false when the cell is disabled or no part is hit.
    bool trackMouse(const QPointF& point, const QRectF& cellFrame, QWidget* view, bool enabled);

private:
    double textWidthWithin(const QString& title, double width) const;

    PLPathPartCell m_viewCell;
    PLPathPartCell m_tableCell;
    QFont m_font;
    QString m_title;
    bool m_tableCellVisible = false;
    bool m_haveSFFont = false;
};

/// The toolbar's view and table control: one compact title (view | table) whose left part pops up the views
/// menu and whose right part pops up the tables menu. It knows nothing of projects: the owner gives it both
/// menus, selects their items, calls viewOrTableDidChange and sizes it to cellSize.
class PLPathControl : public QWidget
{
public:
    explicit PLPathControl(QWidget* parent = nullptr);

    PLPathCell& cell() { return m_cell; }
    const PLPathCell& cell() const { return m_cell; }
    PLPathPartCell& viewCell() { return m_cell.viewCell(); }
    PLPathPartCell& tableCell() { return m_cell.tableCell(); }
    void setTableCellVisible(bool visible);
    bool tableCellVisible() const { return m_cell.tableCellVisible(); }
    void viewOrTableDidChange();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    PLPathCell m_cell;
};
