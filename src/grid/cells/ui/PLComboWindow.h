#pragma once

#include "grid/cells/PLComboBoxGridCell.h"

#include <QPointer>
#include <QWidget>

class QAbstractListModel;
class QListView;

/// The pop-up list of the combo-box cells: one frameless tool window shared by the whole application, with a
/// list of the cell's items, shown below the cell without taking the keyboard from the cell's field editor.
/// While it is open an application event filter gives it the keys and clicks the list needs: the arrow keys
/// move the list's selection, Return, Enter and Tab take the selected item into the editor, Escape closes, a
/// press in another window closes the list without reaching that window (a press in the cell's own text goes
/// to the editor), and moving or resizing the cell's window closes it. Nothing blocks: opening returns at
/// once and the cell hears when the list closed.
class PLComboWindow : public QWidget, public PLComboPopUp
{
public:
    /// The shared window, made on first use.
    static PLComboWindow* sharedWindow();
    /// Makes the shared window the combo cells' pop-up.
    static void registerAsDefaultPopUp();

    ~PLComboWindow() override;

    QListView* tableView() const { return m_tableView; }
    /// The selected row of the list; -1 for none.
    int selectedRow() const;

    // PLComboPopUp
    PLComboBoxGridCell* cell() const override { return m_cell; }
    bool isOpen() const override { return m_cell != nullptr; }
    void popUpForComboBoxCell(PLComboBoxGridCell* cell) override;
    void closePopup() override { finish(false); }
    void cellWillBeDestroyed(PLComboBoxGridCell* cell) override;
    void reloadData() override;
    void noteNumberOfItemsChanged() override { reloadData(); }
    void selectItemAtIndex(int64_t index) override;
    void deselectItemAtIndex(int64_t) override { deselectAll(); }
    void deselectAll() override;
    void scrollItemAtIndexToTop(int64_t index) override;
    void scrollItemAtIndexToVisible(int64_t index) override;

    /// Sizes the window for the cell's items and places it below (or above) the cell.
    void positionWithComboBoxCell(PLComboBoxGridCell* cell);
    void moveUpSelection();
    void moveDownSelection();
    /// Takes the selected item into the editor and closes.
    void validateSelection();
    /// A click on a row.
    void clickItem(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PLComboWindow();
    /// Closes; with `showEdit` the cell gets its editor back.
    void finish(bool showEdit);
    void tableSelectionDidChange();
    bool filterMouse(QWidget* target, QEvent* event);
    bool filterKey(QEvent* event);
    bool belongsToPopUp(const QWidget* widget) const;

    QListView* m_tableView = nullptr;
    QAbstractListModel* m_model = nullptr;
    PLComboBoxGridCell* m_cell = nullptr;
    QPointer<QWidget> m_controlWidget;
    QPointer<QWidget> m_controlWindow;
    bool m_filterInstalled = false;
    bool m_passMouseUntilRelease = false;
    bool m_finishing = false;
};
