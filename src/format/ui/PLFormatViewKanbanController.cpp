/*
 * Edits the current view configuration as a Kanban board and keeps the page in step with it.
 * setupView fits the name section to the kind of view and then fills the controls; refreshData
 * only fills or clears them. Filling happens under an InitScope, and the change handlers return
 * while inInit() holds, so values loaded into controls are not written back. Handlers fetch the
 * configuration anew on each call, and the ones for Kanban settings cast it first. Header and card
 * colours live in cell styles, the other settings in the configuration itself.
 */
#include "format/ui/PLFormatViewKanbanController.h"

#include "controls/ui/PLColorPicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "platform/PLUndoManager.h"
#include "styles/PLCellStyle.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Kanban = PLKanbanViewDisplayConfig;

inline const QString PLKanbanHeaderStyleDidChanged = QStringLiteral("PLKanbanHeaderStyleDidChanged");
inline const QString PLKanbanBoxStyleDidChanged = QStringLiteral("PLKanbanBoxStyleDidChanged");
// These two names select which default style defaultCellStyle asks for; the header and the card
// style each need their own.
const QString HeaderStyleType = QStringLiteral("PLKanbanHeaderStyleType");
const QString BoxStyleType = QStringLiteral("PLKanbanBoxStyleType");

// Indexed by Picker, so the order must follow the enum. Text and background keys occur twice, once
// for the headers and once for the cards; the headings inserted by the constructor tell the rows
// apart.
const char* const PickerKeys[] = { "DocumentColor", "AttentionColor", "TextColor", "BackgroundColor", "TextColor",
    "BorderColor", "BackgroundColor" };
// Indexed by OptionBox; the constructor reads OptionCount entries, so a new option needs its key
// at the same position.
const char* const OptionKeys[]
    = { "PLShowPercentCompleteMapping", "PLShowNotes", "PLShowResources", "IndicateCriticalTasks" };

// Takes theme and font family from the given style, so the default belongs to the look the board
// has now and not to a fixed theme. A null style gives a null default.
PLCellStylePtr defaultCellStyle(const QString& type, const PLCellStylePtr& like)
{
    return like ? PLCellStyle::defaultStyleForEntryType(type, like->theme(), like->fontFamily()) : nullptr;
}

PLColorPtr colorOf(const PLCellStylePtr& style, bool text)
{
    return style ? (text ? style->fontColor() : style->cellColor()) : nullptr;
}

} // namespace

PLFormatViewKanbanController::PLFormatViewKanbanController(QWidget* parent)
    : PLFormatViewBaseController(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* global = new QWidget;
    auto* globalLayout = new QVBoxLayout(global);
    globalLayout->setContentsMargins(0, 0, 0, 0);
    globalLayout->setSpacing(0);
    // The name row sits in a widget of its own, so that setupView can hide it and take its height
    // out of the section without touching the theme rows.
    m_sectionName = new QWidget;
    auto* nameForm = new QFormLayout(m_sectionName);
    nameForm->setContentsMargins(12, 2, 12, 2);
    m_edtName = new QLineEdit(this);
    // Lets eventFilter see the field lose focus, which is where a blank name is caught.
    m_edtName->installEventFilter(this);
    connect(m_edtName, &QLineEdit::editingFinished, this, [this] { onCustomViewNameChanged(); });
    nameForm->addRow(inspectorsText("ResourceName"), m_edtName);
    globalLayout->addWidget(m_sectionName);
    m_globalRows = new QWidget;
    auto* themeForm = new QFormLayout(m_globalRows);
    themeForm->setContentsMargins(12, 2, 12, 2);
    m_pbTheme = makeThemePopUp();
    m_pbFontFamily = makeFontFamilyPopUp();
    themeForm->addRow(inspectorsText("CurrentTheme"), m_pbTheme);
    themeForm->addRow(inspectorsText("FontFamily"), m_pbFontFamily);
    globalLayout->addWidget(m_globalRows);
    m_cpcGlobal = new PLCollapseablePanelController(this);
    m_cpcGlobal->setTitle(inspectorsText("GroupGlobalSettings"));
    m_cpcGlobal->setContent(global, global->sizeHint().height());
    m_cpcGlobal->setDelegate(this);
    layout->addWidget(m_cpcGlobal->view());

    auto* colors = new QWidget;
    auto* colorsForm = new QFormLayout(colors);
    colorsForm->setContentsMargins(12, 2, 12, 2);
    // The enum order is also the order of the rows. The headings come just before HeaderTextColor
    // and BoxTextColor, so a header or card picker must stay behind the first one of its group to
    // appear under the right heading.
    for (int picker = 0; picker < PickerCount; ++picker) {
        if (picker == HeaderTextColor)
            colorsForm->addRow(makeHeader(inspectorsText("GroupHeaderSettings")));
        else if (picker == BoxTextColor)
            colorsForm->addRow(
                makeHeader(PLLocalizedString(QStringLiteral("PLFormatPopovers"), QStringLiteral("PLBoxStyleTitle"))));
        m_pickers[picker] = makeColorPicker([this, picker](PLColorPicker*) { onColorChanged(Picker(picker)); });
        colorsForm->addRow(inspectorsText(PickerKeys[picker]), m_pickers[picker]);
    }
    m_cpcColors = new PLCollapseablePanelController(this);
    m_cpcColors->setTitle(inspectorsText("GroupColors"));
    m_cpcColors->setContent(colors, colors->sizeHint().height());
    m_cpcColors->setDelegate(this);
    layout->addWidget(m_cpcColors->view());

    auto* options = new QWidget;
    auto* optionsForm = new QFormLayout(options);
    optionsForm->setContentsMargins(12, 2, 12, 2);
    optionsForm->addRow(makeHeader(inspectorsText("GroupGeneral")));
    for (int box = 0; box < OptionCount; ++box) {
        m_options[box] = new QCheckBox(inspectorsText(OptionKeys[box]), this);
        connect(m_options[box], &QCheckBox::toggled, this, [this, box] { onOptionChanged(OptionBox(box)); });
        optionsForm->addRow(m_options[box]);
    }
    m_cpcOptions = new PLCollapseablePanelController(this);
    m_cpcOptions->setTitle(
        PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), QStringLiteral("GroupOptions")));
    m_cpcOptions->setContent(options, options->sizeHint().height());
    m_cpcOptions->setDelegate(this);
    layout->addWidget(m_cpcOptions->view());

    m_btnReset
        = new QPushButton(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Reset")), this);
    connect(m_btnReset, &QPushButton::clicked, this, [this] { onBtnResetClicked(); });
    auto* resetRow = new QHBoxLayout;
    resetRow->setContentsMargins(12, 8, 12, 12);
    resetRow->addStretch(1);
    resetRow->addWidget(m_btnReset);
    layout->addLayout(resetRow);
    layout->addStretch(1);
    alignFormColumns();
    // Measured once here, before setupView can hide the section or squeeze it to a height of zero.
    // setupView adds this stored value back when a custom view is shown.
    m_sectionNameOldHeight = m_sectionName->sizeHint().height();
    clearInputs();
}

PLFormatViewKanbanController::~PLFormatViewKanbanController() = default;

bool PLFormatViewKanbanController::isNameSectionShown() const
{
    // Tests for an explicit hide instead of isVisible(), which would also be false while a parent
    // of the page is not on screen.
    return !m_sectionName->isHidden();
}

void PLFormatViewKanbanController::setupView()
{
    if (!currentConfig()) {
        clearInputs();
        return;
    }
    const bool custom = currentConfig()->isCustomView();
    m_sectionName->setVisible(custom);
    m_sectionName->setMaximumHeight(custom ? QWIDGETSIZE_MAX : 0);
    // The section was given a fixed content height with the name row included, so it has to be
    // told the new one. With a name row of 30 and theme rows of 60, a custom view gets 90 and a
    // standard one 60.
    m_cpcGlobal->setContentHeight((custom ? m_sectionNameOldHeight : 0) + m_globalRows->sizeHint().height());
    initInputs();
}

// Leaves the name section as it is. A change between a custom and a standard view therefore has to
// go through setupView.
void PLFormatViewKanbanController::refreshData()
{
    if (currentConfig())
        initInputs();
    else
        clearInputs();
}

// Only a custom view has a name to type over; on a standard one the focus stays where it is.
void PLFormatViewKanbanController::focusFirstControl()
{
    if (isNameSectionShown()) {
        m_edtName->setFocus(Qt::OtherFocusReason);
        m_edtName->selectAll();
    }
}

void PLFormatViewKanbanController::setInputsEnabled(bool enabled)
{
    m_pbTheme->setEnabled(enabled);
    m_pbFontFamily->setEnabled(enabled);
    for (QCheckBox* box : m_options)
        box->setEnabled(enabled);
    // The border picker, the name and the reset too: without a board they would act on nothing.
    for (PLColorPicker* picker : m_pickers)
        picker->setEnabled(enabled);
    m_edtName->setEnabled(enabled);
    m_btnReset->setEnabled(enabled);
}

void PLFormatViewKanbanController::initInputs()
{
    PLContentViewDisplayConfig* config = currentConfig().get();
    PLProject* project = config ? config->project() : nullptr;
    if (!project)
        return;
    // Needed because setChecked emits toggled when the state changes. Without the scope,
    // onOptionChanged would write the loaded values back to the configuration.
    InitScope init(*this);
    setInputsEnabled(true);
    const auto defaults = project->displayConfigWithStandardView(config->standardViewName());
    fillThemeAndFamily(m_pbTheme, m_pbFontFamily);
    m_edtName->setText(config->isCustomView() ? config->localizedName() : QString());
    m_pickers[DocumentColor]->setDefaultColor(defaults ? defaults->backgroundColor() : nullptr);
    m_pickers[DocumentColor]->setCurrentColor(config->backgroundColor());
    m_pickers[AttentionColor]->setDefaultColor(defaults ? defaults->attentionColor() : nullptr);
    m_pickers[AttentionColor]->setCurrentColor(config->attentionColor());
    m_options[IndicateCriticalTasks]->setChecked(config->indicateCriticalTasks());
    // Up to here only settings of the general configuration class were loaded. The rest exist on
    // the Kanban class alone, so another type of configuration ends here.
    auto* kanban = dynamic_cast<Kanban*>(config);
    if (!kanban)
        return;
    m_options[ShowPercentCompleteMapping]->setChecked(kanban->showPercentCompleteMappings());
    m_options[ShowNotes]->setChecked(kanban->showNotes());
    m_options[ShowResources]->setChecked(kanban->showResources());
    const PLCellStylePtr header = kanban->headerStyle();
    const PLCellStylePtr box = kanban->boxStyle();
    // Header and card defaults are looked up separately, each from its own current style. If a
    // style is missing, colorOf turns it into null colours for both default and current.
    const PLCellStylePtr headerDefaults = defaultCellStyle(HeaderStyleType, header);
    const PLCellStylePtr boxDefaults = defaultCellStyle(BoxStyleType, box);
    const auto set = [this](Picker picker, const PLColorPtr& defaultColor, const PLColorPtr& current) {
        m_pickers[picker]->setDefaultColor(defaultColor);
        m_pickers[picker]->setCurrentColor(current);
    };
    set(HeaderTextColor, colorOf(headerDefaults, true), colorOf(header, true));
    set(HeaderBgColor, colorOf(headerDefaults, false), colorOf(header, false));
    set(BoxTextColor, colorOf(boxDefaults, true), colorOf(box, true));
    // The cast also accepts a null pointer and returns null, so a missing default board and one of
    // another type are handled by the same test.
    const auto* defaultKanban = dynamic_cast<const Kanban*>(defaults.get());
    set(BoxBorderColor, defaultKanban ? defaultKanban->borderColor() : nullptr, kanban->borderColor());
    set(BoxBgColor, colorOf(boxDefaults, false), colorOf(box, false));
}

// The scope covers the unticking of the boxes, which would otherwise reach onOptionChanged and
// switch the options off in a configuration that may still be current.
void PLFormatViewKanbanController::clearInputs()
{
    InitScope init(*this);
    m_pbTheme->setCurrentIndex(-1);
    m_pbFontFamily->setCurrentIndex(-1);
    m_edtName->clear();
    for (QCheckBox* box : m_options)
        box->setChecked(false);
    for (PLColorPicker* picker : m_pickers) {
        picker->setDefaultColor(nullptr);
        picker->setCurrentColor(nullptr);
    }
    setInputsEnabled(false);
}

// Sorts the pickers into three routes: document and attention colours go to the general
// configuration, the border to the Kanban configuration, and the remaining four to a cell style.
// The order matters, as the last route takes whatever the first two have not returned for.
void PLFormatViewKanbanController::onColorChanged(Picker picker)
{
    PLContentViewDisplayConfig* config = currentConfig().get();
    PLProject* project = config ? config->project() : nullptr;
    if (inInit() || !project)
        return;
    const auto defaults = project->displayConfigWithStandardView(config->standardViewName());
    PLColorPicker* control = m_pickers[picker];
    if (picker == DocumentColor || picker == AttentionColor) {
        // The fallback is the same default colour that initInputs gave this picker, so both places
        // must be changed together.
        const PLColorPtr fallback
            = defaults ? (picker == DocumentColor ? defaults->backgroundColor() : defaults->attentionColor()) : nullptr;
        const PLColorPtr color = pickedColor(control, fallback);
        if (!color)
            return;
        if (picker == DocumentColor)
            config->setBackgroundColor(color);
        else
            config->setAttentionColor(color);
        return;
    }
    auto* kanban = dynamic_cast<Kanban*>(config);
    if (!kanban)
        return;
    if (picker == BoxBorderColor) {
        const auto* defaultKanban = dynamic_cast<const Kanban*>(defaults.get());
        const PLColorPtr color = pickedColor(control, defaultKanban ? defaultKanban->borderColor() : nullptr);
        if (color)
            kanban->setBorderColor(color);
        // Runs even if no colour came back, so the picker again shows the border colour that the
        // board holds.
        initInputs();
        return;
    }
    // Two flags describe the four pickers left. HeaderBgColor, for example, gives isHeader true
    // and isText false, which leads to the header style's cell colour; BoxTextColor gives the
    // reverse and leads to the card style's font colour.
    const bool isHeader = picker == HeaderTextColor || picker == HeaderBgColor;
    const bool isText = picker == HeaderTextColor || picker == BoxTextColor;
    const PLCellStylePtr style = isHeader ? kanban->headerStyle() : kanban->boxStyle();
    if (!style)
        return;
    PLColorPtr fallback = colorOf(defaultCellStyle(isHeader ? HeaderStyleType : BoxStyleType, style), isText);
    // The card background's default is the default card colour lightened toward white, although its swatch
    // shows the colour itself.
    if (picker == BoxBgColor && fallback)
        fallback = fallback->blendedColorWithFraction(0.8, PLColor::colorWithCalibratedWhite(1.0, 1.0));
    const PLColorPtr color = pickedColor(control, fallback);
    {
        // The style is muted only inside this block. The braces end that before the page is
        // refilled and before the one notification for the changed style is posted.
        PLScopedSetting<PLStylePart> quiet(*style, &PLStylePart::notify, &PLStylePart::setNotify, false);
        if (isText)
            style->setFontColor(color);
        else
            style->setCellColor(color);
    }
    initInputs();
    postToDocument(isHeader ? PLKanbanHeaderStyleDidChanged : PLKanbanBoxStyleDidChanged);
}

void PLFormatViewKanbanController::onOptionChanged(OptionBox box)
{
    PLContentViewDisplayConfig* config = currentConfig().get();
    if (inInit() || !config)
        return;
    const bool on = m_options[box]->isChecked();
    // Handled before the cast because this option belongs to the general configuration; the three
    // others need a Kanban one.
    if (box == IndicateCriticalTasks) {
        config->setIndicateCriticalTasks(on);
        return;
    }
    auto* kanban = dynamic_cast<Kanban*>(config);
    if (!kanban)
        return;
    if (box == ShowPercentCompleteMapping)
        kanban->setShowPercentCompleteMappings(on);
    else if (box == ShowNotes)
        kanban->setShowNotes(on);
    else
        kanban->setShowResources(on);
}

// Runs on editingFinished, which a line edit emits on Return and on losing focus, so it can arrive
// without any edit. The comparison with the present name keeps such calls from renaming.
void PLFormatViewKanbanController::onCustomViewNameChanged()
{
    PLContentViewDisplayConfig* config = currentConfig().get();
    PLProject* project = config ? config->project() : nullptr;
    if (inInit() || !project || !isNameSectionShown() || m_edtName->isHidden())
        return;
    QString name = m_edtName->text();
    // Trimming serves only this test. A name of blanks alone is refused, whereas one with blanks
    // around it is passed on with them.
    if (name.trimmed().isEmpty()) {
        QApplication::beep();
        return;
    }
    if (name == config->name())
        return;
    project->renameCustomViewWithName(config->name(), &name);
}

// Answers false only if the field has the focus, its section is shown and the text is blank; the
// beep and the popover then tell the user why. A caller has to stop what it was about to do, since
// nothing here holds the focus.
bool PLFormatViewKanbanController::nameFieldMayEndEditing()
{
    if (!m_edtName->hasFocus() || !isNameSectionShown() || !m_edtName->text().trimmed().isEmpty())
        return true;
    QApplication::beep();
    PLErrorPopover::showRelativeToRect(QRectF(m_edtName->rect()), m_edtName,
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLCustomViewNameEmpty")));
    return false;
}

bool PLFormatViewKanbanController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edtName && event->type() == QEvent::FocusOut && currentConfig() && isNameSectionShown()
        && m_edtName->text().trimmed().isEmpty()) {
        QApplication::beep();
        PLErrorPopover::showRelativeToRect(QRectF(m_edtName->rect()), m_edtName,
            PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLCustomViewNameEmpty")));
        // The focus is still moving while FocusOut is handled, so taking it back waits for the
        // next turn of the event loop. The field is the timer's context object, which cancels the
        // call if the field is destroyed first.
        QTimer::singleShot(0, m_edtName, [edit = m_edtName] { edit->setFocus(Qt::OtherFocusReason); });
    }
    // The event is passed on even after the warning, so the field is not cut off from its own
    // handling of the focus loss by this check.
    return PLFormatViewBaseController::eventFilter(watched, event);
}

void PLFormatViewKanbanController::onBtnResetClicked()
{
    PLContentViewDisplayConfig* config = currentConfig().get();
    PLDocument* document = currentDocument();
    PLUndoManager* undo = document ? document->undoManager() : nullptr;
    if (!config || !undo)
        return;
    undo->beginUndoGrouping();
    // The guard runs however reset() is left, so the undo group cannot stay open. It closes the
    // group before naming it, then refills the page from the reset values and only then informs
    // the document.
    const auto finish = qScopeGuard([&] {
        undo->endUndoGrouping();
        undo->setActionName(
            PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionResetFormats")));
        initInputs();
        document->postNotification(PLDisplayConfigDidChanged);
    });
    config->reset();
}
