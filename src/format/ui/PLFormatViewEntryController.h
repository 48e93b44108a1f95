#pragma once

#include "format/PLStyleEditRules.h"
#include "format/ui/PLFormatViewBaseController.h"

class PLCollapseablePanelController;
class PLStyleEditAdvancedController;
class PLStyleEditBaseController;
class PLStyleEditSimpleController;
class PLStylePreviewView;
class QCheckBox;
class QPushButton;

/// The page of a style: a live preview of the style on a sample row, bar and box, the project's theme and
/// family, and the style editor on show. The page itself changes no style; it hands the style and the view
/// to its editors. Which editor opens first follows the user default "PLDefaultsShowAdvancedStyleEditView"
/// each time a style is set up; the two buttons switch for the style on show only.
class PLFormatViewEntryController : public PLFormatViewBaseController
{
public:
    explicit PLFormatViewEntryController(QWidget* parent = nullptr);
    ~PLFormatViewEntryController() override;

    void setupView() override;
    void refreshData() override;
    void focusFirstControl() override;
    void viewDidHide() override;
    /// Arranges the preview, the global panel and the editors for the present style and view.
    void setupEditoren();
    void initInputs();
    void clearInputs();

    void simpleClicked();
    void advancedClicked();
    void alwaysShowAdvancedClicked();

    bool showAdvancedView() const { return m_showAdvancedView; }
    PLStyleEditorKind displayType() const { return m_displayType; }
    const PLEntryPageArrangement& arrangement() const { return m_arrangement; }

    PLCollapseablePanelController* cpcPreview() const { return m_cpcPreview; }
    PLCollapseablePanelController* cpcGlobal() const { return m_cpcGlobal; }
    PLStylePreviewView* previewView() const { return m_previewView; }
    PLStyleEditSimpleController* simpleEditor() const { return m_simpleEditor; }
    PLStyleEditAdvancedController* advancedEditor() const { return m_advancedEditor; }
    QComboBox* pbTheme() const { return m_pbTheme; }
    QComboBox* pbFontFamily() const { return m_pbFontFamily; }
    QCheckBox* cbAlwaysShowAdvanced() const { return m_cbAlwaysShowAdvanced; }
    QPushButton* btnShowSimpleEdit() const { return m_btnShowSimpleEdit; }
    QPushButton* btnShowAdvancedEdit() const { return m_btnShowAdvancedEdit; }

private:
    /// The editor the page shows for a wish: the advanced one only once it exists.
    PLStyleEditorKind editorFor(bool advanced) const;
    void switchEditor(QPushButton* button, PLStyleEditorKind kind);
    void handOver();

    bool m_showAdvancedView = false;
    PLStyleEditorKind m_displayType = PLStyleEditorKind::Simple;
    PLEntryPageArrangement m_arrangement;
    PLCollapseablePanelController* m_cpcPreview = nullptr;
    PLCollapseablePanelController* m_cpcGlobal = nullptr;
    PLStylePreviewView* m_previewView = nullptr;
    PLStyleEditSimpleController* m_simpleEditor = nullptr;
    PLStyleEditAdvancedController* m_advancedEditor = nullptr;
    QComboBox* m_pbTheme = nullptr;
    QComboBox* m_pbFontFamily = nullptr;
    QCheckBox* m_cbAlwaysShowAdvanced = nullptr;
    QPushButton* m_btnShowSimpleEdit = nullptr;
    QPushButton* m_btnShowAdvancedEdit = nullptr;
};
