/*
 * Checks how the header-level data of an MPP file reaches a PLProject: its version, properties,
 * WBS mask, document summary and reasons for refusal. A test describes a file as property lists
 * for MppFixtureWriter, turns it into bytes or an in-memory storage, loads it into a PLProject and
 * compares the getters. Where an unchanged value could hide a mistake, the project is first given
 * a value that the load has to replace or keep. Key and value pairs go into either the version's
 * storage Props or the root Props, and several tests depend on which of the two is read first or
 * wins.
 */
#include "MppTestSupport.h"
#include "model/entries/PLWBSMask.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLMPPParser.h"
#include "mpp/PLMppVersionReader.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <thread>

using namespace MppFixture;

namespace {

// Keys and storages of the published layouts, written out here rather than taken from the reader.
constexpr uint32_t StartKey = 0x2400002;
constexpr uint32_t TitleKey = 0x2400008;
// Bit 0 of the value decides: the tests below expect 1 and 3 to be refused, while 2 loads
// normally.
constexpr uint32_t PasswordKey = 0x35400000;

QString reasonOf(const PLError& error)
{
    return error.userInfo().value(PLLocalizedFailureReasonErrorKey).toString();
}

// Result of one load, so that a test can check success and still look at the error afterwards.
struct Loaded
{
    bool ok = false;
    PLError error;
};

// Serialises the writer and loads the bytes in one go. The project belongs to the caller, who can
// set values in it beforehand and see what the load did to them.
Loaded load(PLProject& project, const MppFixtureWriter& writer)
{
    Loaded loaded;
    loaded.ok = loadMPPFile(project, writer.write(), &loaded.error);
    return loaded;
}

// Holds after a successful load and after a refused one, provided the project had its default
// flags before. A project whose flags were changed first gets those values back instead, so it
// can't be checked with this helper.
void expectIdleFlags(const PLProject& project)
{
    EXPECT_FALSE(project.inFileLoad());
    EXPECT_TRUE(project.registerUndo());
    EXPECT_TRUE(project.notify());
    EXPECT_FALSE(project.isMultipleTasks());
    EXPECT_FALSE(project.isMultipleLinks());
    EXPECT_FALSE(project.isMultipleResources());
    EXPECT_FALSE(project.isMultipleAssignments());
}

struct VersionCase
{
    Version version;
    // Written into the file as its user type and expected back unchanged as the application name.
    QByteArray userType;
    const char* format;
};

// The format depends on the file's version, not on the exact user type: 14.0 and 16.0 both give
// MSProject.MPP14.
TEST(MppImport, EachVersionChoosesItsReader)
{
    const QList<VersionCase> cases = {
        { Version::Mpp8, "Microsoft Project 8.0", "MSProject.MPP8" },
        { Version::Mpp9, "Microsoft Project 9.0", "MSProject.MPP9" },
        { Version::Mpp12, "Microsoft Project 12.0", "MSProject.MPP12" },
        { Version::Mpp14, "Microsoft.Project 14.0", "MSProject.MPP14" },
        { Version::Mpp14, "Microsoft.Project 16.0", "MSProject.MPP14" },
    };
    for (const VersionCase& c : cases) {
        // Each storage Props carries its own title, so the reader that ran shows in the project.
        const QString title = QStringLiteral("Plan of ") + QLatin1String(c.format);
        // The properties go into the version's storage and the root list stays empty, so a
        // matching title can only come from the storage that this version's reader opened.
        const MppFixtureWriter writer = MppFixtureWriter::projectFile(
            c.version, { { TitleKey, utf16(title) }, { 0x240001D, u32(450) } }, {}, c.userType);
        PLProject project;
        PLMPPParser parser(project);
        EXPECT_TRUE(parser.parseData(writer.write())) << c.format << ": " << qPrintable(parser.lastError());
        EXPECT_EQ(parser.fileFormat(), QLatin1String(c.format));
        EXPECT_EQ(parser.applicationName(), QString::fromLatin1(c.userType));
        EXPECT_EQ(parser.applicationID(), QStringLiteral("MSProject.Project.9"));
        EXPECT_EQ(project.title(), title);
        EXPECT_EQ(project.minutesPerDay(), 450);
        expectIdleFlags(project);
    }
}

// Calls the property step directly for three versions with the same items, so the key table has to
// give the same project for all of them.
TEST(MppImport, EveryPropertyOfTheKeyTable)
{
    QList<PropsItem> items = {
        { StartKey, timeStamp(8271, 4800) },
        { 0x2400003, timeStamp(8277, 10200) },
        { TitleKey, utf16(QStringLiteral("Bridge")) },
        { 0x240000E, utf16(QStringLiteral("Night Shift")) },
        { 0x2400010, utf16(QStringLiteral("\u20AC")) },
        { 0x2400014, u32(2880) },
        { 0x2400015, u16(7) },
        { 0x2400016, u16(3) },
        { 0x2400017, u16(1) },
        { 0x240001A, u16(1) },
        { 0x240001D, u32(420) },
        { 0x240001E, u32(2100) },
        { 0x240001F, f64(600.0) },
        { 0x2400020, f64(900.0) },
        { 0x2400025, u16(3) },
        { 0x2400031, u16(2) },
        { 0x2400032, u16(1) },
        { 0x2400045, timeStamp(8273, 0xFFFF) },
        { 0x2400047, u16(2) },
        { 0x24013C8, u16(1) },
    };
    // Writes baselines 0, 5 and 10 only, under keys 0x2401395, 0x240139A and 0x240139F, with days
    // 8000, 8005 and 8010. The gaps show that the key's distance from the first one selects the
    // baseline.
    for (uint16_t i = 0; i <= 10; i += 5)
        items.append({ uint32_t(0x2401395 + i), timeStamp(uint16_t(8000 + i), 0) });
    // The property step alone: the finishing recalculation would move the finish date.
    for (const Version version : { Version::Mpp9, Version::Mpp12, Version::Mpp14 }) {
        PLProject project;
        // Taken before the step runs, because baseline 1 has no key in the file and must come out
        // as it was.
        const PLDateTime untouchedBaseline = project.baselineSaveDate(1);
        const PLMppMemoryStorage file = memoryStorage(MppFixtureWriter::projectFile(version, items));
        // The reader is called without loadMPPFile around it, so the test puts the project into
        // the file-load state itself.
        project.setInFileLoad(true);
        // The calendar layout has to match the version the file was written with.
        if (version == Version::Mpp9)
            PLMppVersionReader(project, file, PLMppCalendarLayout::Mpp9).processPropertyData();
        else if (version == Version::Mpp12)
            PLMppVersionReader(project, file, PLMppCalendarLayout::Mpp12).processPropertyData();
        else
            PLMppVersionReader(project, file, PLMppCalendarLayout::Mpp14).processPropertyData();
        // A stored day becomes model minutes by taking 1440 per day and subtracting 8416800, which
        // is 5845 days. Day 8271 is therefore 2426 days after the model's zero, or 3493440
        // minutes.
        const PLDateTime day8271 = 8271 * 1440 - 8416800;
        // Stored times count tenths of a minute: 4800 is 480 minutes, or 08:00, and the finish's
        // 10200 is 1020 minutes, or 17:00.
        EXPECT_EQ(project.startDate(), day8271 + 480);
        EXPECT_EQ(project.finishDate(), day8271 + 6 * 1440 + 1020);
        EXPECT_EQ(project.title(), QStringLiteral("Bridge"));
        // The title also becomes the name of the project's summary task.
        EXPECT_EQ(project.projectTask()->name(), QStringLiteral("Bridge"));
        EXPECT_EQ(project.currencySymbol(), QStringLiteral("\u20AC"));
        EXPECT_EQ(project.criticalSlackLimit(), 2880);
        EXPECT_EQ(project.durationFormat(), PLDurationFormat::Days);
        EXPECT_EQ(project.workFormat(), 3);
        EXPECT_EQ(project.newTasksStartDate(), 1);
        EXPECT_TRUE(project.splitInProgressTasks());
        EXPECT_EQ(project.minutesPerDay(), 420);
        EXPECT_EQ(project.minutesPerWeek(), 2100);
        // Stored rates are 60 times the model's: 600 reads as 10 and 900 as 15.
        EXPECT_EQ(project.defaultStandardRate(), 10.0);
        EXPECT_EQ(project.defaultOvertimeRate(), 15.0);
        EXPECT_EQ(project.weekStartDay(), 3u);
        EXPECT_EQ(project.newTaskType(), PLTaskType::FixedWork);
        EXPECT_TRUE(project.newTaskEffortDriven());
        // The status date is stored with time 0xFFFF, which must read as midnight of day 8273 and
        // not as 6553 minutes into it.
        EXPECT_EQ(project.statusDate(), day8271 + 2 * 1440);
        EXPECT_EQ(project.defaultFixedCostAccrual(), PLCostAccrual::End);
        EXPECT_EQ(project.newTaskMode(), PLTaskMode::Manual);
        EXPECT_EQ(project.baselineSaveDate(0), 8000 * 1440 - 8416800);
        EXPECT_EQ(project.baselineSaveDate(5), 8005 * 1440 - 8416800);
        EXPECT_EQ(project.baselineSaveDate(10), 8010 * 1440 - 8416800);
        EXPECT_EQ(project.baselineSaveDate(1), untouchedBaseline);
    }
}

// The project's default fixed-cost accrual is coded as the tasks' and resources' accruals are, not as the
// model numbers its accruals; a code the files do not use keeps the project's default.
TEST(MppImport, DefaultFixedCostAccrualIsCodedAsTheTasksAccruals)
{
    // Codes 0 and 4 lie just outside the used range of 1 to 3. Their expected value is taken from
    // a fresh project, so the rows hold whatever the model's default is.
    const struct
    {
        uint16_t stored;
        PLCostAccrual accrual;
    } cases[] = {
        { 1, PLCostAccrual::Start },
        { 2, PLCostAccrual::End },
        { 3, PLCostAccrual::Prorated },
        { 0, PLProject().defaultFixedCostAccrual() },
        { 4, PLProject().defaultFixedCostAccrual() },
    };
    for (const Version version : { Version::Mpp8, Version::Mpp9, Version::Mpp12, Version::Mpp14 }) {
        for (const auto& c : cases) {
            // The expectations don't print the case, so the trace names the version and the stored
            // code when one fails.
            SCOPED_TRACE(std::to_string(int(version)) + ", stored " + std::to_string(c.stored));
            PLProject project;
            ASSERT_TRUE(load(project, MppFixtureWriter::projectFile(version, { { 0x2400047, u16(c.stored) } })).ok);
            EXPECT_EQ(project.defaultFixedCostAccrual(), c.accrual);
        }
    }
}

// Two orders of precedence: a start date in the root Props beats the one in the storage, and a
// title in the storage beats the one in the summary stream.
TEST(MppImport, RootPropertiesReplaceTheStoragesAndTheSummaryTitle)
{
    const QList<PropsItem> storage
        = { { StartKey, timeStamp(8271, 0) }, { TitleKey, utf16(QStringLiteral("Storage")) } };
    // The root has no title, so the storage's title is left to compete with the summary's. The
    // password value has bit 0 clear, which lets the file load.
    const QList<PropsItem> root = { { StartKey, timeStamp(8300, 0) }, { PasswordKey, u8(0x02) } };
    MppFixtureWriter writer = MppFixtureWriter::projectFile(Version::Mpp12, storage, root);
    writer.addStream("/\x05SummaryInformation", propertySet({ Property::text(2, "Summary title") }));
    PLProject project;
    ASSERT_TRUE(load(project, writer).ok);
    EXPECT_EQ(project.startDate(), 8300 * 1440 - 8416800);
    EXPECT_EQ(project.title(), QStringLiteral("Storage"));
}

struct ModeCase
{
    uint16_t stored;
    PLTaskMode mode;
};

// Only the stored value 1 means manual; 0 and the unlisted 2 both give automatic.
TEST(MppImport, NewTaskMode)
{
    for (const ModeCase c : { ModeCase { 1, PLTaskMode::Manual }, ModeCase { 0, PLTaskMode::Automatic },
             ModeCase { 2, PLTaskMode::Automatic } }) {
        PLProject project;
        // Starting from manual makes the rows that expect automatic prove that the stored value
        // was applied and not skipped.
        project.setNewTaskMode(PLTaskMode::Manual);
        ASSERT_TRUE(load(project, MppFixtureWriter::projectFile(Version::Mpp14, { { 0x24013C8, u16(c.stored) } })).ok);
        EXPECT_EQ(project.newTaskMode(), c.mode) << c.stored;
    }
}

// One level record of 12 bytes: type, length and separator in 2 bytes each, then six zero bytes.
QByteArray wbsLevel(uint16_t type, uint16_t length, char16_t separator)
{
    return u16(type) + u16(length) + u16(separator) + QByteArray(6, '\0');
}

// A definition is a 4-byte level count, 12 bytes per level, a flag byte, three filler bytes and
// the prefix. With two levels the flags sit at byte 28 and the prefix starts at byte 32.
TEST(MppImport, WbsDefinitionBuildsTheMask)
{
    struct Case
    {
        QByteArray definition;
        // Separators are expected as the model's numbers: '.' is 1, '-' is 2, '+' is 3 and '/' is
        // 4. The unlisted '#' also gives 1, and a zero character gives 0.
        QList<std::tuple<int32_t, int32_t, int32_t>> levels; // type, length, separator
        // Bit 0 of the flag byte. Flags 0x05 turn on both settings, 0x04 only the uniqueness check
        // and 0x01 only the code generation.
        bool generate;
        bool verify;
        QString prefix;
    };
    const QList<Case> cases = {
        { u32(2) + wbsLevel(0, 0, u'.') + wbsLevel(1, 2, u'-') + u8(0x05) + QByteArray(3, '\0')
                + utf16(QStringLiteral("PRJ-"), false),
            { { 0, 0, 1 }, { 1, 2, 2 } }, true, true, QStringLiteral("PRJ-") },
        { u32(3) + wbsLevel(2, 10, u'+') + wbsLevel(3, 1, u'/') + wbsLevel(0, 0, u'#') + u8(0x04) + QByteArray(3, '\0'),
            { { 2, 10, 3 }, { 3, 1, 4 }, { 0, 0, 1 } }, false, true, QString() },
        { u32(1) + wbsLevel(0, 3, 0) + u8(0x01), { { 0, 3, 0 } }, true, false, QString() },
        { u32(0) + u8(0x01) + QByteArray(3, '\0') + utf16(QStringLiteral("X")), {}, true, false, QStringLiteral("X") },
        // Files hold a 4-byte value with no levels: no flags, no prefix.
        { u32(0), {}, false, false, QString() },
        // More levels announced than held: the levels that are there.
        { u32(1000) + wbsLevel(1, 1, u'.'), { { 1, 1, 1 } }, false, false, QString() },
    };
    for (const Case& c : cases) {
        PLProject project;
        // The mask starts with a flag, a prefix and an item of its own, so each case also shows
        // that the file's definition replaces the old mask, even when it announces no levels.
        project.wbsMask()->setGenerateCodes(true);
        project.wbsMask()->setPrefix(QStringLiteral("old"));
        project.wbsMask()->setItems({ std::make_shared<PLWBSMaskItem>(project.wbsMask().get()) });
        ASSERT_TRUE(load(project, MppFixtureWriter::projectFile(Version::Mpp9, { { 0x240138B, c.definition } })).ok);
        const auto& items = project.wbsMask()->items();
        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same counter.
        ASSERT_EQ(items.size(), c.levels.size()) << c.definition.toHex().constData();
        for (qsizetype i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->type(), std::get<0>(c.levels[i]));
            EXPECT_EQ(items[i]->length(), std::get<1>(c.levels[i]));
            EXPECT_EQ(items[i]->separator(), std::get<2>(c.levels[i]));
        }
        EXPECT_EQ(project.wbsMask()->generateCodes(), c.generate) << c.definition.toHex().constData();
        EXPECT_EQ(project.wbsMask()->verifyUniqueCodes(), c.verify);
        EXPECT_EQ(project.wbsMask()->prefix(), c.prefix);
    }
}

struct FailureCase
{
    const char* what;
    QByteArray file;
    QString reason;
};

// A complete file whose CompObj stream is swapped for the given bytes, so that nothing else can be
// the reason for a refusal.
QByteArray withCompObj(Version version, const QByteArray& compObj)
{
    MppFixtureWriter writer = MppFixtureWriter::projectFile(version, {});
    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, the C of CompObj would become part of the escape.
    writer.setStream("/\x01"
                     "CompObj",
        compObj);
    return writer.write();
}

// A complete file with one stream taken out, which ties the refusal to that stream.
QByteArray without(Version version, const QByteArray& path, const QList<PropsItem>& storage = {})
{
    MppFixtureWriter writer = MppFixtureWriter::projectFile(version, storage);
    writer.removeStream(path);
    return writer.write();
}

// Every refusal carries the same domain and code, so only the reason text tells one from another.
TEST(MppImport, RefusedFilesGiveTheirReasonAndRestoreTheProject)
{
    const QString unknown = QStringLiteral("Can't open file: Unknown Format");
    QByteArray longLength = compObj("Microsoft Project 9.0", "MSProject.MPP9", "x");
    // Overwrites the string length at byte 28 of the stream with 5000, far more than the stream
    // holds. The reader must give up on the name and report an unknown format.
    longLength.replace(28, 4, u32(5000));
    // The expected paths are those the reader reports, which can differ from the removed stream's
    // path: taking out "/Props14" gives "//Props14". In the sub-projects row the count is the
    // third 32-bit number, at byte 8; its 13 is one more than the highest accepted count.
    const QList<FailureCase> cases = {
        { "no compound document", "plain text, not a project", QStringLiteral("Invalid ms-ole-file.") },
        { "empty file", QByteArray(), QStringLiteral("Invalid ms-ole-file.") },
        { "a cut compound document", MppFixtureWriter::projectFile(Version::Mpp9, {}).write().left(700),
            QStringLiteral("Invalid ms-ole-file.") },
        { "no CompObj",
            without(Version::Mpp9,
                "/\x01"
                "CompObj"),
            QStringLiteral("Error opening \"/1CompObj\"") },
        { "MPP 4 format", withCompObj(Version::Mpp9, compObj("Microsoft Project", "MSProject.MPP4", "p")), unknown },
        { "MPP 4 user type", withCompObj(Version::Mpp9, compObj("Microsoft Project 4.0", "MSProject.MPP9", "p")),
            unknown },
        { "unknown format", withCompObj(Version::Mpp9, compObj("Microsoft Project", "MSProject.MPP99", "p")), unknown },
        { "CompObj lengths past the stream", withCompObj(Version::Mpp9, longLength), unknown },
        { "CompObj cut short", withCompObj(Version::Mpp9, QByteArray(30, '\0')), unknown },
        { "no storage Props", without(Version::Mpp12, "/   112/Props"),
            QStringLiteral("Error opening \"/   112/Props\"") },
        { "no root Props", without(Version::Mpp14, "/Props14"), QStringLiteral("Error opening \"//Props14\"") },
        { "no MPP 8 Props", without(Version::Mpp8, "/   1/Props"), QStringLiteral("Error opening \"/  1/Props   0\"") },
        { "password", MppFixtureWriter::projectFile(Version::Mpp9, {}, { { PasswordKey, u8(0x03) } }).write(),
            QStringLiteral("File is password protected!") },
        { "sub-projects",
            MppFixtureWriter::projectFile(Version::Mpp14, { { 0x24000A2, u32(16) + u32(1) + u32(13) + u32(0) } })
                .write(),
            PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLParserExternalTasksError")) },
    };
    for (const FailureCase& c : cases) {
        PLProject project;
        // The cases hold finished bytes, some of which no writer could produce, so the load()
        // helper doesn't fit here.
        const Loaded loaded = [&] {
            Loaded result;
            result.ok = loadMPPFile(project, c.file, &result.error);
            return result;
        }();
        EXPECT_FALSE(loaded.ok) << c.what;
        EXPECT_EQ(loaded.error.domain(), PlenkoErrorDomain) << c.what;
        EXPECT_EQ(loaded.error.code(), 2) << c.what;
        EXPECT_EQ(reasonOf(loaded.error), c.reason) << c.what;
        // Refusals happen at different stages of the load, and each has to leave the flags as they
        // were.
        expectIdleFlags(project);
    }
}

TEST(MppImport, PasswordIsTestedBeforeAnyStoragePropertyIsApplied)
{
    PLProject project;
    // Kept for comparison, since the refused file carries its own start date and title in the
    // storage Props.
    const PLDateTime start = project.startDate();
    const MppFixtureWriter writer = MppFixtureWriter::projectFile(Version::Mpp9,
        { { StartKey, timeStamp(8271, 0) }, { TitleKey, utf16(QStringLiteral("Secret")) } },
        { { PasswordKey, u8(0x01) } });
    EXPECT_FALSE(load(project, writer).ok);
    EXPECT_EQ(project.startDate(), start);
    EXPECT_NE(project.title(), QStringLiteral("Secret"));

    // Sub-project counts of 12 and less, and values too short to hold one, are read normally.
    for (const QByteArray& value : { u32(0) + u32(0) + u32(12), u32(0) + u32(0) + u16(13), QByteArray() }) {
        // The three values are the limit of 12 itself, a 10-byte value that ends inside the count,
        // and an empty one.
        PLProject other;
        EXPECT_TRUE(load(other, MppFixtureWriter::projectFile(Version::Mpp9, { { 0x24000A2, value } })).ok)
            << value.toHex().constData();
    }
}

// Both flags start opposite to their defaults, so a load that merely reset them would fail here.
// The password makes the load fail, which tests the restoring on the error path.
TEST(MppImport, FlagsTakeBackTheirEarlierValues)
{
    PLProject project;
    project.setRegisterUndo(false);
    project.setMultipleLinks(true);
    EXPECT_FALSE(load(project, MppFixtureWriter::projectFile(Version::Mpp9, {}, { { PasswordKey, u8(1) } })).ok);
    EXPECT_FALSE(project.registerUndo());
    EXPECT_TRUE(project.isMultipleLinks());
    EXPECT_FALSE(project.inFileLoad());
    EXPECT_TRUE(project.notify());
}

/// Sets the machine's time zone for one test.
class TimeZone
{
public:
    // The old value is read in the initialiser, before the body overwrites it. tzset() makes the C
    // library take up the new zone. The environment belongs to the whole process, so no other
    // thread should be working with local times meanwhile.
    explicit TimeZone(const char* zone)
        : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // Runs also when an ASSERT leaves the test early, so the zone doesn't carry over into later
    // tests.
    ~TimeZone()
    {
        qputenv("TZ", m_old);
        tzset();
    }

private:
    QByteArray m_old;
};

struct CodePageCase
{
    // Declared in the file as property 1; 0 means that the summary stream gets no such property.
    int codePage;
    // The encoding the bytes are really written in, which is CP1252 for every code page the reader
    // doesn't treat separately.
    const char* charset;
    QString title;
};

TEST(MppImport, SummaryInformationInEachCodePage)
{
    const QList<CodePageCase> cases = {
        { 1250, "CP1250", QStringLiteral("P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD") },
        { 1251, "CP1251", QStringLiteral("\u041F\u0440\u043E\u0435\u043A\u0442") },
        { 1252, "CP1252", QStringLiteral("Caf\u00E9 \u20AC") },
        { 1253, "CP1253", QStringLiteral("\u0388\u03C1\u03B3\u03BF") },
        { 1254, "CP1254", QStringLiteral("\u0130\u015F \u011Fa") },
        // Any other code page, UTF-8 among them, reads as 1252.
        { 65001, "CP1252", QStringLiteral("Caf\u00E9 \u00BD") },
        { 1200, "CP1252", QStringLiteral("\u00C6ble") },
        { 0, "CP1252", QStringLiteral("\u00FCber") },
    };
    for (const CodePageCase& c : cases) {
        // Several values are turned into something else on the way: the author comes from property
        // 8, the last saver, and not from property 4, and "12 revisions" gives the number 12. Line
        // breaks in the comments stay as they are.
        QList<Property> summary = {
            Property::text(2, encoded(c.title, c.charset)),
            Property::text(3, encoded(c.title + QStringLiteral("!"), c.charset)),
            Property::text(4, "Not the author"),
            Property::text(8, "Last Saver"),
            Property::text(9, "12 revisions"),
            Property::text(5, encoded(c.title + QStringLiteral(" key"), c.charset)),
            Property::text(6, encoded(c.title + QStringLiteral("\r\nsecond line"), c.charset)),
        };
        // The property is a signed 16-bit number, so 65001 is stored as -535.
        if (c.codePage != 0)
            summary.prepend(Property::i2(1, int16_t(uint16_t(c.codePage))));
        MppFixtureWriter writer = MppFixtureWriter::projectFile(Version::Mpp9, {});
        writer.addStream("/\x05SummaryInformation", propertySet(summary));
        // Split for the same reason as CompObj: D is a hex digit. The S of SummaryInformation is
        // not, so that name can stay in one piece. The company is wide text and must come out
        // right whatever the code page, even 1252, which has no Cyrillic letters.
        writer.addStream("/\x05"
                         "DocumentSummaryInformation",
            propertySet({ Property::i2(1, int16_t(c.codePage)), Property::text(14, encoded(c.title, c.charset)),
                Property::wideText(15, QStringLiteral("\u0424irma")) }));
        PLProject project;
        ASSERT_TRUE(load(project, writer).ok) << c.codePage;
        EXPECT_EQ(project.title(), c.title) << c.codePage;
        EXPECT_EQ(project.subject(), c.title + QStringLiteral("!"));
        EXPECT_EQ(project.keywords(), c.title + QStringLiteral(" key"));
        EXPECT_EQ(project.comments(), c.title + QStringLiteral("\r\nsecond line"));
        EXPECT_EQ(project.author(), QStringLiteral("Last Saver"));
        EXPECT_EQ(project.revision(), 12);
        EXPECT_EQ(project.manager(), c.title);
        EXPECT_EQ(project.company(), QStringLiteral("\u0424irma"));
    }
}

// Summary times become local minutes with the seconds dropped, and properties missing from the
// file leave the project's values alone.
TEST(MppImport, SummaryTimesAreLocalAndMissingValuesKeepTheProjects)
{
    // Has to live until the load is done, as the conversion uses the process's zone. Berlin has
    // different offsets in March and July, so a single fixed offset would fail one of the two
    // dates.
    const TimeZone zone("Europe/Berlin");
    // 15 March 2010 10:07:45 in Berlin (CET, UTC+1) is 09:07:45 UTC; 15 July 2010 00:30:59 (CEST) 22:30:59 UTC.
    const int64_t created = 1268644065;
    const int64_t saved = 1279146659;
    MppFixtureWriter writer = MppFixtureWriter::projectFile(Version::Mpp14, {});
    writer.addStream("/\x05SummaryInformation",
        propertySet({ Property::filetime(12, fileTime(created)), Property::filetime(13, fileTime(saved)),
            Property::text(9, "x1") }));
    PLProject project;
    project.setTitle(QStringLiteral("Kept"));
    project.setManager(QStringLiteral("Kept too"));
    ASSERT_TRUE(load(project, writer).ok);
    EXPECT_EQ(project.creationDate(), dateTimeFromYearMonthDay(2010, 3, 15) + 10 * 60 + 7);
    // 22:30:59 UTC on 14 July is already 00:30:59 on the 15th in Berlin; the 59 seconds are cut
    // off and not rounded up, which leaves 30 minutes.
    EXPECT_EQ(project.lastSave(), dateTimeFromYearMonthDay(2010, 7, 15) + 30);
    // The revision text "x1" doesn't begin with a digit and gives 0.
    EXPECT_EQ(project.revision(), 0);
    EXPECT_EQ(project.title(), QStringLiteral("Kept"));
    EXPECT_EQ(project.manager(), QStringLiteral("Kept too"));

    // A damaged summary stream is no summary.
    for (const QByteArray& damaged : { QByteArray("\xFE\xFF"), propertySet({}).left(40), QByteArray(60, '\xFF') }) {
        // The damaged streams are two bytes, a property set cut after 40 bytes, and 60 bytes of
        // 0xFF. The load must still succeed and keep the title set beforehand.
        MppFixtureWriter other = MppFixtureWriter::projectFile(Version::Mpp14, {});
        other.addStream("/\x05SummaryInformation", damaged);
        PLProject otherProject;
        otherProject.setTitle(QStringLiteral("Kept"));
        EXPECT_TRUE(load(otherProject, other).ok);
        EXPECT_EQ(otherProject.title(), QStringLiteral("Kept"));
    }
}

// The same file is read from a path and from a storage already in memory, and both ways must give
// the same title.
TEST(MppImport, ReadsFromPathsAndStorages)
{
    const MppFixtureWriter writer
        = MppFixtureWriter::projectFile(Version::Mpp12, { { TitleKey, utf16(QStringLiteral("On disk")) } });
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.mpp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writer.write());
    // Closing flushes the buffered bytes, so the load that opens the path next sees the whole
    // file.
    file.close();
    PLProject project;
    PLError error;
    EXPECT_TRUE(loadMPPFile(project, path, &error));
    EXPECT_EQ(project.title(), QStringLiteral("On disk"));
    // A path that doesn't exist is reported with the same reason as a file that is no compound
    // document.
    EXPECT_FALSE(loadMPPFile(project, folder.filePath(QStringLiteral("missing.mpp")), &error));
    EXPECT_EQ(reasonOf(error), QStringLiteral("Invalid ms-ole-file."));

    PLProject fromStorage;
    EXPECT_TRUE(loadMPPStorage(fromStorage, memoryStorage(writer), &error));
    EXPECT_EQ(fromStorage.title(), QStringLiteral("On disk"));
}

TEST(MppImport, TwoFilesAtOnce)
{
    // No reader state is shared between reads.
    QList<QByteArray> files;
    // The two files differ in version, title and minutes per day (400 and 401), so a value that
    // crossed from one read to the other would show.
    for (int i = 0; i < 2; ++i) {
        files.append(MppFixtureWriter::projectFile(i ? Version::Mpp9 : Version::Mpp14,
            { { TitleKey, utf16(QStringLiteral("File %1").arg(i)) }, { 0x240001D, u32(uint32_t(400 + i)) } })
                         .write());
    }
    PLProject first, second;
    // Each thread writes only its own element and its own project, so the test itself needs no
    // lock.
    bool loaded[2] = { false, false };
    std::thread a([&] {
        for (int round = 0; round < 20; ++round)
            loaded[0] = loadMPPFile(first, files[0], nullptr);
    });
    std::thread b([&] {
        for (int round = 0; round < 20; ++round)
            loaded[1] = loadMPPFile(second, files[1], nullptr);
    });
    // Both threads must have ended before the results are read; the joins also make their writes
    // visible here.
    a.join();
    b.join();
    EXPECT_TRUE(loaded[0]);
    EXPECT_TRUE(loaded[1]);
    EXPECT_EQ(first.title(), QStringLiteral("File 0"));
    EXPECT_EQ(second.title(), QStringLiteral("File 1"));
    EXPECT_EQ(first.minutesPerDay(), 400);
    EXPECT_EQ(second.minutesPerDay(), 401);
}

} // namespace
