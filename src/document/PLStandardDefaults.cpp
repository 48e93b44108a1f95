/*
 * Builds the table of default settings and converts the resource tints between colour values and
 * the archived bytes kept in the user defaults. The table archives the provisional tints, and a
 * PLResourceTintColors object later reads the stored bytes back, checking each result. "No tint"
 * travels as the clear colour: it is archived as such on the way out and turned back into nothing
 * on the way in. A tint object keeps its provisional colours until refreshFromUserDefaults
 * replaces them.
 */
#include "document/PLStandardDefaults.h"

#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLError.h"
#include "platform/PLUserDefaults.h"

#include <QStringList>

namespace {

// The table in standardDefaults spells these three keys out again as literals. Both places must
// agree, or refreshFromUserDefaults would read a key that has no registered default.
const QString workTintKey = QStringLiteral("PLDefaultsWorkResourceTintColor");
const QString materialTintKey = QStringLiteral("PLDefaultsMaterialResourceTintColor");
const QString costTintKey = QStringLiteral("PLDefaultsCostResourceTintColor");

// The key points to a string literal, which lives as long as the program, so an entry owns only
// its value.
struct DefaultEntry
{
    const char* key;
    QVariant value;
};

// Fixes the stored type as qint64; a plain literal such as 250 would make the variant an int.
QVariant integerDefault(qint64 value)
{
    return QVariant::fromValue<qint64>(value);
}

// All four channels must be 0: transparent black counts as clear, while a transparent red (255, 0,
// 0 with alpha 0) does not and is kept as a tint.
bool isClearColor(const PLArchivedColor& color)
{
    const QColor drawn = color.toColor();
    return drawn.isValid() && drawn.alpha() == 0 && drawn.red() == 0 && drawn.green() == 0 && drawn.blue() == 0;
}

} // namespace

QVariantMap standardDefaults()
{
    const QVariant yes(true);
    const QVariant no(false);
    // A newly built object still has the provisional tints, so the table does not depend on what
    // the user defaults hold at the moment.
    const PLResourceTintColors provisional;
    // The order of registration; a later key never overrides an earlier one, but the order is kept readable.
    const DefaultEntry entries[] = {
        { "PLNewProjectTemplate", QStringLiteral("PLTemplateStandardAutomatical") },
        { "PLShouldShowTemplateChooser", yes },
        { "PLShowSchedulingMessages", yes },
        { "PLKeepRecoveryCopies", yes },
        { "PLDefaultsCheckForNews", yes },
        { "PLNewsFeedURL", QString() },
        { "PLFeedbackAddress", QStringLiteral("feedback@plenko.org") },
        { "PLDefaultsUseAutosave", yes },
        { "PLDefaultsDefaultZoomLevel", integerDefault(4) },
        { "PLDefaultsUpdateType", integerDefault(1) },
        { "PLDefaultsShowAdvancedCalendarPropsView", no },
        { "PLDefaultsShowAdvancedStyleEditView", no },
        { "PLDefaultsTheme", QStringLiteral("PLThemeLight") },
        { "PLNavigationContainerVisible", no },
        { "PLInspectorContainerVisible", yes },
        { "PLLibraryContainerVisible", yes },
        { "PLNavigationContainerWidth", integerDefault(250) },
        { "PLInspectorContainerWidth", integerDefault(250) },
        { "PLInspectorContainerHeight", integerDefault(300) },
        { "PLCurrentSelectedNavigationView", integerDefault(0) },
        { "PLCurrentSelectedLibrary", integerDefault(1) },
        { "PLLibraryStyleListCurrentFilterIndex", integerDefault(0) },
        { "PLLibraryStyleListTaskGroupExpanded", yes },
        { "PLLibraryStyleListResourceGroupExpanded", yes },
        { "PLLibraryStyleListAssignmentGroupExpanded", yes },
        { "PLLibraryStyleListCustomGroupExpanded", yes },
        { "PLLibraryColumnListCurrentFilterIndex", integerDefault(0) },
        { "PLLibraryColumnListTaskGroupExpanded", yes },
        { "PLLibraryColumnListResourceGroupExpanded", yes },
        { "PLLibraryColumnListAssignmentGroupExpanded", yes },
        { "PLLibraryResourceListCurrentFilterIndex", integerDefault(0) },
        { "PLLibraryResourceListWorkGroupExpanded", yes },
        { "PLLibraryResourceListMaterialGroupExpanded", yes },
        { "PLLibraryResourceListCostGroupExpanded", yes },
        { "PLProjectInfoExpanded", yes },
        { "PLDocumentInfoExpanded", yes },
        { "PLTaskGeneralExpanded", yes },
        { "PLTaskExtrasExpanded", no },
        { "PLTaskAppearanceExpanded", yes },
        { "PLTaskResourcesExpanded", yes },
        { "PLTaskPredecessorsExpanded", yes },
        { "PLTaskSuccessorsExpanded", no },
        { "PLTaskNotesExpanded", yes },
        { "PLTaskCustomFieldsExpanded", yes },
        { "PLResourceGeneralExpanded", yes },
        { "PLResourceExtrasExpanded", no },
        { "PLResourceAppearanceExpanded", yes },
        { "PLResourceNotesExpanded", yes },
        { "PLResourceCustomFieldsExpanded", yes },
        { "PLAssignmentGeneralExpanded", yes },
        { "PLAssignmentAppearanceExpanded", yes },
        { "PLAssignmentNotesExpanded", yes },
        { "PLAssignmentCustomFieldsExpanded", yes },
        { "PLFormatGeneralExpanded", yes },
        { "PLFormatHeaderSettingsExpanded", no },
        { "PLFormatGraphAreaSettingsExpanded", no },
        { "PLFormatEntryStyleExpanded", yes },
        { "PLFormatCellSettingsExpanded", yes },
        { "PLFormatBarSettingsExpanded", yes },
        { "PLFormatBoxSettingsExpanded", yes },
        { "PLProjectErrorsExpanded", yes },
        { "PLProjectWarningsExpanded", yes },
        { "PLPrintInspectorContainerWidth", integerDefault(250) },
        { "PLPrintingPrinterAndPageSizeExpanded", yes },
        { "PLPrintingMarginsExpanded", yes },
        { "PLPrintingOptionsExpanded", yes },
        { "PLPrintingFormatExpanded", yes },
        { "PLPrintingLayoutExpanded", yes },
        { "PLCheckSpellingWhileTyping", yes },
        { "PLCheckGrammarWithSpelling", no },
        // There is no system setting for automatic correction here: it starts off.
        { "PLCorrectSpellingAutomatically", no },
        { "PLDefaultsWorkResourceTintColor", dataForColor(provisional.colorAt(0)) },
        { "PLDefaultsMaterialResourceTintColor", dataForColor(provisional.colorAt(1)) },
        { "PLDefaultsCostResourceTintColor", dataForColor(provisional.colorAt(2)) },
        { "PLLanguage", QString(QLatin1String("")) },
    };
    QVariantMap defaults;
    // The map sorts by key, so the table's order does not reach the caller. insert replaces the
    // value of a key that is already there, so a key belongs in the table only once.
    for (const DefaultEntry& entry : entries)
        defaults.insert(QLatin1String(entry.key), entry.value);
    return defaults;
}

// A missing colour still produces data. The provisional work tint is none, so it is archived as
// the clear colour, and colorForData answers nothing for it again.
QByteArray dataForColor(const std::optional<PLArchivedColor>& color)
{
    return PLArchiveWriter::archivedData(QVariant::fromValue(color.value_or(PLResourceTintColors::clearColor())));
}

// Empty data, a failed read and a refused colour all end as nothing, so the caller cannot tell
// them apart and simply has no tint.
std::optional<PLArchivedColor> colorForData(const QByteArray& data)
{
    if (data.isEmpty())
        return std::nullopt;
    // Names the one class the reader is told to accept; checkTintColor still tests the type of
    // what comes back.
    const QStringList allowed { QStringLiteral("NSColor") };
    PLError error;
    const QVariant value = PLArchiveReader::unarchivedObject(data, &error, &allowed);
    if (!error.isNull())
        return std::nullopt;
    return checkTintColor(value);
}

std::optional<PLArchivedColor> checkTintColor(const QVariant& value)
{
    // canConvert alone would also accept a type with a registered conversion to PLArchivedColor.
    // Comparing the meta types demands the exact type, so value() below never converts anything.
    if (!value.canConvert<PLArchivedColor>() || value.metaType() != QMetaType::fromType<PLArchivedColor>())
        return std::nullopt;
    const PLArchivedColor color = value.value<PLArchivedColor>();
    // A colour that has no valid QColor form is refused just like the clear one, so a tint that
    // passes can be drawn.
    if (!color.toColor().isValid() || isClearColor(color))
        return std::nullopt;
    return color;
}

// standardDefaults archives these same colours, so a change here also changes the registered
// defaults.
PLResourceTintColors::PLResourceTintColors()
    : m_colors { std::nullopt, systemBrownColor(), systemGreenColor() }
{ }

// Overwrites all three slots: a key without a usable colour empties its slot rather than leaving
// the earlier brown or green in place.
void PLResourceTintColors::refreshFromUserDefaults()
{
    const PLUserDefaults& defaults = PLUserDefaults::standardUserDefaults();
    m_colors[0] = colorForData(defaults.dataForKey(workTintKey));
    m_colors[1] = colorForData(defaults.dataForKey(materialTintKey));
    m_colors[2] = colorForData(defaults.dataForKey(costTintKey));
}

std::optional<PLArchivedColor> PLResourceTintColors::tintColorForResourceType(int64_t resourceType) const
{
    // Type numbers and slots are ordered differently: type 0 (material) reads slot 1 and type 1
    // (work) reads slot 0, while cost is 2 in both. Indexing m_colors by the type would swap work
    // and material.
    switch (resourceType) {
    case 0:
        return m_colors[1];
    case 1:
        return m_colors[0];
    case 2:
        return m_colors[2];
    default:
        return std::nullopt;
    }
}

PLArchivedColor PLResourceTintColors::systemBrownColor()
{
    // Components are fractions of 255, so 162 becomes about 0.635.
    return PLArchivedColor::rgb(162.0 / 255.0, 132.0 / 255.0, 94.0 / 255.0);
}

PLArchivedColor PLResourceTintColors::systemGreenColor()
{
    return PLArchivedColor::rgb(52.0 / 255.0, 199.0 / 255.0, 89.0 / 255.0);
}

// White 0 with alpha 0 is transparent black, which is what isClearColor looks for. The two must
// stay in step, or a stored "no tint" would come back as a real colour.
PLArchivedColor PLResourceTintColors::clearColor()
{
    return PLArchivedColor::white(0.0, 0.0);
}
