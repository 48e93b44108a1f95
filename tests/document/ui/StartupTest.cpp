/*
 * Checks the state start-up leaves behind: registered defaults, resource tints, interface font,
 * folders and process-wide values, and also how thumbnails are scaled. The tests built on the
 * controller fixture read what its set-up has already done, while the tint test registers the
 * defaults itself before it reads them. The standard user defaults are one object shared by these
 * tests, so a value stored in one test has to be removed before it ends.
 */
#include "DocumentControllerTestSupport.h"
#include "document/PLProcessValues.h"
#include "document/PLStandardDefaults.h"
#include "foundation/PLApplicationPaths.h"
#include "model/project/PLApplicationValues.h"
#include "platform/PLArchiveWriter.h"

#include <QFileInfo>
#include <QFontDatabase>

namespace {

TEST_F(DocumentControllerTest, StartUpRegistersTheDefaultsOfTheTableWithoutWritingThem)
{
    const PLUserDefaults& defaults = PLUserDefaults::standardUserDefaults();
    const QVariantMap registered = defaults.registeredDefaults();
    struct Case
    {
        const char* key;
        // Holds the expected type as well as the value: whole numbers are spelled qint64 because a
        // plain literal would make an int variant and fail the type check.
        QVariant value;
    };
    const Case cases[] = {
        { "PLNewProjectTemplate", QStringLiteral("PLTemplateStandardAutomatical") },
        { "PLShouldShowTemplateChooser", true },
        { "PLShowSchedulingMessages", true },
        { "PLDefaultsCheckForNews", true },
        { "PLDefaultsUseAutosave", true },
        { "PLDefaultsDefaultZoomLevel", qint64(4) },
        { "PLDefaultsUpdateType", qint64(1) },
        { "PLDefaultsShowAdvancedCalendarPropsView", false },
        { "PLDefaultsTheme", QStringLiteral("PLThemeLight") },
        { "PLNavigationContainerVisible", false },
        { "PLInspectorContainerVisible", true },
        { "PLNavigationContainerWidth", qint64(250) },
        { "PLInspectorContainerHeight", qint64(300) },
        { "PLCurrentSelectedLibrary", qint64(1) },
        { "PLTaskExtrasExpanded", false },
        { "PLTaskSuccessorsExpanded", false },
        { "PLFormatHeaderSettingsExpanded", false },
        { "PLPrintInspectorContainerWidth", qint64(250) },
        { "PLCheckSpellingWhileTyping", true },
        { "PLCheckGrammarWithSpelling", false },
        { "PLCorrectSpellingAutomatically", false },
        { "PLLanguage", QString() },
    };
    for (const Case& c : cases) {
        const QString key = QLatin1String(c.key);
        // Stops the test at the first missing key, since value() would otherwise hand back an
        // invalid variant to compare.
        ASSERT_TRUE(registered.contains(key)) << c.key;
        EXPECT_EQ(registered.value(key).toString(), c.value.toString()) << c.key;
        // The text comparison alone would accept a bool true for the string "true", or an int 4
        // for a qint64 4.
        EXPECT_EQ(registered.value(key).typeId(), c.value.typeId()) << c.key;
    }
    // Registration answers but stores nothing.
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("PLNewProjectTemplate")).isNull());
}

TEST(StandardDefaults, TintColoursComeFromTheDefaultsAndTheClearColourOrBadDataGiveNone)
{
    // This test runs without the controller fixture, so the table has to be registered before the
    // tints are read.
    PLUserDefaults::standardUserDefaults().registerDefaults(standardDefaults());
    PLResourceTintColors tints;
    tints.refreshFromUserDefaults();
    // The first launch: no work tint, brown material and green cost.
    EXPECT_FALSE(tints.tintColorForResourceType(1).has_value());
    EXPECT_EQ(tints.tintColorForResourceType(0), PLResourceTintColors::systemBrownColor());
    EXPECT_EQ(tints.tintColorForResourceType(2), PLResourceTintColors::systemGreenColor());
    // Types outside 0 to 2 have no tint, on either side of the range.
    for (const int64_t type : { int64_t(3), int64_t(-1), int64_t(100) })
        EXPECT_FALSE(tints.tintColorForResourceType(type).has_value()) << type;

    EXPECT_FALSE(colorForData(dataForColor(PLResourceTintColors::clearColor())).has_value());
    EXPECT_FALSE(colorForData(dataForColor(std::nullopt)).has_value());
    EXPECT_FALSE(colorForData(QByteArray("not an archive")).has_value());
    // Unlike the bytes above, this is a well-formed archive; it is refused because it holds a
    // string and no colour.
    EXPECT_FALSE(colorForData(PLArchiveWriter::archivedData(QStringLiteral("a string"))).has_value());
    EXPECT_FALSE(colorForData({}).has_value());
    // An opaque colour survives the round trip, so the empty results above come from their input
    // and not from a conversion that always fails.
    const PLArchivedColor red = PLArchivedColor::rgb(1, 0, 0);
    EXPECT_EQ(colorForData(dataForColor(red)), red);

    // A user's clear tint gives no tint, not a transparent one.
    const QString key = QStringLiteral("PLDefaultsCostResourceTintColor");
    // A stored value takes precedence over the registered one, so the green cost tint seen above
    // gives way to none.
    PLUserDefaults::standardUserDefaults().setObject(dataForColor(PLResourceTintColors::clearColor()), key);
    tints.refreshFromUserDefaults();
    EXPECT_FALSE(tints.tintColorForResourceType(2).has_value());
    // Brings the registered green back for later tests; the check before it is an EXPECT, so this
    // line runs even when that check fails.
    PLUserDefaults::standardUserDefaults().removeObjectForKey(key);
}

TEST_F(DocumentControllerTest, StartUpChoosesAnInstalledFamilyAndMakesTheFoldersAndValues)
{
    EXPECT_TRUE(QFontDatabase::families().contains(interfaceFontFamily())) << interfaceFontFamily().toStdString();
    EXPECT_TRUE(QFileInfo(controller->applicationSupportFolder()).isDir());
    EXPECT_TRUE(QFileInfo(controller->userTemplatesFolder()).isDir());
    EXPECT_EQ(QFileInfo(controller->userTemplatesFolder()).fileName(), QStringLiteral("UserTemplates"));
    EXPECT_EQ(QFileInfo(controller->applicationSupportFolder()).fileName(), QStringLiteral("Plenko6"));
    EXPECT_EQ(userTemplatesFolderPath(), controller->userTemplatesFolder());
    // The process runs in UTC, in step with the shared calendar's time zone checked below.
    EXPECT_EQ(qgetenv("TZ"), QByteArray("UTC"));

    const auto values = processValues();
    EXPECT_FALSE(values->disclosureRightImage.isNull());
    EXPECT_FALSE(values->disclosureDownWhiteImage.isNull());
    EXPECT_EQ(values->sharedGregorianCalendar.timeZone, QTimeZone::utc());
    EXPECT_TRUE(values->newTasksLabelFormat.endsWith(QStringLiteral(": %1")));
    // The white chevron draws white where the plain one draws black.
    bool sawWhite = false;
    // Looks for one nearly opaque, bright pixel; the thresholds of 200 pass over faint edge
    // pixels, and an empty image fails because nothing is found.
    for (int y = 0; y < values->disclosureRightWhiteImage.height(); ++y) {
        for (int x = 0; x < values->disclosureRightWhiteImage.width(); ++x) {
            const QColor pixel = values->disclosureRightWhiteImage.pixelColor(x, y);
            sawWhite = sawWhite || (pixel.alpha() > 200 && pixel.red() > 200);
        }
    }
    EXPECT_TRUE(sawWhite);
}

TEST(DocumentController, ThumbnailsFillTheWidthFromTheTopAndSqueezeTallPictures)
{
    // Scaled to the width of 680, the picture is halved to 680 by 340 and leaves rows 340 to 519
    // white. Rows 338 and 342 sit on either side of that edge, with a little room for smoothing.
    QImage wide(1360, 680, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    const QImage fromWide = PLDocumentController::makeThumbnail(wide);
    ASSERT_EQ(fromWide.size(), QSize(680, 520));
    EXPECT_EQ(fromWide.pixelColor(340, 10), QColor(Qt::red));
    EXPECT_EQ(fromWide.pixelColor(340, 338), QColor(Qt::red));
    EXPECT_EQ(fromWide.pixelColor(340, 342), QColor(Qt::white));

    // At full width this picture would be 1360 high, well over the 520 available; blue in the
    // bottom right corner shows that no white margin is left there.
    QImage tall(100, 200, QImage::Format_ARGB32);
    tall.fill(Qt::blue);
    const QImage fromTall = PLDocumentController::makeThumbnail(tall);
    EXPECT_EQ(fromTall.pixelColor(679, 519), QColor(Qt::blue));
}

} // namespace
