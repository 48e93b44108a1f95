/*
 * Shows and edits one view's display configuration: its name, theme and font family, its colours,
 * its option boxes and the text, background, font and shadow of its header and graph-area styles.
 * The constructor builds the controls once; setupView then chooses the sections that suit the
 * current configuration and fills them, while refreshData refills them without rearranging.
 * Filling runs inside an InitScope, and the change handlers return while inInit() holds, so values
 * being loaded are not written back as edits. A user's change travels from the control through its
 * handler into the configuration, the style or the project. Without a configuration the page is
 * cleared and disabled.
 */
#include "format/ui/PLFormatViewDocumentController.h"

#include "controls/ui/PLColorPicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLFontPicker.h"
#include "controls/ui/PLShadowPicker.h"
#include "document/PLDocument.h"
#include "format/ui/PLFormatViewGeneralController.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "platform/PLUndoManager.h"
#include "platform/PLUserDefaults.h"
#include "styles/PLCellStyle.h"
#include "styles/PLFont.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Config = PLContentViewDisplayConfig;
using Page = PLFormatViewDocumentController;

// The position in this array is the colour kind used by plFormatConfigColor,
// plFormatSetConfigColor and m_colorPickers, so a reordering here has to be matched there. Kinds 0
// and 1 go to the first colour section, kinds 2 to 4 to the second.
const char* const DocumentColorKeys[]
    = { "DocumentColor", "AttentionColor", "GridColor", "TodayColor", "WorkfreeColor" };
// The position is also the link layout type: the combo box index is stored in the Gantt
// configuration as it is, so the order of these images must follow the type's values.
const char* const LinkLayoutImages[]
    = { "PLLinkStyleNoneTemplate", "PLLinkStyleToFrontTemplate", "PLLinkStyleToTopTemplate" };

/// An option whose flag the configuration has only when it is of kind C.
template <class C> Page::Option option(Page::Section section, bool (C::*get)() const, void (C::*set)(bool))
{
    // Both closures take a plain Config and find out at call time whether it is a C. This lets
    // m_options hold flags of unrelated configuration classes in one list.
    Page::Option result;
    result.section = section;
    result.get = [get](const Config& config, bool* has) {
        // A failed cast reports "no such option" through has, and the value returned is then a
        // meaningless false. Callers have to test has before they use the value.
        const auto* kind = dynamic_cast<const C*>(&config);
        *has = kind != nullptr;
        return kind && (kind->*get)();
    };
    result.set = [set](Config& config, bool value) {
        // A configuration of another kind is left untouched, so a box that does not apply has no
        // effect when toggled.
        if (auto* kind = dynamic_cast<C*>(&config))
            (kind->*set)(value);
    };
    return result;
}

// What differs between the three editable cell styles besides where they are stored.
struct CellStyleDescription
{
    // The entry type under which the default style is looked up, for the default entries of the
    // pickers.
    const char* styleType;
    // Posted to the document after a change. It is a reference, so the constant it names must
    // outlive the table.
    const QString& notification;
};

// Looks the description up by CellStyleKind without a range check. The rows must stay in the order
// of that enumeration, and kind must be below CellStyleKindCount.
const CellStyleDescription& cellStyleDescription(int kind)
{
    static const CellStyleDescription descriptions[] = {
        { "PLHeaderStyleType", PLHeaderStyleDidChanged },
        { "PLSummaryTitleStyleType", PLSummaryTitleStyleDidChanged },
        { "PLSummaryLabelStyleType", PLSummaryLabelStyleDidChanged },
    };
    return descriptions[kind];
}

} // namespace

// Builds the panels from top to bottom, then measures the sections, then clears the inputs. The
// order matters: measuring needs the finished rows, and clearing touches the controls of all the
// panels as well as the reset button.
PLFormatViewDocumentController::PLFormatViewDocumentController(QWidget* parent)
    : PLFormatViewBaseController(parent)
{
    m_showAdvancedView
        = PLUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("PLDefaultsShowAdvancedStyleEditView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The sections exist before any control, since the code below and buildOptions add their rows
    // to them. They get a parent when they are placed in a panel's layout.
    for (auto& section : m_sections) {
        section = new QWidget;
        auto* form = new QFormLayout(section);
        form->setContentsMargins(12, 2, 12, 2);
    }
    // The cast is unchecked and holds because the loop above gave each section a QFormLayout.
    const auto form = [this](Section section) { return static_cast<QFormLayout*>(m_sections[section]->layout()); };

    // Global settings: the name of a custom view, the theme and the family.
    auto* global = new QWidget;
    auto* globalLayout = new QVBoxLayout(global);
    globalLayout->setContentsMargins(0, 0, 0, 0);
    globalLayout->setSpacing(0);
    m_edtName = new QLineEdit(this);
    // The filter catches a blank name when the focus leaves; editingFinished below handles the
    // renaming. Both are needed, as the signal cannot put the focus back by itself.
    m_edtName->installEventFilter(this);
    connect(m_edtName, &QLineEdit::editingFinished, this, [this] { onCustomViewNameChanged(); });
    form(SectionName)->addRow(inspectorsText("ResourceName"), m_edtName);
    globalLayout->addWidget(m_sections[SectionName]);
    auto* themeRows = new QWidget;
    // Kept apart from the sections because these rows stay on show for standard views too;
    // arrangeSections adds their height to the panel whether or not the name is shown.
    m_globalRows = themeRows;
    auto* themeForm = new QFormLayout(themeRows);
    themeForm->setContentsMargins(12, 2, 12, 2);
    m_pbTheme = makeThemePopUp();
    m_pbFontFamily = makeFontFamilyPopUp();
    themeForm->addRow(inspectorsText("CurrentTheme"), m_pbTheme);
    themeForm->addRow(inspectorsText("FontFamily"), m_pbFontFamily);
    globalLayout->addWidget(themeRows);
    m_cpcGlobal = new PLCollapseablePanelController(this);
    m_cpcGlobal->setTitle(inspectorsText("GroupGlobalSettings"));
    // A first height, taken with all the rows in place. arrangeSections replaces it once it knows
    // which sections the view has.
    m_cpcGlobal->setContent(global, global->sizeHint().height());
    m_cpcGlobal->setDelegate(this);
    layout->addWidget(m_cpcGlobal->view());

    // The five colours.
    for (int kind = 0; kind < 5; ++kind) {
        // The kind is captured by value, so each picker keeps its own number after the loop has
        // moved on.
        m_colorPickers[kind] = makeColorPicker([this, kind](PLColorPicker*) { onColorChanged(kind); });
        // Kinds 0 and 1 pass the test and go to SectionColors1; 2, 3 and 4 go to SectionColors2,
        // which arrangeSections can hide as a whole.
        form(kind < 2 ? SectionColors1 : SectionColors2)
            ->addRow(inspectorsText(DocumentColorKeys[kind]), m_colorPickers[kind]);
    }
    auto* colors = new QWidget;
    auto* colorsLayout = new QVBoxLayout(colors);
    colorsLayout->setContentsMargins(0, 0, 0, 0);
    colorsLayout->setSpacing(0);
    colorsLayout->addWidget(m_sections[SectionColors1]);
    colorsLayout->addWidget(m_sections[SectionColors2]);
    m_cpcColors = new PLCollapseablePanelController(this);
    m_cpcColors->setTitle(inspectorsText("GroupColors"));
    m_cpcColors->setContent(colors, colors->sizeHint().height());
    m_cpcColors->setDelegate(this);
    layout->addWidget(m_cpcColors->view());

    // The options of the view, its table, its chart and its usage grid.
    buildOptions(m_sections);
    auto* options = new QWidget;
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout->setSpacing(0);
    for (Section section : { SectionOptions1, SectionOptions2, SectionOptions3, SectionOptions4 })
        optionsLayout->addWidget(m_sections[section]);
    m_cpcOptions = new PLCollapseablePanelController(this);
    m_cpcOptions->setTitle(
        PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), QStringLiteral("GroupOptions")));
    m_cpcOptions->setContent(options, options->sizeHint().height());
    m_cpcOptions->setDelegate(this);
    layout->addWidget(m_cpcOptions->view());

    // The header and graph-area formats.
    QWidget* advanced = buildAdvancedPanel();
    m_cpcAdvanced = new PLCollapseablePanelController(this);
    m_cpcAdvanced->setTitle(inspectorsText("GroupAdvanced"));
    m_cpcAdvanced->setContent(advanced, advanced->sizeHint().height());
    m_cpcAdvanced->setDelegate(this);
    layout->addWidget(m_cpcAdvanced->view());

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
    // The natural heights are recorded after the columns are aligned and before any section is
    // collapsed. arrangeSections later uses them as minimum heights and to size the panels,
    // because a collapsed section could no longer tell its full height.
    for (int i = 0; i < SectionCount; ++i)
        m_sectionOldHeights[i] = m_sections[i]->sizeHint().height();
    // The page starts empty and disabled until setupView or refreshData finds a configuration.
    clearInputs();
}

PLFormatViewDocumentController::~PLFormatViewDocumentController() = default;

// Creates the option boxes section by section and the link layout box. Adding an option takes one
// add() call with a getter and setter; loading, storing, enabling and clearing then work through
// m_options without further code.
void PLFormatViewDocumentController::buildOptions(QWidget* sections[])
{
    const auto add = [&](const char* key, Option entry) {
        entry.box = new QCheckBox(inspectorsText(key), this);
        // The box remembers its position in m_options, which is the list's size before the append
        // below. The first box gets 0 and the first table option, after four general ones, gets 4.
        // Entries must therefore not be removed or reordered later.
        const int index = int(m_options.size());
        connect(entry.box, &QCheckBox::toggled, this, [this, index] { onOptionChanged(index); });
        static_cast<QFormLayout*>(sections[entry.section]->layout())->addRow(entry.box);
        m_options.append(std::move(entry));
    };
    // A heading is a row of its section, so it disappears together with the options below it.
    const auto title = [&](Section section, const char* key) {
        static_cast<QFormLayout*>(sections[section]->layout())->addRow(makeHeader(inspectorsText(key)));
    };
    using Timeline = PLTimelineClientDisplayConfig;
    using Gantt = PLGanttViewDisplayConfig;
    using Usage = PLUsageViewDisplayConfig;
    using Grid = PLGridViewDisplayConfig;
    title(SectionOptions1, "GroupGeneral");
    add("ShowProjectSummary",
        option<Config>(SectionOptions1, &Config::showsProjectSummary, &Config::setShowsProjectSummary));
    add("ShowDatesWithTime",
        option<Config>(SectionOptions1, &Config::showsDatesWithTime, &Config::setShowsDatesWithTime));
    add("IndicateCriticalTasks",
        option<Config>(SectionOptions1, &Config::indicateCriticalTasks, &Config::setIndicateCriticalTasks));
    add("IndicateOverallocatedEntries",
        option<Config>(
            SectionOptions1, &Config::indicateOverallocatedEntries, &Config::setIndicateOverallocatedEntries));
    title(SectionOptions2, "TableView");
    // The same label key is used again for the chart and the usage grid. The key gives just the
    // caption; the class in option<> decides which flag is edited.
    add("VerticalGridLines",
        option<Grid>(SectionOptions2, &Grid::drawsVerticalTableGridLines, &Grid::setDrawsVerticalTableGridLines));
    add("HorizontalGridLines",
        option<Grid>(SectionOptions2, &Grid::drawsHorizontalTableGridLines, &Grid::setDrawsHorizontalTableGridLines));
    add("IndicateOutlineLevel", option<Grid>(SectionOptions2, &Grid::showIndents, &Grid::setShowIndents));
    title(SectionOptions3, "BarView");
    add("VerticalGridLines",
        option<Timeline>(SectionOptions3, &Timeline::drawsVerticalGridLines, &Timeline::setDrawsVerticalGridLines));
    add("HorizontalGridLines",
        option<Timeline>(SectionOptions3, &Timeline::drawsHorizontalGridLines, &Timeline::setDrawsHorizontalGridLines));
    add("ShowTodayIndicator",
        option<Timeline>(SectionOptions3, &Timeline::drawsTodayIndicator, &Timeline::setDrawsTodayIndicator));
    add("ShowWorkfreeIndicator",
        option<Timeline>(SectionOptions3, &Timeline::drawsWorkfreeIndicator, &Timeline::setDrawsWorkfreeIndicator));
    // The progress and baseline flags belong to the Gantt class, so another timeline configuration
    // reports them as absent although it shares this section.
    add("ShowProgressBar", option<Gantt>(SectionOptions3, &Gantt::drawsProgress, &Gantt::setDrawsProgress));
    add("ShowBaselineBar", option<Gantt>(SectionOptions3, &Gantt::drawsBaseline, &Gantt::setDrawsBaseline));
    m_pbLinkLayout = new QComboBox(this);
    for (const char* image : LinkLayoutImages)
        m_pbLinkLayout->addItem(QIcon(QStringLiteral(":/images/%1.svg").arg(QLatin1String(image))), QString());
    m_pbLinkLayout->setIconSize(QSize(32, 16));
    // Qt emits activated for a user's choice and not for setCurrentIndex, so loading a
    // configuration does not trigger the handler.
    connect(m_pbLinkLayout, &QComboBox::activated, this, [this] { onLinkLayoutChanged(); });
    static_cast<QFormLayout*>(sections[SectionOptions3]->layout())->addRow(inspectorsText("ShowLinks"), m_pbLinkLayout);
    title(SectionOptions4, "UsageView");
    add("VerticalGridLines",
        option<Usage>(SectionOptions4, &Usage::drawsVerticalGridLines, &Usage::setDrawsVerticalGridLines));
    add("HorizontalGridLines",
        option<Usage>(SectionOptions4, &Usage::drawsHorizontalGridLines, &Usage::setDrawsHorizontalGridLines));
    add("ShowTodayIndicator",
        option<Usage>(SectionOptions4, &Usage::drawsTodayIndicator, &Usage::setDrawsTodayIndicator));
    add("ShowWorkfreeIndicator",
        option<Usage>(SectionOptions4, &Usage::drawsWorkfreeIndicator, &Usage::setDrawsWorkfreeIndicator));
    add("ShowAssignments", option<Usage>(SectionOptions4, &Usage::showAssignments, &Usage::setShowAssignments));
}

// Gives each cell style the same block of controls: two colour pickers, a font picker and a shadow
// picker. They all report to onCellStyleChanged with their style and property.
QWidget* PLFormatViewDocumentController::buildAdvancedPanel()
{
    auto* panel = new QWidget;
    auto* form = new QFormLayout(panel);
    form->setContentsMargins(12, 2, 12, 2);
    const QString graphArea = inspectorsText("GroupGraphAreaSettings");
    // Indexed by CellStyleKind, so the order has to match cellStyleDescription.
    const QString titles[] = {
        inspectorsText("GroupHeaderSettings"),
        QStringLiteral("%1 %2").arg(graphArea, inspectorsText("GraphAreaHeaderTitle")),
        QStringLiteral("%1 %2").arg(graphArea, inspectorsText("GraphAreaHeaderLabels")),
    };
    for (int kind = 0; kind < CellStyleKindCount; ++kind) {
        form->addRow(makeHeader(titles[kind]));
        const auto style = CellStyleKind(kind);
        // The two property values double as the column index in m_styleColorPickers.
        for (int property : { TextColor, BackgroundColor }) {
            m_styleColorPickers[kind][property] = makeColorPicker(
                [this, style, property](PLColorPicker*) { onCellStyleChanged(style, CellStyleProperty(property)); });
            form->addRow(inspectorsText(property == TextColor ? "TextColor" : "BackgroundColor"),
                m_styleColorPickers[kind][property]);
        }
        m_fontPickers[kind] = new PLFontPicker(this);
        m_fontPickers[kind]->setAction([this, style](int) { onCellStyleChanged(style, FontProperty); });
        form->addRow(inspectorsText("Font"), m_fontPickers[kind]);
        m_shadowPickers[kind] = new PLShadowPicker(this);
        m_shadowPickers[kind]->setAction([this, style](int) { onCellStyleChanged(style, ShadowProperty); });
        form->addRow(inspectorsText("Shadow"), m_shadowPickers[kind]);
    }
    return panel;
}

// The picker table has columns for the two colours alone; the test keeps a font or shadow property
// from indexing past them and returns null instead.
PLColorPicker* PLFormatViewDocumentController::styleColorPicker(CellStyleKind kind, CellStyleProperty property) const
{
    return property <= BackgroundColor ? m_styleColorPickers[kind][property] : nullptr;
}

bool PLFormatViewDocumentController::isSectionShown(Section section) const
{
    // isHidden tells whether the section itself was hidden. isVisible would also be false while
    // the page or its window is not on show, and the panel heights would then come out as zero.
    return !m_sections[section]->isHidden() && m_sections[section]->maximumHeight() > 0;
}

// Fits sections and panels to the current configuration, which must not be null; setupView checks
// that first. It also sets the advanced panel's expansion from the user's preference, so calling
// it on an ordinary refresh would undo what the user has opened or closed since.
void PLFormatViewDocumentController::arrangeSections()
{
    const Config& config = *currentConfig();
    m_showAdvancedView
        = PLUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("PLDefaultsShowAdvancedStyleEditView"));
    m_arrangement = plFormatDocumentSections(config);
    const auto show = [this](Section section, bool shown) {
        m_sections[section]->setVisible(shown);
        // A section that is not shown is also squeezed to a height of zero, with its minimum
        // released, so it claims no room in the panel.
        m_sections[section]->setMaximumHeight(shown ? QWIDGETSIZE_MAX : 0);
        if (shown)
            m_sections[section]->setMinimumHeight(int(m_sectionOldHeights[section]));
        else
            m_sections[section]->setMinimumHeight(0);
    };
    show(SectionName, m_arrangement.name);
    show(SectionColors1, true);
    show(SectionColors2, m_arrangement.colors2);
    show(SectionOptions1, true);
    show(SectionOptions2, m_arrangement.options2);
    show(SectionOptions3, m_arrangement.options3);
    show(SectionOptions4, m_arrangement.options4);
    m_cpcAdvanced->setHidden(!m_arrangement.advanced);
    m_cpcAdvanced->setIsPanelExpanded(m_showAdvancedView);
    // Counts just the sections shown, so it has to run after the show() calls above. If the two
    // colour sections measured 50 and 75, the panel would get 125 with both and 50 with the second
    // hidden.
    const auto height = [this](std::initializer_list<Section> sections) {
        double sum = 0;
        for (Section section : sections)
            sum += isSectionShown(section) ? m_sectionOldHeights[section] : 0;
        return sum;
    };
    // The theme and family rows are not a section, so their height is added separately.
    m_cpcGlobal->setContentHeight(height({ SectionName }) + m_globalRows->sizeHint().height());
    m_cpcColors->setContentHeight(height({ SectionColors1, SectionColors2 }));
    m_cpcOptions->setContentHeight(height({ SectionOptions1, SectionOptions2, SectionOptions3, SectionOptions4 }));
}

// For a newly selected item: arranges first, then fills the controls. The null test here protects
// arrangeSections, which dereferences the configuration.
void PLFormatViewDocumentController::setupView()
{
    if (!currentConfig()) {
        clearInputs();
        return;
    }
    arrangeSections();
    initInputs();
}

// For changes to the item already on show: the values are loaded again, while section visibility,
// panel heights and the expansion of the advanced panel stay as they are.
void PLFormatViewDocumentController::refreshData()
{
    if (currentConfig())
        initInputs();
    else
        clearInputs();
}

// Selecting the whole name lets the user type a new one at once. A view without a name section
// gets no focus from here.
void PLFormatViewDocumentController::focusFirstControl()
{
    if (m_arrangement.name) {
        m_edtName->setFocus(Qt::OtherFocusReason);
        m_edtName->selectAll();
    }
}

// Reads m_arrangement, so that must be up to date before the call when enabled is true.
void PLFormatViewDocumentController::setInputsEnabled(bool enabled)
{
    m_pbTheme->setEnabled(enabled);
    m_pbFontFamily->setEnabled(enabled);
    m_pbLinkLayout->setEnabled(enabled);
    for (PLColorPicker* picker : m_colorPickers)
        picker->setEnabled(enabled);
    for (const Option& entry : std::as_const(m_options))
        entry.box->setEnabled(enabled);
    for (int kind = 0; kind < CellStyleKindCount; ++kind) {
        // Formats the view does not have are disabled rather than shown without effect.
        const bool acts
            = enabled && (kind == HeaderStyle ? m_arrangement.headerFormats : m_arrangement.graphAreaFormats);
        // With header formats but no graph-area formats, for example, the four header controls are
        // enabled and the eight others disabled.
        m_styleColorPickers[kind][TextColor]->setEnabled(acts);
        m_styleColorPickers[kind][BackgroundColor]->setEnabled(acts);
        m_fontPickers[kind]->setEnabled(acts);
        m_shadowPickers[kind]->setEnabled(acts);
    }
    // Without a configuration the name and the reset would act on nothing.
    m_edtName->setEnabled(enabled);
    m_btnReset->setEnabled(enabled);
}

// Finds the style in the configuration class that owns it: the header style in the grid, the
// graph-area styles in the timeline. Returns null if the configuration is missing or of another
// class; a dynamic_cast of a null pointer is null, so no separate test is needed.
std::shared_ptr<PLCellStyle> PLFormatViewDocumentController::cellStyle(CellStyleKind kind) const
{
    Config* config = currentConfig().get();
    if (kind == HeaderStyle) {
        auto* grid = dynamic_cast<PLGridViewDisplayConfig*>(config);
        return grid ? grid->headerStyle() : nullptr;
    }
    auto* timeline = dynamic_cast<PLTimelineClientDisplayConfig*>(config);
    if (!timeline)
        return nullptr;
    return kind == GraphAreaTitleStyle ? timeline->summaryGraphsLegendStyle() : timeline->summaryGraphsStyle();
}

// Loads both the default and the current value into each picker of one style.
void PLFormatViewDocumentController::fillCellStyle(CellStyleKind kind)
{
    const std::shared_ptr<PLCellStyle> style = cellStyle(kind);
    if (!style)
        return;
    // The defaults are asked for with the style's own theme and font family, so the default
    // offered follows the theme in use.
    const PLCellStylePtr defaults = PLCellStyle::defaultStyleForEntryType(
        QString::fromLatin1(cellStyleDescription(kind).styleType), style->theme(), style->fontFamily());
    m_styleColorPickers[kind][TextColor]->setDefaultColor(defaults ? defaults->fontColor() : nullptr);
    m_styleColorPickers[kind][TextColor]->setCurrentColor(style->fontColor());
    m_styleColorPickers[kind][BackgroundColor]->setDefaultColor(defaults ? defaults->cellColor() : nullptr);
    m_styleColorPickers[kind][BackgroundColor]->setCurrentColor(style->cellColor());
    // A missing font becomes an empty optional, which spares the calls below a null test of their
    // own.
    const auto font = [](const PLFontPtr& value) { return value ? std::optional<QFont>(value->font()) : std::nullopt; };
    m_fontPickers[kind]->setDefaultFont(defaults ? font(defaults->font()) : std::nullopt);
    m_fontPickers[kind]->setCurrentFont(font(style->font()));
    m_shadowPickers[kind]->setDefaultShadow(defaults ? defaults->shadow() : std::nullopt);
    m_shadowPickers[kind]->setCurrentShadow(style->shadow());
}

// Loads the configuration into the controls. It needs the project for the default colours and does
// nothing if there is none.
void PLFormatViewDocumentController::initInputs()
{
    Config* config = currentConfig().get();
    PLProject* project = config ? config->project() : nullptr;
    if (!project)
        return;
    // Must come before the first control is changed: setChecked emits toggled, and onOptionChanged
    // would otherwise write to the configuration while it is still being read.
    InitScope init(*this);
    // Renewed before setInputsEnabled, which uses it to decide on the format pickers.
    m_arrangement = plFormatDocumentSections(*config);
    setInputsEnabled(true);
    // The configuration of the standard view with the same standard name supplies the default
    // colours, so a custom view is compared with the view it stems from.
    const auto defaults = project->displayConfigWithStandardView(config->standardViewName());
    fillThemeAndFamily(m_pbTheme, m_pbFontFamily);
    // Standard views leave the field blank, since the name is edited for custom views alone.
    m_edtName->setText(config->isCustomView() ? config->localizedName() : QString());
    for (const Option& entry : std::as_const(m_options)) {
        bool has = false;
        const bool value = entry.get(*config, &has);
        // An option the configuration does not have keeps its box as it was; false would look like
        // a real setting.
        if (has)
            entry.box->setChecked(value);
    }
    for (int kind = 0; kind < 5; ++kind) {
        // Without the second colour section the loop sets kinds 0 and 1 and ends at 2, so no
        // colour is asked for that the page does not show.
        if (kind >= 2 && !m_arrangement.colors2)
            break;
        m_colorPickers[kind]->setDefaultColor(defaults ? plFormatConfigColor(*defaults, kind) : nullptr);
        m_colorPickers[kind]->setCurrentColor(plFormatConfigColor(*config, kind));
    }
    if (auto* gantt = dynamic_cast<PLGanttViewDisplayConfig*>(config))
        m_pbLinkLayout->setCurrentIndex(gantt->linkLayoutType());
    for (int kind = 0; kind < CellStyleKindCount; ++kind)
        fillCellStyle(CellStyleKind(kind));
}

// Empties the controls and disables them. The InitScope keeps the unchecking of boxes from being
// taken for edits.
void PLFormatViewDocumentController::clearInputs()
{
    InitScope init(*this);
    // An index of -1 leaves a combo box with no selection, unlike 0, which would show the first
    // entry.
    m_pbTheme->setCurrentIndex(-1);
    m_pbFontFamily->setCurrentIndex(-1);
    m_pbLinkLayout->setCurrentIndex(-1);
    m_edtName->clear();
    for (const Option& entry : std::as_const(m_options))
        entry.box->setChecked(false);
    for (PLColorPicker* picker : m_colorPickers) {
        picker->setDefaultColor(nullptr);
        picker->setCurrentColor(nullptr);
    }
    for (int kind = 0; kind < CellStyleKindCount; ++kind) {
        for (PLColorPicker* picker : m_styleColorPickers[kind]) {
            picker->setDefaultColor(nullptr);
            picker->setCurrentColor(nullptr);
        }
        m_fontPickers[kind]->setDefaultFont(std::nullopt);
        m_fontPickers[kind]->setCurrentFont(std::nullopt);
        m_shadowPickers[kind]->setDefaultShadow(std::nullopt);
        m_shadowPickers[kind]->setCurrentShadow(std::nullopt);
    }
    setInputsEnabled(false);
}

void PLFormatViewDocumentController::panelControllerDidExpand(PLCollapseablePanelController* panel)
{
    // The advanced panel is the last one: show the end of the page.
    if (panel != m_cpcAdvanced || !m_btnReset)
        return;
    // Climbs to the nearest enclosing scroll area, as the page does not hold a pointer to it.
    // Without one the search ends at the top-level widget and nothing scrolls.
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(ancestor)) {
            scroll->ensureWidgetVisible(m_btnReset);
            break;
        }
    }
}

// Stores a document colour. The default comes from the same standard configuration as in
// initInputs, so the picker's default entry and the value applied agree.
void PLFormatViewDocumentController::onColorChanged(int kind)
{
    Config* config = currentConfig().get();
    if (inInit() || !config || !config->project())
        return;
    const auto defaults = config->project()->displayConfigWithStandardView(config->standardViewName());
    const PLColorPtr color
        = pickedColor(m_colorPickers[kind], defaults ? plFormatConfigColor(*defaults, kind) : nullptr);
    // No colour picked means no change; the configuration keeps the one it has.
    if (color)
        plFormatSetConfigColor(*config, kind, color);
}

void PLFormatViewDocumentController::onOptionChanged(int index)
{
    Config* config = currentConfig().get();
    if (inInit() || !config || index < 0 || index >= m_options.size())
        return;
    const Option& entry = m_options[index];
    // The setter made by option() checks the configuration's class itself, so none is needed here.
    entry.set(*config, entry.box->isChecked());
}

// An index below 0 is the cleared state and is not a layout type, so it is not stored.
void PLFormatViewDocumentController::onLinkLayoutChanged()
{
    auto* gantt = dynamic_cast<PLGanttViewDisplayConfig*>(currentConfig().get());
    if (inInit() || !gantt || m_pbLinkLayout->currentIndex() < 0)
        return;
    gantt->setLinkLayoutType(m_pbLinkLayout->currentIndex());
}

// Applies one property of one style and then posts a single notification for that style. An early
// return inside the switch skips the notification as well, because nothing was changed.
void PLFormatViewDocumentController::onCellStyleChanged(CellStyleKind kind, CellStyleProperty property)
{
    Config* config = currentConfig().get();
    const std::shared_ptr<PLCellStyle> style = cellStyle(kind);
    if (inInit() || !config || !style)
        return;
    const PLCellStylePtr defaults = PLCellStyle::defaultStyleForEntryType(
        QString::fromLatin1(cellStyleDescription(kind).styleType), style->theme(), style->fontFamily());
    {
        // The style's own notifications are off while the property is set; the one posted at the
        // end of the method takes their place.
        PLScopedSetting<PLStylePart> quiet(*style, &PLStylePart::notify, &PLStylePart::setNotify, false);
        switch (property) {
        case TextColor:
        case BackgroundColor: {
            PLColorPicker* picker = m_styleColorPickers[kind][property];
            const PLColorPtr fallback
                = defaults ? (property == TextColor ? defaults->fontColor() : defaults->cellColor()) : nullptr;
            const PLColorPtr color = pickedColor(picker, fallback);
            if (property == TextColor)
                style->setFontColor(color);
            else
                style->setCellColor(color);
            break;
        }
        case FontProperty: {
            PLFontPicker* picker = m_fontPickers[kind];
            std::optional<QFont> font;
            if (picker->indexOfSelectedItem() == PLFontPicker::defaultIndex) {
                // The default entry acts as a command: the picker goes back to its current entry,
                // and the font is taken from the defaults instead of from the picker.
                picker->selectItemAtIndex(PLFontPicker::currentIndex);
                if (defaults && defaults->font())
                    font = defaults->font()->font();
            } else {
                font = picker->currentFont();
            }
            // A style is not left without a font: if the defaults have none to offer, the old one
            // stays.
            if (!font)
                return;
            style->setFont(PLFont::fontWithFont(*font));
            break;
        }
        case ShadowProperty: {
            PLShadowPicker* picker = m_shadowPickers[kind];
            std::optional<PLShadow> shadow;
            if (picker->indexOfSelectedItem() == PLShadowPicker::defaultIndex) {
                picker->selectItemAtIndex(PLShadowPicker::currentIndex);
                shadow = defaults ? defaults->shadow() : std::nullopt;
            } else {
                shadow = picker->currentShadow();
            }
            // Unlike the font, an empty value is stored here, since having no shadow is a valid
            // setting.
            style->setShadow(shadow);
            break;
        }
        default:
            return;
        }
    }
    // The summary graphs are told about a new title or label font or shadow, which a colour change
    // does not need. This comes after the style has been set, so they find the new values, and
    // with the configuration's notifications off.
    if (kind != HeaderStyle && (property == FontProperty || property == ShadowProperty)) {
        if (auto* timeline = dynamic_cast<PLTimelineClientDisplayConfig*>(config)) {
            PLScopedSetting quiet(*config, &Config::notify, &Config::setNotify, false);
            for (const auto& graph : timeline->summaryGraphs())
                graph->titleOrLabelFontDidChange();
        }
    }
    postToDocument(cellStyleDescription(kind).notification);
}

// Renames the custom view through the project. It can be called without any typing, as
// editingFinished also comes when the focus leaves the field.
void PLFormatViewDocumentController::onCustomViewNameChanged()
{
    Config* config = currentConfig().get();
    PLProject* project = config ? config->project() : nullptr;
    if (inInit() || !project || !m_arrangement.name || m_edtName->isHidden())
        return;
    QString name = m_edtName->text();
    // Trimming serves the blank test alone: three spaces are refused, while a name with a space at
    // its end is passed on with it.
    if (name.trimmed().isEmpty()) {
        QApplication::beep();
        return;
    }
    // Leaving the field with the name unchanged must not start a rename.
    if (name == config->name())
        return;
    // The name is handed over by pointer, so the project may alter this local copy; the field is
    // not updated from it here.
    project->renameCustomViewWithName(config->name(), &name);
}

// Tells whether editing may end; it does not store the name. It refuses in one case, when the
// field has the focus, the view has a name to edit and the text is blank, and then shows the error
// at the field.
bool PLFormatViewDocumentController::nameFieldMayEndEditing()
{
    if (!m_edtName->hasFocus() || !m_arrangement.name || !m_edtName->text().trimmed().isEmpty())
        return true;
    QApplication::beep();
    PLErrorPopover::showRelativeToRect(QRectF(m_edtName->rect()), m_edtName,
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLCustomViewNameEmpty")));
    return false;
}

bool PLFormatViewDocumentController::eventFilter(QObject* watched, QEvent* event)
{
    // A blank name keeps the focus in its field.
    if (watched == m_edtName && event->type() == QEvent::FocusOut && currentConfig() && m_arrangement.name
        && m_edtName->text().trimmed().isEmpty()) {
        QApplication::beep();
        PLErrorPopover::showRelativeToRect(QRectF(m_edtName->rect()), m_edtName,
            PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLCustomViewNameEmpty")));
        // The focus change is still under way inside this event, so the field takes the focus back
        // in the next turn of the event loop. Using the field as the timer's context drops the
        // call if it is destroyed before then.
        QTimer::singleShot(0, m_edtName, [edit = m_edtName] { edit->setFocus(Qt::OtherFocusReason); });
    }
    // The event is passed on even for a blank name, so the line edit can finish its own handling
    // of the lost focus.
    return PLFormatViewBaseController::eventFilter(watched, event);
}

// Resets the project's font family, this configuration and the standard styles of its display
// types as one undo step. The font family belongs to the project, so the effect is not confined to
// the view on show.
void PLFormatViewDocumentController::onBtnResetClicked()
{
    Config* config = currentConfig().get();
    PLProject* project = config ? config->project() : nullptr;
    PLDocument* document = currentDocument();
    PLUndoManager* undo = document ? document->undoManager() : nullptr;
    if (!project || !undo)
        return;
    undo->beginUndoGrouping();
    // Runs when the method ends, after the last change: it closes the group opened above, names
    // the undo step and then posts the two notifications, so observers see the finished state.
    const auto finish = qScopeGuard([&] {
        undo->endUndoGrouping();
        undo->setActionName(
            PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionResetFormats")));
        document->postNotification(PLDisplayConfigDidChanged);
        document->postNotification(StylesDidChange);
    });
    project->resetFontFamiliy();
    config->reset();
    const auto& styles = project->styleManager();
    for (const QString& type : config->displayTypes()) {
        // A display type without a standard style, or a project without a style manager, is
        // skipped.
        if (PLStylePtr style = styles ? styles->standardStyleWithName(type) : nullptr) {
            // Each style is reset silently, so observers get the one StylesDidChange from the
            // guard and not one notice per style.
            PLScopedSetting quiet(*style, &PLStyle::notify, &PLStyle::setNotify, false);
            style->resetStyles();
        }
    }
}
