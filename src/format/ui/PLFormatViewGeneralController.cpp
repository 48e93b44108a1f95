/*
 * Puts one value per setting on the page for all view configurations of the project and writes a
 * picked colour back to each of them. setupView and refreshData lead to initInputs or clearInputs,
 * which fill the controls under an InitScope, so that onColorChanged, which tests inInit(), drops
 * callbacks caused by the filling. A user's pick runs from onColorChanged to setColor, where the
 * public colour setters enter as well. m_defaultCfg is fetched by initInputs, supplies the default
 * colours and is let go by clearInputs.
 */
#include "format/ui/PLFormatViewGeneralController.h"

#include "controls/ui/PLCollapseableSections.h"
#include "controls/ui/PLColorPicker.h"
#include "document/PLDocument.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "platform/PLUndoManager.h"
#include "platform/PLUserDefaults.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Indexed by ColorKind, so the order must follow the enum. The constructor reads ColorKindCount
// entries; a new kind without a key here would make it read past the end.
const char* const ColorLabelKeys[] = { "DocumentColor", "AttentionColor", "GridColor", "TodayColor", "WorkfreeColor" };

} // namespace

// Workfree has no case of its own: the default branch serves it and any other value. A new kind
// therefore needs a case here and in plFormatSetConfigColor, or it would act on the work-free
// colour.
PLColorPtr plFormatConfigColor(const PLContentViewDisplayConfig& config, int kind)
{
    switch (kind) {
    case PLFormatViewGeneralController::Document:
        return config.backgroundColor();
    case PLFormatViewGeneralController::Attention:
        return config.attentionColor();
    case PLFormatViewGeneralController::Grid:
        return config.gridColor();
    case PLFormatViewGeneralController::Today:
        return config.todayColor();
    default:
        return config.workfreeColor();
    }
}

void plFormatSetConfigColor(PLContentViewDisplayConfig& config, int kind, const PLColorPtr& color)
{
    switch (kind) {
    case PLFormatViewGeneralController::Document:
        config.setBackgroundColor(color);
        break;
    case PLFormatViewGeneralController::Attention:
        config.setAttentionColor(color);
        break;
    case PLFormatViewGeneralController::Grid:
        config.setGridColor(color);
        break;
    case PLFormatViewGeneralController::Today:
        config.setTodayColor(color);
        break;
    default:
        config.setWorkfreeColor(color);
        break;
    }
}

// Builds both sections first and calls clearInputs last, because that call dereferences the two
// pop-ups, the reset button and each picker. The page thus starts empty and disabled until
// setupView or refreshData finds a document.
PLFormatViewGeneralController::PLFormatViewGeneralController(QWidget* parent)
    : PLFormatViewBaseController(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* section1 = new QWidget;
    auto* global = new QFormLayout(section1);
    m_pbTheme = makeThemePopUp();
    m_pbFontFamily = makeFontFamilyPopUp();
    global->addRow(inspectorsText("CurrentTheme"), m_pbTheme);
    global->addRow(inspectorsText("FontFamily"), m_pbFontFamily);
    m_cpcGeneral = new PLCollapseablePanelController(this);
    m_cpcGeneral->setTitle(inspectorsText("GroupGlobalSettings"));
    // The height hint is taken after the rows are added; measured earlier it would not count them.
    m_cpcGeneral->setContent(section1, section1->sizeHint().height());
    layout->addWidget(m_cpcGeneral->view());

    auto* section2 = new QWidget;
    auto* colors = new QFormLayout(section2);
    for (int kind = 0; kind < ColorKindCount; ++kind) {
        // The kind is captured by value, so each picker's callback keeps its own number after the
        // loop has moved on.
        m_pickers[kind] = makeColorPicker([this, kind](PLColorPicker*) { onColorChanged(ColorKind(kind)); });
        colors->addRow(inspectorsText(ColorLabelKeys[kind]), m_pickers[kind]);
    }
    m_cpcColors = new PLCollapseablePanelController(this);
    m_cpcColors->setTitle(inspectorsText("GroupColors"));
    m_cpcColors->setContent(section2, section2->sizeHint().height());
    layout->addWidget(m_cpcColors->view());

    auto* description = new QLabel(inspectorsText("LabelGlobalStyleChanges"), this);
    description->setWordWrap(true);
    description->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(description);
    m_btnReset
        = new QPushButton(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Reset")), this);
    connect(m_btnReset, &QPushButton::clicked, this, [this] { onBtnResetClicked(); });
    auto* resetRow = new QHBoxLayout;
    resetRow->setContentsMargins(12, 0, 12, 12);
    resetRow->addStretch(1);
    resetRow->addWidget(m_btnReset);
    layout->addLayout(resetRow);
    layout->addStretch(1);
    alignFormColumns();
    clearInputs();
}

PLFormatViewGeneralController::~PLFormatViewGeneralController() = default;

void PLFormatViewGeneralController::setupView()
{
    refreshData();
}

void PLFormatViewGeneralController::refreshData()
{
    if (currentDocument())
        initInputs();
    else
        clearInputs();
}

void PLFormatViewGeneralController::initInputs()
{
    PLProject* project = this->project();
    if (!project)
        return;
    InitScope init(*this);
    m_pbTheme->setEnabled(true);
    m_pbFontFamily->setEnabled(true);
    m_btnReset->setEnabled(true);
    const auto& configs = project->viewDisplayConfigs();
    // The code below takes configs.first(), which needs a list with at least one entry.
    if (configs.isEmpty())
        return;
    // One default configuration serves the whole page: the one for the standard view of the first
    // entry, even if the other entries belong to different standard views. It may be null, hence
    // the tests before each use.
    m_defaultCfg = project->displayConfigWithStandardView(configs.first()->standardViewName());
    fillThemeAndFamily(m_pbTheme, m_pbFontFamily);
    for (int kind = 0; kind < ColorKindCount; ++kind) {
        // Starts from the first configuration's colour and gives it up at the first mismatch. With
        // red, red, blue the third entry sets shared to null, and the picker shows its multiple
        // state. The first pass compares the first entry with itself, which also catches a colour
        // missing there.
        PLColorPtr shared = plFormatConfigColor(*configs.first(), kind);
        for (const auto& config : configs) {
            const PLColorPtr color = plFormatConfigColor(*config, kind);
            if (!shared || !color || !color->isEqual(*shared)) {
                shared = nullptr;
                break;
            }
        }
        PLColorPicker* picker = m_pickers[kind];
        picker->setEnabled(true);
        picker->setDefaultColor(m_defaultCfg ? plFormatConfigColor(*m_defaultCfg, kind) : nullptr);
        picker->setCurrentColor(shared);
        picker->setIsMultiple(!shared);
    }
}

void PLFormatViewGeneralController::clearInputs()
{
    InitScope init(*this);
    m_pbTheme->setCurrentIndex(-1);
    m_pbFontFamily->setCurrentIndex(-1);
    for (PLColorPicker* picker : m_pickers) {
        picker->setDefaultColor(nullptr);
        picker->setCurrentColor(nullptr);
        picker->setIsMultiple(false);
        picker->setEnabled(false);
    }
    m_pbTheme->setEnabled(false);
    m_pbFontFamily->setEnabled(false);
    m_btnReset->setEnabled(false);
    // Drops only this page's reference. It is the shared pointer's reset, not the configuration's
    // reset() that onBtnResetClicked calls.
    m_defaultCfg.reset();
}

void PLFormatViewGeneralController::onColorChanged(ColorKind kind)
{
    if (inInit() || !project())
        return;
    // The default colour of the same kind goes along as the fallback for pickedColor. If the
    // result is still null, no configuration is touched.
    const PLColorPtr color
        = pickedColor(m_pickers[kind], m_defaultCfg ? plFormatConfigColor(*m_defaultCfg, kind) : nullptr);
    if (color)
        setColor(kind, color);
}

void PLFormatViewGeneralController::setColor(ColorKind kind, const PLColorPtr& color)
{
    PLProject* project = this->project();
    if (!project || !color)
        return;
    // Each configuration registers its own step; the undo manager's group of this event-loop turn makes
    // them one, and the views hear of the change once.
    for (const auto& config : project->viewDisplayConfigs()) {
        // Muted per configuration and per pass of the loop, so that the single notification after
        // the loop stands for all of them.
        PLScopedSetting quiet(
            *config, &PLContentViewDisplayConfig::notify, &PLContentViewDisplayConfig::setNotify, false);
        plFormatSetConfigColor(*config, kind, PLColor::colorWithColor(color->color()));
    }
    // Posted after the loop, when each configuration already has the new colour; a listener
    // reading them earlier would find a mixture.
    postToDocument(PLDisplayConfigDidChanged);
}

// Like the four setters below, this goes straight to setColor and so bypasses the picker and the
// inInit() test. A null colour or a missing project makes the call do nothing.
void PLFormatViewGeneralController::setDocumentColor(const PLColorPtr& color)
{
    setColor(Document, color);
}

void PLFormatViewGeneralController::setAttentionColor(const PLColorPtr& color)
{
    setColor(Attention, color);
}

void PLFormatViewGeneralController::setGridColor(const PLColorPtr& color)
{
    setColor(Grid, color);
}

void PLFormatViewGeneralController::setTodayColor(const PLColorPtr& color)
{
    setColor(Today, color);
}

void PLFormatViewGeneralController::setWorkfreeColor(const PLColorPtr& color)
{
    setColor(Workfree, color);
}

void PLFormatViewGeneralController::onBtnResetClicked()
{
    PLProject* project = this->project();
    PLDocument* document = currentDocument();
    PLUndoManager* undo = document ? document->undoManager() : nullptr;
    if (!project || !undo)
        return;
    PLContentViewDisplayConfig* current = project->currentConfig();
    QString theme = PLUserDefaults::standardUserDefaults().stringForKey(QStringLiteral("PLDefaultsTheme"));
    // Without a stored default theme the reset falls back to the light one.
    if (theme.isEmpty())
        theme = QStringLiteral("PLThemeLight");
    // Remembered before the reset, because the guard below compares it with the value afterwards
    // to see whether the summary was switched.
    const bool showedSummary = current && current->showsProjectSummary();
    if (m_defaultCfg)
        m_defaultCfg->setCurrentTheme(theme);

    undo->beginUndoGrouping();
    // The old value is saved instead of assuming true, so a project that was already muted stays
    // muted after the reset.
    const bool projectNotified = project->notify();
    project->setNotify(false);
    // Whatever happens while resetting, the group is closed and named and the views hear of it.
    const auto finish = qScopeGuard([&] {
        undo->endUndoGrouping();
        undo->setActionName(
            PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionResetFormats")));
        // Notifying is restored only when the resets are over and the undo group is closed; the
        // document's notifications follow, so their listeners meet the finished state.
        project->setNotify(projectNotified);
        // The filter notification goes out only on a real change: shown before and hidden after
        // posts it, hidden before and after does not.
        if (current && current->showsProjectSummary() != showedSummary) {
            document->postNotification(
                PLCurrentFilterDidChange, { { PLDisplayConfigKey, codingVariant(current->shared_from_this()) } });
        }
        document->postNotification(PLDisplayConfigDidChanged);
        document->postNotification(StylesDidChange);
        document->postNotification(PLCurrentThemeDidChanged);
    });
    // The configurations, the styles, the font family and the theme all change between
    // beginUndoGrouping and the guard's endUndoGrouping. A step moved outside that span would no
    // longer belong to the group.
    for (const auto& config : project->viewDisplayConfigs()) {
        PLScopedSetting quiet(
            *config, &PLContentViewDisplayConfig::notify, &PLContentViewDisplayConfig::setNotify, false);
        config->reset();
    }
    if (project->styleManager())
        project->styleManager()->resetStyles(false);
    project->setFontFamily(interfaceFontFamily());
    project->setCurrentTheme(theme);
}
