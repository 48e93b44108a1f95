#pragma once

#include "controls/ui/PLCollapseableSections.h"
#include "format/PLFormatPageLayout.h"
#include "format/ui/PLFormatViewBaseController.h"

#include <QList>

class PLFontPicker;
class PLShadowPicker;
class QCheckBox;
class QLineEdit;
class QPushButton;

/// The page of one view (every kind but the Kanban board): the name of a custom view, the project's
/// theme and family, the view's five colours, its table, chart and usage options, the formats of its
/// table header and graph-area titles and labels, and the reset of the view.
class PLFormatViewDocumentController : public PLFormatViewBaseController, public PLCollapseablePanelControllerDelegate
{
public:
    /// The three cell styles of the advanced panel.
    enum CellStyleKind { HeaderStyle, GraphAreaTitleStyle, GraphAreaLabelStyle, CellStyleKindCount };
    /// The four properties of each.
    enum CellStyleProperty { TextColor, BackgroundColor, FontProperty, ShadowProperty, CellStylePropertyCount };
    enum Section {
        SectionName,
        SectionColors1,
        SectionColors2,
        SectionOptions1,
        SectionOptions2,
        SectionOptions3,
        SectionOptions4,
        SectionCount
    };

    explicit PLFormatViewDocumentController(QWidget* parent = nullptr);
    ~PLFormatViewDocumentController() override;

    void setupView() override;
    void refreshData() override;
    void focusFirstControl() override;
    void initInputs();
    void clearInputs();
    void panelControllerDidExpand(PLCollapseablePanelController* panel) override;

    /// The reset of the view: its configuration, its standard styles and the project's family, one step.
    void onBtnResetClicked();
    /// The name field's text as the view's new name (a blank name is refused with a beep).
    void onCustomViewNameChanged();
    /// Whether the name field may end editing: not while it is blank (a beep and the error popover).
    bool nameFieldMayEndEditing();

    // Controls, for the window and tests.
    QLineEdit* edtName() const { return m_edtName; }
    QComboBox* pbTheme() const { return m_pbTheme; }
    QComboBox* pbFontFamily() const { return m_pbFontFamily; }
    QComboBox* pbLinkLayout() const { return m_pbLinkLayout; }
    QPushButton* btnReset() const { return m_btnReset; }
    PLColorPicker* colorPicker(int kind) const { return m_colorPickers[kind]; }
    /// The option check box of the key ("ShowProjectSummary", "VerticalGridLines" of a section …).
    QCheckBox* optionCheckBox(int index) const { return m_options.value(index).box; }
    int optionCount() const { return int(m_options.size()); }
    QWidget* section(Section section) const { return m_sections[section]; }
    bool isSectionShown(Section section) const;
    PLCollapseablePanelController* cpcAdvanced() const { return m_cpcAdvanced; }
    PLCollapseablePanelController* cpcColors() const { return m_cpcColors; }
    PLCollapseablePanelController* cpcOptions() const { return m_cpcOptions; }
    PLColorPicker* styleColorPicker(CellStyleKind kind, CellStyleProperty property) const;
    PLFontPicker* styleFontPicker(CellStyleKind kind) const { return m_fontPickers[kind]; }
    PLShadowPicker* styleShadowPicker(CellStyleKind kind) const { return m_shadowPickers[kind]; }
    const PLFormatDocumentSections& sections() const { return m_arrangement; }

    /// One option of the page: its check box, its section and the configuration's flag.
    struct Option
    {
        QCheckBox* box = nullptr;
        Section section = SectionOptions1;
        std::function<bool(const PLContentViewDisplayConfig&, bool*)> get;
        std::function<void(PLContentViewDisplayConfig&, bool)> set;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildOptions(QWidget* sections[]);
    QWidget* buildAdvancedPanel();
    void arrangeSections();
    void onColorChanged(int kind);
    void onOptionChanged(int index);
    void onLinkLayoutChanged();
    void onCellStyleChanged(CellStyleKind kind, CellStyleProperty property);
    std::shared_ptr<PLCellStyle> cellStyle(CellStyleKind kind) const;
    void fillCellStyle(CellStyleKind kind);
    void setInputsEnabled(bool enabled);

    PLCollapseablePanelController* m_cpcGlobal = nullptr;
    PLCollapseablePanelController* m_cpcColors = nullptr;
    PLCollapseablePanelController* m_cpcOptions = nullptr;
    PLCollapseablePanelController* m_cpcAdvanced = nullptr;
    QWidget* m_sections[SectionCount] = {};
    QWidget* m_globalRows = nullptr;
    double m_sectionOldHeights[SectionCount] = {};
    QLineEdit* m_edtName = nullptr;
    QComboBox* m_pbTheme = nullptr;
    QComboBox* m_pbFontFamily = nullptr;
    QComboBox* m_pbLinkLayout = nullptr;
    PLColorPicker* m_colorPickers[5] = {};
    QList<Option> m_options;
    PLColorPicker* m_styleColorPickers[CellStyleKindCount][2] = {};
    PLFontPicker* m_fontPickers[CellStyleKindCount] = {};
    PLShadowPicker* m_shadowPickers[CellStyleKindCount] = {};
    QPushButton* m_btnReset = nullptr;
    PLFormatDocumentSections m_arrangement;
    bool m_showAdvancedView = false;
};
