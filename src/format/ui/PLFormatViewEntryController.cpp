/*
 * Builds the page for one style and keeps one of two editors on show below a preview and the
 * project's pop-ups. A style's setup runs from setupView(): it picks the editor kind from the user
 * default, hands config and style to the preview and the editors, lets setupEditoren() apply the
 * arrangement that plEntryPageArrangement() computes, and ends with refreshData() to fill what is
 * visible. The two buttons take the same path through switchEditor(), but set the kind themselves.
 * The order matters, because hiding an editor makes it forget its config and style, so they are
 * handed over again before it is set up.
 */
#include "format/ui/PLFormatViewEntryController.h"

#include "controls/ui/PLCollapseableSections.h"
#include "controls/ui/PLValidatingField.h"
#include "format/ui/PLStyleEditAdvancedController.h"
#include "format/ui/PLStyleEditSimpleController.h"
#include "format/ui/PLStylePreviewView.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUserDefaults.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Read in the constructor and in setupView(), written by alwaysShowAdvancedClicked(). Changing the
// string would lose the choice users have already stored.
const QString EntryShowAdvancedKey = QStringLiteral("PLDefaultsShowAdvancedStyleEditView");

QString entryPageText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLFormatPopovers"), QString::fromLatin1(key));
}

} // namespace

PLFormatViewEntryController::PLFormatViewEntryController(QWidget* parent)
    : PLFormatViewBaseController(parent)
{
    m_showAdvancedView = PLUserDefaults::standardUserDefaults().boolForKey(EntryShowAdvancedKey);
    // Gives Simple even when the default is true, because m_advancedEditor is still null here; the
    // second call further down gives the real answer.
    m_displayType = editorFor(m_showAdvancedView);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* previewContent = new QWidget;
    auto* previewLayout = new QVBoxLayout(previewContent);
    previewLayout->setContentsMargins(12, 4, 12, 8);
    m_previewView = new PLStylePreviewView(previewContent);
    previewLayout->addWidget(m_previewView);
    m_cpcPreview = new PLCollapseablePanelController(this);
    m_cpcPreview->setTitle(PLLocalizedString(QStringLiteral("PLWBSCodeSheetStrings"), QStringLiteral("Preview")));
    // setupEditoren() adds the same 24 when it sets the height again, so the two places must
    // change together.
    m_cpcPreview->setContent(previewContent, m_previewView->heightConstraint() + 24);
    m_previewView->setCpc(m_cpcPreview);
    layout->addWidget(m_cpcPreview->view());

    auto* global = new QWidget;
    auto* globalForm = new QFormLayout(global);
    globalForm->setContentsMargins(12, 2, 12, 2);
    m_pbTheme = makeThemePopUp();
    m_pbFontFamily = makeFontFamilyPopUp();
    globalForm->addRow(inspectorsText("CurrentTheme"), m_pbTheme);
    globalForm->addRow(inspectorsText("FontFamily"), m_pbFontFamily);
    m_cpcGlobal = new PLCollapseablePanelController(this);
    m_cpcGlobal->setTitle(inspectorsText("GroupGlobalSettings"));
    m_cpcGlobal->setContent(global, global->sizeHint().height());
    layout->addWidget(m_cpcGlobal->view());

    m_simpleEditor = new PLStyleEditSimpleController(this);
    layout->addWidget(m_simpleEditor->view());
    m_advancedEditor = new PLStyleEditAdvancedController(this);
    layout->addWidget(m_advancedEditor->view());
    // Starting hidden means the first arrangement finds wasShown false and sends the advanced
    // editor no viewDidHide().
    m_advancedEditor->setHidden(true);
    // The default asked for at creation can be honoured now that the advanced editor exists.
    m_displayType = editorFor(m_showAdvancedView);

    auto* switches = new QWidget;
    auto* switchesLayout = new QVBoxLayout(switches);
    switchesLayout->setContentsMargins(12, 8, 12, 12);
    auto* buttons = new QHBoxLayout;
    m_btnShowSimpleEdit = new QPushButton(entryPageText("PLButtonTitleShowSimpleFormat"), switches);
    m_btnShowAdvancedEdit = new QPushButton(entryPageText("PLButtonTitleShowAdvancedFormat"), switches);
    m_btnShowAdvancedEdit->setEnabled(m_advancedEditor != nullptr);
    connect(m_btnShowSimpleEdit, &QPushButton::clicked, this, [this] { simpleClicked(); });
    connect(m_btnShowAdvancedEdit, &QPushButton::clicked, this, [this] { advancedClicked(); });
    buttons->addWidget(m_btnShowSimpleEdit);
    buttons->addWidget(m_btnShowAdvancedEdit);
    buttons->addStretch(1);
    switchesLayout->addLayout(buttons);
    m_cbAlwaysShowAdvanced = new QCheckBox(entryPageText("PLAlwaysShowAdvancedFormat"), switches);
    m_cbAlwaysShowAdvanced->setChecked(m_showAdvancedView);
    // Connected after setChecked(), so showing the stored value does not run the handler and write
    // the default back.
    connect(m_cbAlwaysShowAdvanced, &QCheckBox::toggled, this, [this] { alwaysShowAdvancedClicked(); });
    switchesLayout->addWidget(m_cbAlwaysShowAdvanced);
    layout->addWidget(switches);
    layout->addStretch(1);
    // The pop-ups stay blank and disabled until refreshData() finds a config.
    clearInputs();
}

PLFormatViewEntryController::~PLFormatViewEntryController() = default;

// A wish for the advanced editor falls back to Simple while that editor is null, so callers need
// no check of their own.
PLStyleEditorKind PLFormatViewEntryController::editorFor(bool advanced) const
{
    return advanced && m_advancedEditor ? PLStyleEditorKind::Advanced : PLStyleEditorKind::Simple;
}

// Hidden editors get the references too, unlike in refreshData(). The preview receives only the
// config here; its style is set in setupEditoren() and refreshData().
void PLFormatViewEntryController::handOver()
{
    m_previewView->setDisplayConfig(currentConfig());
    for (PLStyleEditBaseController* editor :
        std::initializer_list<PLStyleEditBaseController*> { m_simpleEditor, m_advancedEditor }) {
        if (!editor)
            continue;
        editor->setCurrentConfig(currentConfig());
        editor->setCurrentStyle(currentStyle());
    }
}

void PLFormatViewEntryController::setupView()
{
    // Each style set up opens the editor the user default names, whatever was on show before.
    m_showAdvancedView = PLUserDefaults::standardUserDefaults().boolForKey(EntryShowAdvancedKey);
    m_displayType = editorFor(m_showAdvancedView);
    // Needed although setupEditoren() hands over as well: that method returns early on an
    // unchanged arrangement, and a hidden editor would then keep the previous style.
    handOver();
    setupEditoren();
    refreshData();
}

void PLFormatViewEntryController::setupEditoren()
{
    InitScope scope(*this);
    const PLStyle* style = currentStyle().get();
    const PLContentViewDisplayConfig* config = currentConfig().get();
    m_arrangement = plEntryPageArrangement(style, config, m_displayType);
    // Panels, editors and preview stay as they are in this case, but m_arrangement already holds
    // the new result.
    if (m_arrangement.unchanged)
        return;
    // A style without a config leaves the preview's style alone at this point; refreshData(),
    // which setupView() and switchEditor() call next, sets it either way.
    if (!style)
        m_previewView->setStyle(nullptr);
    else if (config)
        m_previewView->setStyle(currentStyle());
    m_cpcPreview->setHidden(!m_arrangement.previewShown);
    m_cpcGlobal->setHidden(!m_arrangement.globalShown);
    // Comes before the choice below, so an editor that stays on show is reset as well.
    if (m_arrangement.simpleResetFirst)
        m_simpleEditor->viewDidHide();
    if (m_arrangement.simpleShown) {
        m_simpleEditor->setHidden(false);
    } else {
        m_simpleEditor->setHidden(true);
        if (m_arrangement.simpleHiddenNotice)
            m_simpleEditor->viewDidHide();
    }
    if (m_advancedEditor) {
        // Must be read before setHidden() changes it. Going from shown to hidden gives true and
        // leads to viewDidHide(); staying hidden gives false and sends nothing.
        const bool wasShown = !m_advancedEditor->isHidden();
        m_advancedEditor->setHidden(!m_arrangement.advancedShown);
        // Its part editors come back on, so that the next arrangement starts from a known state.
        if (wasShown && !m_arrangement.advancedShown)
            m_advancedEditor->viewDidHide();
    }
    // Hiding forgot the references of a hidden editor; the shown ones get them again.
    handOver();
    m_previewView->setVisibleParts(m_arrangement.visibleParts);
    if (!m_simpleEditor->isHidden())
        m_simpleEditor->setupView();
    if (m_advancedEditor && !m_advancedEditor->isHidden())
        m_advancedEditor->setupView();
    // Asked for again once the visible parts are set, replacing the height given in the
    // constructor.
    m_cpcPreview->setContentHeight(m_previewView->heightConstraint() + 24);
    if (QLayout* own = layout())
        own->activate();
}

void PLFormatViewEntryController::refreshData()
{
    m_previewView->setDisplayConfig(currentConfig());
    m_previewView->setStyle(currentStyle());
    if (const auto& config = currentConfig()) {
        if (config->hasBars())
            m_previewView->tile();
        initInputs();
    } else {
        clearInputs();
    }
    for (PLStyleEditBaseController* editor :
        std::initializer_list<PLStyleEditBaseController*> { m_simpleEditor, m_advancedEditor }) {
        // A hidden editor is skipped; handOver() and setupView() bring it up to date when an
        // arrangement shows it.
        if (!editor || editor->isHidden())
            continue;
        editor->setCurrentConfig(currentConfig());
        editor->setCurrentStyle(currentStyle());
        editor->refreshData();
    }
}

void PLFormatViewEntryController::initInputs()
{
    InitScope scope(*this);
    m_pbTheme->setEnabled(true);
    m_pbFontFamily->setEnabled(true);
    // The config's project comes first, and the page's own project is used only when there is no
    // config or the config has none.
    PLProject* project = currentConfig() ? currentConfig()->project() : nullptr;
    if (!project)
        project = this->project();
    if (!project)
        return;
    selectFontFamily(project->fontFamily(), m_pbFontFamily);
    // Index 1 stands for "PLThemeDark"; every other theme name, an empty one included, selects
    // index 0.
    m_pbTheme->setCurrentIndex(project->currentTheme() == QLatin1String("PLThemeDark") ? 1 : 0);
}

void PLFormatViewEntryController::clearInputs()
{
    InitScope scope(*this);
    // An index of -1 leaves a combo box with no selection, so no theme or family of an earlier
    // project remains visible.
    m_pbTheme->setCurrentIndex(-1);
    m_pbFontFamily->setCurrentIndex(-1);
    m_pbTheme->setEnabled(false);
    m_pbFontFamily->setEnabled(false);
}

void PLFormatViewEntryController::focusFirstControl()
{
    // Goes by m_displayType, not by which editor is visible.
    if (m_displayType == PLStyleEditorKind::Advanced && m_advancedEditor)
        m_advancedEditor->focusFirstControl();
    else
        m_simpleEditor->focusFirstControl();
}

// Both editors are told, whichever is on show. m_displayType stays, and the next setupView() hands
// the references over again.
void PLFormatViewEntryController::viewDidHide()
{
    m_simpleEditor->viewDidHide();
    if (m_advancedEditor)
        m_advancedEditor->viewDidHide();
}

void PLFormatViewEntryController::switchEditor(QPushButton* button, PLStyleEditorKind kind)
{
    // A field that will not give up its value keeps the editor on show.
    if (!endEditing(window()))
        return;
    // Focus leaves the old editor before setupEditoren() may hide it.
    button->setFocus(Qt::OtherFocusReason);
    // m_showAdvancedView is left alone: with the default false, a click on the advanced button
    // gives Advanced, and the next setupView() returns to Simple.
    m_displayType = kind;
    handOver();
    setupEditoren();
    refreshData();
}

void PLFormatViewEntryController::simpleClicked()
{
    switchEditor(m_btnShowSimpleEdit, PLStyleEditorKind::Simple);
}

void PLFormatViewEntryController::advancedClicked()
{
    if (m_advancedEditor)
        switchEditor(m_btnShowAdvancedEdit, PLStyleEditorKind::Advanced);
}

// Stores the choice without switching the editor on show; it takes effect at the next setupView().
void PLFormatViewEntryController::alwaysShowAdvancedClicked()
{
    if (inInit())
        return;
    m_showAdvancedView = m_cbAlwaysShowAdvanced->isChecked();
    PLUserDefaults::standardUserDefaults().setBool(m_showAdvancedView, EntryShowAdvancedKey);
}
