#pragma once

#include "controls/ui/PLDeletingTableViewDelegate.h"
#include "controls/ui/PLSheet.h"
#include "model/project/PLWBSCodeSheetController.h"

class PLDeleteingTableView;
class PLPopUpButton;
class PLProject;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;

/// The WBS code definition sheet: the prefix, one table row per outline level with its sequence, length
/// and separator pop-ups, the live preview, the two switches, and levels added and removed. It shows the
/// state of its model (`PLWBSCodeSheetController`, an edited copy of the project's mask) and reports the
/// user's actions to it; OK hands the copy to the project as one undo step, Cancel leaves the mask alone.
class PLWBSCodeSheet : public PLSheet, private PLDeletingTableViewDelegate
{
public:
    /// The table's columns, in the order of the model's identifiers.
    enum Column { LevelColumn = 0, TextColumn, SequenceColumn, LengthColumn, SeparatorColumn };

    /// Opens the sheet over the window; nothing without a project or a window.
    static PLWBSCodeSheet* runModalSheetWithProject(PLProject* project, QWidget* onWindow);

    PLWBSCodeSheet(PLProject* project, QWidget* onWindow);
    ~PLWBSCodeSheet() override;

    const PLWBSCodeSheetController& controller() const { return m_controller; }

    void onBtnOKClicked();
    void cancelSheet() override;
    void addNew();
    /// The button's and the delete key's removal of the selected level.
    void deleteSelectedLevel();

    QLineEdit* prefixField() const { return m_edtPrefix; }
    QLineEdit* previewField() const { return m_edtPreview; }
    PLDeleteingTableView* levelTable() const { return m_tvCodeDefs; }
    /// The pop-up of a row's sequence, length or separator cell; null for another cell.
    PLPopUpButton* popUpAt(int row, Column column) const;
    QCheckBox* generateNewCodesBox() const { return m_cbGenerateNewCodes; }
    QCheckBox* verifyUniquenessBox() const { return m_cbVerfiyUinqueness; }
    QPushButton* addButton() const { return m_btnAdd; }
    QPushButton* removeButton() const { return m_btnRemove; }
    QPushButton* okButton() const { return m_btnOK; }
    QPushButton* cancelButton() const { return m_btnCancel; }

private:
    void buildControls();
    void initSheet();
    /// Rebuilds the rows from the model, selects its selected row and shows its preview.
    void reloadTable();
    void updatePreview();
    /// A pop-up of a row was used: its row becomes the selected one, then the model takes the choice.
    void popUpChosen(int row, Column column, int index);
    void showSeparatorError(int64_t row, const QString& message);
    bool deleteSelection(QAbstractItemView* view) override;

    PLWBSCodeSheetController m_controller;
    QStandardItemModel* m_rows = nullptr;
    QLineEdit* m_edtPrefix = nullptr;
    QLineEdit* m_edtPreview = nullptr;
    PLDeleteingTableView* m_tvCodeDefs = nullptr;
    QCheckBox* m_cbGenerateNewCodes = nullptr;
    QCheckBox* m_cbVerfiyUinqueness = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QPushButton* m_btnRemove = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    bool m_reloading = false;
};
