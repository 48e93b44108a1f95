#pragma once

#include "controls/ui/PLFontPickerCell.h"
#include "format/PLCellStyleTableItem.h"
#include "format/ui/PLStyleEditAdvancedBaseController.h"
#include "styles/PLCellStyle.h"

#include <QFont>
#include <QList>

#include <functional>
#include <memory>

class PLButton;
class PLColorPicker;
class PLFontPicker;
class PLShadowPicker;
class QLabel;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QTableView;

/// The part editor of the table cells: a list of the style's cell styles — the rows, the usage details and
/// the column styles under their headings — of which one or several are edited together (text and
/// background colour, font, shadow), column styles added from a menu of columns and removed, and the
/// selected ones reset. Every change writes the selected cell styles quietly and posts one change for all.
class PLStyleEditAdvancedTableController : public PLStyleEditAdvancedBaseController, public PLFontPickerDelegate
{
public:
    using FontConverter = std::function<QFont(const QFont&)>;
    using AttributesConverter = std::function<PLTextAttributes(const PLTextAttributes&)>;

    explicit PLStyleEditAdvancedTableController(QObject* parent = nullptr);
    ~PLStyleEditAdvancedTableController() override;

    void setupView() override;
    void refreshData() override;
    void initInputs() override;
    void clearInputs() override;
    /// The menu of columns the add button offers, for the style and the view.
    void buildColumnsMenu();
    /// Rebuilds the list from the style.
    void updateStyleListData();

    const QList<PLCellStyleTableItem>& styleListData() const { return m_styleListData; }
    /// The selected rows in index order (never a heading).
    QList<int> selectedRows() const;
    /// Selects the rows (headings and rows out of range left out).
    void selectRows(const QList<int>& rows);

    // Actions; each does nothing while the editor fills its controls or has no style.
    void onTextColorChanged();
    void onBackgroundColorChanged();
    void onFontChanged();
    void onShadowChanged();
    void onBtnAddStyleClicked();
    void onBtnRemoveStyleClicked();
    void onResetClicked();
    /// Adds a column style for the column: a copy of the row cell style, replacing one there is.
    void addColumnStyle(const QString& identifier);

    // The font panel opened from the font picker while it stands for several fonts.
    void changePanelFont(const QFont& panelFont) override;
    /// Converts every selected style's font; nothing changes when one would be larger than 36 points.
    void changePanelFont(const FontConverter& convert);
    void changePanelAttributes() override;
    void changePanelAttributes(const AttributesConverter& convert);
    /// The font dialog of this platform has no document colour: nothing to take.
    void changePanelDocumentColor() override { }
    void changePanelDocumentColor(const PLColorPtr& color);

    bool inInit() const { return m_inInit; }
    bool didPostNotification() const { return m_didPostNotification; }
    QTableView* styleList() const { return m_styleList; }
    QMenu* columnsMenu() const { return m_columnsMenu; }
    PLColorPicker* textColorPicker() const { return m_textColorPicker; }
    PLColorPicker* backgroundColorPicker() const { return m_backgroundColorPicker; }
    PLFontPicker* fontPicker() const { return m_fontPicker; }
    PLShadowPicker* shadowPicker() const { return m_shadowPicker; }
    PLButton* btnAddStyle() const { return m_btnAddStyle; }
    QPushButton* btnRemoveStyle() const { return m_btnRemoveStyle; }
    QPushButton* btnReset() const { return m_btnReset; }

private:
    class SelectionModel;

    bool ignoresActions() const { return m_inInit || !currentStyle(); }
    /// The cell styles of the selected rows, in index order.
    QList<PLCellStylePtr> selectedStyles() const;
    /// Writes each selected style quietly with `write`, then posts one change.
    void changeSelectedStyles(const std::function<void(PLCellStyle&)>& write);
    void postCellStyleDidChange();
    void attachList(bool attach);
    void reloadList();
    void fillColumnMenu(QMenu* menu, const class PLGridColumn* columns, bool byPrefix, int kind);

    QString m_standardStyleLabel;
    QList<PLCellStyleTableItem> m_styleListData;
    QMenu* m_columnsMenu = nullptr;
    bool m_inInit = false;
    bool m_didPostNotification = false;
    bool m_listAttached = false;
    QStandardItemModel* m_listModel = nullptr;
    QTableView* m_styleList = nullptr;
    SelectionModel* m_selection = nullptr;
    PLColorPicker* m_textColorPicker = nullptr;
    PLColorPicker* m_backgroundColorPicker = nullptr;
    PLFontPicker* m_fontPicker = nullptr;
    PLShadowPicker* m_shadowPicker = nullptr;
    PLButton* m_btnAddStyle = nullptr;
    QPushButton* m_btnRemoveStyle = nullptr;
    QPushButton* m_btnReset = nullptr;
};
