#pragma once

#include "controls/ui/PLCollapseableSections.h"
#include "format/ui/PLFormatViewBaseController.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

/// The page of a Kanban board: the name of a custom board, the project's theme and family, the board's
/// document and attention colours, the colours of the column headers and the cards, the card border, four
/// display options and the reset of the board.
class PLFormatViewKanbanController : public PLFormatViewBaseController, public PLCollapseablePanelControllerDelegate
{
public:
    /// The seven pickers of the page.
    enum Picker {
        DocumentColor,
        AttentionColor,
        HeaderTextColor,
        HeaderBgColor,
        BoxTextColor,
        BoxBorderColor,
        BoxBgColor,
        PickerCount
    };
    enum OptionBox { ShowPercentCompleteMapping, ShowNotes, ShowResources, IndicateCriticalTasks, OptionCount };

    explicit PLFormatViewKanbanController(QWidget* parent = nullptr);
    ~PLFormatViewKanbanController() override;

    void setupView() override;
    void refreshData() override;
    void focusFirstControl() override;
    void initInputs();
    void clearInputs();

    void onBtnResetClicked();
    void onCustomViewNameChanged();
    bool nameFieldMayEndEditing();

    PLColorPicker* colorPicker(Picker picker) const { return m_pickers[picker]; }
    QCheckBox* optionCheckBox(OptionBox box) const { return m_options[box]; }
    QLineEdit* edtName() const { return m_edtName; }
    QComboBox* pbTheme() const { return m_pbTheme; }
    QComboBox* pbFontFamily() const { return m_pbFontFamily; }
    QPushButton* btnReset() const { return m_btnReset; }
    bool isNameSectionShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onColorChanged(Picker picker);
    void onOptionChanged(OptionBox box);
    void setInputsEnabled(bool enabled);

    PLCollapseablePanelController* m_cpcGlobal = nullptr;
    PLCollapseablePanelController* m_cpcColors = nullptr;
    PLCollapseablePanelController* m_cpcOptions = nullptr;
    QWidget* m_sectionName = nullptr;
    QWidget* m_globalRows = nullptr;
    double m_sectionNameOldHeight = 0;
    QLineEdit* m_edtName = nullptr;
    QComboBox* m_pbTheme = nullptr;
    QComboBox* m_pbFontFamily = nullptr;
    PLColorPicker* m_pickers[PickerCount] = {};
    QCheckBox* m_options[OptionCount] = {};
    QPushButton* m_btnReset = nullptr;
};
