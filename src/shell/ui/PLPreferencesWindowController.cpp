/*
 * Builds the preferences window once and keeps its controls and the user defaults in step. The
 * constructor creates and connects the controls but loads no values; showWindow copies the stored
 * values in each time it is called. While it does so m_updating is set, because the setters emit
 * the same signals as a user's change and the handlers would otherwise write back what is being
 * read. Outside that phase each handler stores its one value immediately. A new preference
 * therefore needs a control in windowDidLoad, a read in showWindow and a handler that checks
 * m_updating.
 */
#include "shell/ui/PLPreferencesWindowController.h"

#include "controls/ui/PLSystemColorPicker.h"
#include "document/PLStandardDefaults.h"
#include "document/PLUserTemplates.h"
#include "document/ui/PLDocumentController.h"
#include "document/ui/PLTemplateChooserSheetController.h"
#include "document/ui/PLTemplateChooserViewController.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUserDefaults.h"
#include "styles/PLColor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString preferencesText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLPreferencesWindowStrings"), QLatin1String(key));
}

PLUserDefaults& preferenceDefaults()
{
    return PLUserDefaults::standardUserDefaults();
}

// Synchronizes after each value, since the window has no later save step that could do it.
void writePreference(const QVariant& value, const QString& key)
{
    preferenceDefaults().setObject(value, key);
    preferenceDefaults().synchronize();
}

const QString preferencesTemplateKey = QStringLiteral("PLNewProjectTemplate");
const QString preferencesChooserKey = QStringLiteral("PLShouldShowTemplateChooser");

// titleKey looks up the shown name in the window's string table; code is both the stored
// preference and the folder name of the language's string tables.
struct PreferenceLanguage
{
    const char* titleKey;
    const char* code;
};

// The order here is the order of offeredLanguageCodes, but not of the pop-up, which is sorted by
// translated title.
const PreferenceLanguage preferenceLanguages[] = {
    { "English", "en" },
    { "French", "fr" },
    { "German", "de" },
    { "Italian", "it" },
    { "Spanish", "es" },
    { "Japanese", "ja" },
    { "Russian", "ru" },
    { "ChineseSimplified", "zh-Hans" },
    { "ChineseTraditional", "zh-Hant-TW" },
    { "Portuguese", "pt-BR" },
};

} // namespace

PLPreferencesWindowController* PLPreferencesWindowController::sharedController()
{
    // Made on first use and kept for the rest of the run.
    static QPointer<PLPreferencesWindowController> window;
    // The guarded pointer turns null if the window is ever deleted, and the next call then builds
    // a new one.
    if (!window)
        window = new PLPreferencesWindowController;
    return window;
}

QStringList PLPreferencesWindowController::offeredLanguageCodes()
{
    // A language appears once its table is among the compiled-in resources: "de" needs
    // :/strings/de/LocalizableStrings.json. No other code has to change for an entry already in
    // the list.
    QStringList codes;
    for (const PreferenceLanguage& language : preferenceLanguages) {
        const QString code = QLatin1String(language.code);
        // The tables under resources/strings are the English ones; another language needs tables of its own.
        if (code == QLatin1String("en")
            || QFile::exists(QStringLiteral(":/strings/%1/LocalizableStrings.json").arg(code)))
            codes.append(code);
    }
    return codes;
}

PLPreferencesWindowController::PLPreferencesWindowController()
{
    setObjectName(QStringLiteral("PLPreferencesWindow"));
    setModal(false);
    windowDidLoad();
}

void PLPreferencesWindowController::windowDidLoad()
{
    setWindowTitle(preferencesText("PLPreferencesWindowTitle"));
    auto* outer = new QVBoxLayout(this);
    auto* general = new QLabel(preferencesText("General"), this);
    QFont bold = general->font();
    bold.setBold(true);
    general->setFont(bold);
    outer->addWidget(general);
    auto* form = new QFormLayout;
    outer->addLayout(form);

    // New documents
    auto* newDocuments = new QVBoxLayout;
    m_rbShowTemplateChooser = new QRadioButton(preferencesText("ShowTemplateChooser"), this);
    m_rbUseTemplate = new QRadioButton(this);
    auto* group = new QButtonGroup(this);
    group->addButton(m_rbShowTemplateChooser);
    group->addButton(m_rbUseTemplate);
    m_btnChangeTemplate = new QPushButton(preferencesText("ChangeTemplate"), this);
    auto* useRow = new QHBoxLayout;
    useRow->addWidget(m_rbUseTemplate);
    useRow->addWidget(m_btnChangeTemplate);
    useRow->addStretch(1);
    newDocuments->addWidget(m_rbShowTemplateChooser);
    newDocuments->addLayout(useRow);
    form->addRow(preferencesText("NewDocuments"), newDocuments);
    // One connection covers both buttons: they exclude each other, so choosing the fixed template
    // switches this one off and emits toggled as well.
    connect(m_rbShowTemplateChooser, &QRadioButton::toggled, this, [this] { onRadioNewDocumentClicked(); });
    connect(m_btnChangeTemplate, &QPushButton::clicked, this, [this] { onButtonChangeTemplateClicked(); });

    // Zoom
    m_pbZoomLevel = new QComboBox(this);
    // The preference stores the position in this list, not the percentage, so 100 % is stored as
    // 2. Inserting or reordering entries would change the meaning of values already saved, and the
    // clamp in showWindow relies on there being eight.
    for (const int percent : { 50, 75, 100, 125, 150, 200, 300, 400 })
        m_pbZoomLevel->addItem(QStringLiteral("%1 %").arg(percent));
    form->addRow(preferencesText("DefaultZoom"), m_pbZoomLevel);
    // Connected only after the items are in: the first item added to an empty combo box becomes
    // current and emits this signal, and with m_updating still false the handler would overwrite
    // the stored zoom with 0. The language and theme pop-ups below follow the same order.
    connect(m_pbZoomLevel, &QComboBox::currentIndexChanged, this, [this] { onZoomlevelChanged(); });

    // News
    m_cbCheckForNews = new QCheckBox(preferencesText("PeriodicalCheckForNews"), this);
    form->addRow(preferencesText("News"), m_cbCheckForNews);
    connect(m_cbCheckForNews, &QCheckBox::toggled, this, [this] { onCheckForNewsChangedClicked(); });

    // PreferenceLanguage: the offered preferenceLanguages by title, "Default" (the system's) first.
    m_pbLanguage = new QComboBox(this);
    std::vector<std::pair<QString, QString>> offered;
    for (const PreferenceLanguage& language : preferenceLanguages) {
        const QString code = QLatin1String(language.code);
        if (offeredLanguageCodes().contains(code))
            offered.emplace_back(preferencesText(language.titleKey), code);
    }
    // Sorts by the translated titles, comparing character codes and not the rules of a locale.
    std::sort(
        offered.begin(), offered.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    m_pbLanguage->addItem(preferencesText("Default"), QString(QLatin1String("")));
    // The separator takes index 1, so the languages start at 2; showWindow depends on this when it
    // looks up the stored language.
    m_pbLanguage->insertSeparator(1);
    for (const auto& [title, code] : offered)
        m_pbLanguage->addItem(title, code);
    m_lblLanguageNote = new QLabel(preferencesText("LanguageAtNextStart"), this);
    m_lblLanguageNote->setForegroundRole(QPalette::PlaceholderText);
    auto* languageColumn = new QVBoxLayout;
    languageColumn->addWidget(m_pbLanguage);
    languageColumn->addWidget(m_lblLanguageNote);
    form->addRow(preferencesText("ApplicationLanguage"), languageColumn);
    connect(m_pbLanguage, &QComboBox::currentIndexChanged, this, [this] { onLanguageChanged(); });

    // Theme
    m_pbTheme = new QComboBox(this);
    // The untranslated name goes along as item data and is what gets stored. Light must stay at
    // index 0 and dark at 1, since showWindow selects them by number.
    for (const QString& theme : { QStringLiteral("PLThemeLight"), QStringLiteral("PLThemeDark") })
        m_pbTheme->addItem(PLLocalizedString(QStringLiteral("PLViewsStrings"), theme), theme);
    form->addRow(preferencesText("DefaultTheme"), m_pbTheme);
    connect(m_pbTheme, &QComboBox::currentIndexChanged, this, [this] { onChangeDefaultTheme(); });

    // Tints
    const QString strings = QStringLiteral("LocalizableStrings");
    auto* tints = new QFormLayout;
    m_tintColorWork = new PLSystemColorPicker(this);
    m_tintColorMaterial = new PLSystemColorPicker(this);
    m_tintColorCost = new PLSystemColorPicker(this);
    m_tintColorWork->setDefaultColor(PLColor::clearColor());
    m_tintColorMaterial->setDefaultColor(PLColor::colorWithColor(PLResourceTintColors::systemBrownColor()));
    m_tintColorCost->setDefaultColor(PLColor::colorWithColor(PLResourceTintColors::systemGreenColor()));
    tints->addRow(PLLocalizedString(strings, QStringLiteral("PLResourceTypeWork")), m_tintColorWork);
    tints->addRow(PLLocalizedString(strings, QStringLiteral("PLResourceTypeMaterial")), m_tintColorMaterial);
    tints->addRow(PLLocalizedString(strings, QStringLiteral("PLResourceTypeCost")), m_tintColorCost);
    form->addRow(preferencesText("TintColors"), tints);
    // The pickers' int argument is ignored; each handler reads the colour from its own picker.
    m_tintColorWork->setAction([this](int) { onChangeWorkTintColor(); });
    m_tintColorMaterial->setAction([this](int) { onChangeMaterialTintColor(); });
    m_tintColorCost->setAction([this](int) { onChangeCostTintColor(); });

    // Scheduling messages
    m_cbShowSchedulingMessages = new QCheckBox(preferencesText("ShowSchedulingMessages"), this);
    form->addRow(preferencesText("Schedule"), m_cbShowSchedulingMessages);
    connect(m_cbShowSchedulingMessages, &QCheckBox::toggled, this, [this] { onShowSchedulingMessagesClicked(); });

    // Recovery copies of unsaved changes
    m_cbKeepRecoveryCopies = new QCheckBox(preferencesText("KeepRecoveryCopies"), this);
    form->addRow(preferencesText("Recovery"), m_cbKeepRecoveryCopies);
    connect(m_cbKeepRecoveryCopies, &QCheckBox::toggled, this, [this] { onKeepRecoveryCopiesClicked(); });
}

// Changes only the button's label. The name serves as both lookup key and fallback, so a name
// without an entry is shown unchanged, while the defaults keep the untranslated name.
void PLPreferencesWindowController::retitleUseTemplate(const QString& name)
{
    // A user template's name is its own text; only the standard ones have a text in the table.
    const QString shown = PLLocalizedStringWithDefault(QStringLiteral("LocalizableStrings"), name, name);
    m_rbUseTemplate->setText(preferencesText("UseTemplate").arg(shown));
}

void PLPreferencesWindowController::showWindow()
{
    // Must stay set until the last control is filled. Without it a stored zoom of 12, shown as the
    // last entry, would be written back as 7 just by opening the window.
    m_updating = true;
    QString name = preferenceDefaults().stringForKey(preferencesTemplateKey);
    const bool standard = PLDocumentController::standardTemplates().contains(name);
    // Standard templates are known by name, so no file is looked for; a user template must have
    // its file in the templates folder.
    const QString file = standard
        ? QString()
        : templateFilePath(PLTemplateChooserViewController::templatesFolder(), name, QStringLiteral("plt6"));
    // A user template is kept only if its name is not empty, passes through plainTemplateFileName
    // unchanged, yields a path and has an existing file. Failing any one of these leads to the
    // fallback.
    if (!standard
        && (name.isEmpty() || plainTemplateFileName(name) != name || file.isEmpty() || !QFileInfo::exists(file))) {
        // The template is gone: new documents go back to the first standard template.
        name = QStringLiteral("PLTemplateStandardAutomatical");
        // Written directly, because m_updating holds back only the handlers. The stored name thus
        // matches the label, and the next opening finds a standard name.
        writePreference(name, preferencesTemplateKey);
    }
    retitleUseTemplate(name);
    const bool chooser = preferenceDefaults().boolForKey(preferencesChooserKey);
    // Both calls are needed, as the checked button of an exclusive group can't be switched off
    // directly. If the chooser is wanted, this line does the work and the next has no effect; if
    // not, this line has no effect and checking the other button releases this one.
    m_rbShowTemplateChooser->setChecked(chooser);
    m_rbUseTemplate->setChecked(!chooser);
    // Set here as well, because a button whose state didn't change emits no toggled and the
    // handler wouldn't run.
    m_btnChangeTemplate->setEnabled(!chooser);
    // Keeps a stored value within the eight entries: -3 selects index 0 and 12 selects index 7.
    m_pbZoomLevel->setCurrentIndex(int(
        std::clamp<int64_t>(preferenceDefaults().integerForKey(QStringLiteral("PLDefaultsDefaultZoomLevel")), 0, 7)));
    m_cbCheckForNews->setChecked(preferenceDefaults().boolForKey(QStringLiteral("PLDefaultsCheckForNews")));
    m_cbShowSchedulingMessages->setChecked(preferenceDefaults().boolForKey(QStringLiteral("PLShowSchedulingMessages")));
    m_cbKeepRecoveryCopies->setChecked(preferenceDefaults().boolForKey(PLDocumentController::KeepRecoveryCopiesKey));

    const QString language = preferenceDefaults().stringForKey(QStringLiteral("PLLanguage"));
    const int languageIndex = language.isEmpty() ? -1 : m_pbLanguage->findData(language);
    // findData gives -1 for a language that isn't offered, and 0 and 1 are the default entry and
    // the separator; all of these show the default. The stored code stays untouched until the user
    // picks something.
    m_pbLanguage->setCurrentIndex(languageIndex > 1 ? languageIndex : 0);

    // Anything other than the dark name, including no value at all, shows as light.
    const bool dark
        = preferenceDefaults().stringForKey(QStringLiteral("PLDefaultsTheme")) == QLatin1String("PLThemeDark");
    m_pbTheme->setCurrentIndex(dark ? 1 : 0);

    // The resource type numbers don't follow the order of the rows: work is 1, material 0 and cost
    // 2.
    setTint(m_tintColorWork, 1);
    setTint(m_tintColorMaterial, 0);
    setTint(m_tintColorCost, 2);
    // Cleared only after the last setter, and there is no return in between that could leave the
    // handlers muted.
    m_updating = false;
    show();
    // The window may already be open behind others, where show alone would not bring it forward.
    raise();
    activateWindow();
}

void PLPreferencesWindowController::setTint(PLSystemColorPicker* picker, int resourceType)
{
    std::optional<PLArchivedColor> color;
    // Asks the running document controller for its tints when there is one; otherwise a temporary
    // set is read from the defaults, so the window also works without a controller.
    if (PLDocumentController* controller = PLDocumentController::sharedDocumentController())
        color = controller->tintColors().tintColorForResourceType(resourceType);
    else {
        PLResourceTintColors tints;
        tints.refreshFromUserDefaults();
        color = tints.tintColorForResourceType(resourceType);
    }
    // A null colour tells the picker that this resource type has no tint.
    picker->setCurrentColor(color ? PLColor::colorWithColor(*color) : nullptr);
}

void PLPreferencesWindowController::onRadioNewDocumentClicked()
{
    const bool chooser = m_rbShowTemplateChooser->isChecked();
    // Runs during showWindow too, since the button's state must follow the radio buttons whoever
    // changed them; only the write below is held back.
    m_btnChangeTemplate->setEnabled(!chooser);
    if (!m_updating)
        writePreference(chooser, preferencesChooserKey);
}

PLTemplateChooserSheetController* PLPreferencesWindowController::templateSheet() const
{
    // The cast is valid because onButtonChangeTemplateClicked is the one place that sets this
    // pointer, and it stores a sheet of this type. The result is null when no sheet exists.
    return static_cast<PLTemplateChooserSheetController*>(m_templateSheet.data());
}

void PLPreferencesWindowController::onButtonChangeTemplateClicked()
{
    // A second click while the sheet exists does nothing. When the sheet is deleted the guarded
    // pointer reads null and the button works again.
    if (m_templateSheet)
        return;
    // The window is passed twice: as the sheet's parent window and as the delegate that receives
    // templateChooserDidChooseTemplate.
    PLTemplateChooserSheetController* sheet = PLTemplateChooserSheetController::runModalSheetForWindow(this, this);
    sheet->viewController()->setSelectedTemplate(preferenceDefaults().stringForKey(preferencesTemplateKey));
    m_templateSheet = sheet;
}

void PLPreferencesWindowController::templateChooserDidChooseTemplate(
    PLTemplateChooserSheetController*, const QString& name)
{
    // An empty name leaves the stored template and the label as they were.
    if (name.isEmpty())
        return;
    writePreference(name, preferencesTemplateKey);
    retitleUseTemplate(name);
}

void PLPreferencesWindowController::onZoomlevelChanged()
{
    // The index is -1 when nothing is selected, which is no zoom level and isn't stored. Choosing
    // 150 % stores 4.
    if (!m_updating && m_pbZoomLevel->currentIndex() >= 0)
        writePreference(
            QVariant::fromValue<qint64>(m_pbZoomLevel->currentIndex()), QStringLiteral("PLDefaultsDefaultZoomLevel"));
}

void PLPreferencesWindowController::onCheckForNewsChangedClicked()
{
    if (!m_updating)
        writePreference(m_cbCheckForNews->isChecked(), QStringLiteral("PLDefaultsCheckForNews"));
}

void PLPreferencesWindowController::onLanguageChanged()
{
    if (m_updating)
        return;
    // The string tables are chosen at start: the window says the choice applies at the next one.
    writePreference(m_pbLanguage->currentData().toString(), QStringLiteral("PLLanguage"));
}

void PLPreferencesWindowController::onChangeDefaultTheme()
{
    // Stores the item's data, not its title, so the preference doesn't depend on the language of
    // the window.
    if (!m_updating)
        writePreference(m_pbTheme->currentData().toString(), QStringLiteral("PLDefaultsTheme"));
}

// Turns the picker's colour into its archived form and stores it under the key. Colours without an
// RGB form go through QColor; grey ones keep a white component and alpha, the others three
// components and alpha.
void PLPreferencesWindowController::writeTint(PLSystemColorPicker* picker, const QString& key)
{
    if (m_updating)
        return;
    const PLColorPtr color = picker->color();
    std::optional<PLArchivedColor> archived;
    // No colour, an invalid one and a fully transparent one all leave archived empty, which means
    // no tint.
    if (color && color->color().isValid() && color->color().alpha() > 0) {
        // The colour's own components: a tag colour read back must equal its tag to keep its name, and a
        // QColor keeps only 16 bits of each.
        if (!color->hasRGBForm())
            archived = PLArchivedColor::fromColor(color->color());
        else if (color->isGrayScale())
            archived = PLArchivedColor::white(color->whiteComponent(), color->alphaComponent());
        else
            archived = PLArchivedColor::rgb(
                color->redComponent(), color->greenComponent(), color->blueComponent(), color->alphaComponent());
    }
    // Written even when archived is empty, so that removing a tint replaces the earlier one
    // instead of leaving it in the defaults.
    writePreference(dataForColor(archived), key);
}

// This and the next two handlers differ only in picker and key. The pairing must match the type
// numbers showWindow passes to setTint, or a tint would come back in another row.
void PLPreferencesWindowController::onChangeWorkTintColor()
{
    writeTint(m_tintColorWork, QStringLiteral("PLDefaultsWorkResourceTintColor"));
}

void PLPreferencesWindowController::onChangeMaterialTintColor()
{
    writeTint(m_tintColorMaterial, QStringLiteral("PLDefaultsMaterialResourceTintColor"));
}

void PLPreferencesWindowController::onChangeCostTintColor()
{
    writeTint(m_tintColorCost, QStringLiteral("PLDefaultsCostResourceTintColor"));
}

void PLPreferencesWindowController::onShowSchedulingMessagesClicked()
{
    if (!m_updating)
        writePreference(m_cbShowSchedulingMessages->isChecked(), QStringLiteral("PLShowSchedulingMessages"));
}

void PLPreferencesWindowController::onKeepRecoveryCopiesClicked()
{
    // Uses the document controller's own constant, as showWindow does when reading, so the key is
    // spelled in one place.
    if (!m_updating)
        writePreference(m_cbKeepRecoveryCopies->isChecked(), PLDocumentController::KeepRecoveryCopiesKey);
}
