#pragma once

#include "controls/ui/PLPopUpWindow.h"
#include "grid/cells/PLComboBoxGridCell.h"

class QAbstractListModel;
class QListView;

/// The pop-up list of the combo-box cells: one pop-up window shared by the whole application, with a list of
/// the cell's items, shown below the cell (clicks and the cell's window are handled as `PLPopUpWindow` says).
/// It takes these keys from the cell's editor: up and down move the list's selection, Return, Enter and Tab
/// take the selected item into the editor and then go on to the editor, which ends the edit with them (one
/// key commits the item), Escape closes. A press outside the list and outside the cell's text
/// closes it and gives the editor back; a change of the cell's window closes it without the editor. Opening
/// returns at once and the cell hears when the list closed.
class PLComboWindow : public PLPopUpWindow, public PLComboPopUp
{
public:
    /// The shared window, made on first use.
    static PLComboWindow* sharedWindow();
    /// Makes the shared window the combo cells' pop-up.
    static void registerAsDefaultPopUp();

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
    void resizeEvent(QResizeEvent* event) override;

    // PLPopUpWindow
    bool servesCell() const override { return m_cell != nullptr; }
    bool isPressForCell(const QPointF& screenPoint) const override;
    bool takesKey(int key) const override;
    void takeKey(int key) override;
    bool passesTakenKeyOn(int key) const override
    {
        return key != Qt::Key_Escape && key != Qt::Key_Up && key != Qt::Key_Down;
    }
    void pressedOutside() override { finish(true); }
    void controlWindowChanged() override { finish(false); }

private:
    PLComboWindow();
    /// Closes; with `showEdit` the cell gets its editor back.
    void finish(bool showEdit);
    void tableSelectionDidChange();

    QListView* m_tableView = nullptr;
    QAbstractListModel* m_model = nullptr;
    PLComboBoxGridCell* m_cell = nullptr;
};
