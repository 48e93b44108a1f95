/*
 * Saves projects in the native file format, opens them again and checks what comes back, from
 * whole projects down to single values, along with the files that have to be refused. The
 * RichProject tests change a well-filled project, export it and open the bytes; the
 * ProjectNativeFile tests mostly compose a file key by key under a chosen version, to reach older
 * layouts and missing values. Opening ends with a recalculation, so tests that compare bytes
 * compare the save of an opened project with a later save and not with the first file. Entries are
 * found again by GUID, except in new plans from templates, where GUIDs are new and position or
 * name has to serve.
 */
#include "ModelSnapshot.h"
#include "NativeFileTestSupport.h"
#include "filters/PLFilterDescription.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLWBSMask.h"
#include "model/exchange/PLTimephasedMPPRecords.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLShareAppointmentsOptions.h"
#include "model/tasks/PLTaskSection.h"
#include "platform/PLArchivedObject.h"
#include "platform/PLLocalizedString.h"
#include "support/TestArchiveRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The reason is compared in its translated form, so it is looked up in the same table of strings
// the user would see.
QString corruptReason()
{
    return PLLocalizedString(
        QStringLiteral("LocalizableStrings"), QStringLiteral("File is corrupt or of the wrong format."));
}

QString newerReason()
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLFileVersionNewer"));
}

// Both kinds of refusal share the error domain and code 2, so the reason is what tells a corrupt
// file from one that is too new. No project may come back in either case.
void expectRefused(const QByteArray& data, const QString& reason)
{
    PLError error;
    EXPECT_EQ(openNativeFile(data, &error), nullptr);
    EXPECT_EQ(error.domain(), PlenkoErrorDomain);
    EXPECT_EQ(error.code(), 2);
    EXPECT_EQ(error.localizedFailureReason(), reason);
}

TEST_F(RichProject, SavedAndOpenedKeepsTheArchivedStateAndSavesTheSameBytes)
{
    PLProject& original = *document.project();
    // False asks for a project file; true, used further down, for a template.
    const QByteArray first = original.exportPLPFileAsTemplate(false);
    ASSERT_FALSE(first.isEmpty());
    PLError error;
    const auto opened = openNativeFile(first, &error);
    ASSERT_NE(opened, nullptr) << error.localizedFailureReason().toStdString();

    // Reading ends with a recalculation: from then on, saving and opening changes nothing.
    const QByteArray second = opened->exportPLPFileAsTemplate(false);
    const auto reopened = openNativeFile(second, &error);
    ASSERT_NE(reopened, nullptr) << error.localizedFailureReason().toStdString();
    EXPECT_EQ(snapshotOfProject(*reopened), snapshotOfProject(*opened))
        << describeSnapshotDifference(snapshotOfProject(*opened), snapshotOfProject(*reopened)).toStdString();
    // Equal bytes ask for more than equal values: the order of keys and objects has to be stable
    // from one save to the next.
    EXPECT_EQ(reopened->exportPLPFileAsTemplate(false), second);
    EXPECT_EQ(opened->title(), original.title());
    EXPECT_EQ(opened->keywords(), original.keywords());
    EXPECT_EQ(opened->comments(), original.comments());

    // The tasks come back with the values the file holds.
    ASSERT_EQ(opened->tasks().size(), original.tasks().size());
    // Compared place by place, so the order of the tasks is checked along with their values.
    for (qsizetype index = 0; index < original.tasks().size(); ++index) {
        const PLTask& expected = *original.tasks()[index];
        const PLTask& actual = *opened->tasks()[index];
        SCOPED_TRACE(expected.name().toStdString());
        EXPECT_EQ(actual.guid(), expected.guid());
        EXPECT_EQ(actual.uid(), expected.uid());
        EXPECT_EQ(actual.outlineNumber(), expected.outlineNumber());
        EXPECT_EQ(actual.start(), expected.start());
        EXPECT_EQ(actual.finish(), expected.finish());
        EXPECT_EQ(actual.duration(), expected.duration());
        EXPECT_EQ(actual.splitDuration(), expected.splitDuration());
        EXPECT_EQ(actual.work(), expected.work());
        EXPECT_EQ(actual.actualWork(), expected.actualWork());
        EXPECT_EQ(actual.taskMode(), expected.taskMode());
    }

    // Spot checks of what each kind of entry brings back.
    ASSERT_EQ(opened->tasks().size(), original.tasks().size());
    // The local variable hides the fixture's member of the same name, hence the this-> here and
    // for the crew below.
    const auto build = opened->taskWithGuid(this->build->guid());
    ASSERT_NE(build, nullptr);
    // Makes sure that the fixture's task really has a split; without one, the comparison of its
    // distribution would say little.
    EXPECT_GT(design->splitDuration(), 0);
    EXPECT_EQ(
        opened->taskWithGuid(design->guid())->timephasedData()->data().size(), design->timephasedData()->data().size());
    EXPECT_EQ(build->predecessorLinks().size(), 1);
    EXPECT_EQ(build->predecessorLinks().first()->lag(), 60);
    EXPECT_EQ(opened->taskWithGuid(design->guid())->notes(), QStringLiteral("Two variants, then pick one."));
    EXPECT_EQ(opened->taskWithGuid(design->guid())->baselineAtIndex(0)->start(), design->baselineAtIndex(0)->start());
    EXPECT_EQ(opened->taskWithGuid(phase->guid())->childTasks().size(), 2);
    EXPECT_EQ(opened->links().size(), 2);

    ASSERT_EQ(opened->resources().size(), 3);
    const auto crew = opened->resourceWithGuid(this->crew->guid());
    ASSERT_NE(crew, nullptr);
    EXPECT_EQ(crew->costRateTableAtIndex(1)->size(), 2);
    EXPECT_DOUBLE_EQ(crew->costRateTableAtIndex(0)->first()->costPerUse(), 10);
    EXPECT_EQ(opened->resourceWithGuid(steel->guid())->materialLabel(), QStringLiteral("t"));
    EXPECT_EQ(opened->resourceWithGuid(permit->guid())->type(), PLResourceType::Cost);

    ASSERT_EQ(opened->assignments().size(), 3);
    const auto work = opened->assignmentWithGuid(original.assignments().first()->guid());
    ASSERT_NE(work, nullptr);
    // Pointers are compared: the assignment must refer to the very task and resource objects in
    // the opened project, not to copies decoded beside them.
    EXPECT_EQ(work->task(), build.get());
    EXPECT_EQ(work->resource(), crew.get());
    EXPECT_DOUBLE_EQ(work->actualWork(), 240);
    // A flat contour could also come from a default, so the value has to be another one before
    // equality with the original means anything.
    EXPECT_NE(work->timephasedData()->workContour(), PLWorkContour::Flat);
    EXPECT_EQ(work->timephasedData()->workContour(), original.assignments().first()->timephasedData()->workContour());

    ASSERT_FALSE(opened->projectCalendar()->exceptionDefs().isEmpty());
    EXPECT_EQ(opened->projectCalendar()->exceptionDefs().first()->name(), QStringLiteral("Works holiday"));
    EXPECT_TRUE(opened->viewDisplayConfigs().contains(QStringLiteral("PLTaskGantt")));
    EXPECT_EQ(opened->baselineSaveDate(0), at(0, 9));
}

// Baselines never saved are not made on opening; the file is the same whether an entry made them or not.
TEST_F(RichProject, BaselinesNeverSavedAreWrittenTheSameWithoutBeingMade)
{
    PLError error;
    const auto opened = openNativeFile(document.project()->exportPLPFileAsTemplate(false), &error);
    ASSERT_NE(opened, nullptr) << error.localizedFailureReason().toStdString();
    // Tasks, resources and assignments are checked alike through their common base class. The
    // pointers are plain ones; the opened project keeps the entries alive.
    QList<const PLEntry*> entries;
    for (const auto& task : opened->tasks())
        entries.append(task.get());
    for (const auto& resource : opened->resources())
        entries.append(resource.get());
    for (const auto& assignment : opened->assignments())
        entries.append(assignment.get());
    for (const PLEntry* entry : entries) {
        // The design task alone has a saved baseline.
        const bool saved = entry == opened->taskWithGuid(design->guid()).get();
        // An entry holds either no baselines or all eleven. madeBaselines() reports what is there
        // without making any, which is why it is used for the count.
        EXPECT_EQ(entry->madeBaselines().size(), saved ? PLEntry::NumberOfBaselines : 0);
    }

    // This export has to come before the loop below, since asking for baselines() makes the ones
    // that are missing.
    const QByteArray unmade = opened->exportPLPFileAsTemplate(false);
    for (const PLEntry* entry : entries)
        ASSERT_EQ(entry->baselines().size(), PLEntry::NumberOfBaselines);
    // The file written from entries without baselines must match, byte for byte, the one written
    // now that all eleven exist in each of them.
    EXPECT_EQ(opened->exportPLPFileAsTemplate(false), unmade);
}

// Saving one baseline makes that one alone in every entry; the file is the same as once all eleven are made,
// and it opens with the saved values in their place.
TEST_F(RichProject, OneSavedBaselineIsWrittenAsIfAllElevenWereMade)
{
    PLProject& p = *document.project();
    QList<PLEntry*> entries;
    for (const auto& task : p.tasks())
        entries.append(task.get());
    for (const auto& resource : p.resources())
        entries.append(resource.get());
    for (const auto& assignment : p.assignments())
        entries.append(assignment.get());
    // The first, one in the middle and the last of the eleven, so that a mistake at either end of
    // the range would show.
    for (const int64_t index : { int64_t(0), int64_t(4), PLEntry::NumberOfBaselines - 1 }) {
        SCOPED_TRACE(index);
        // Takes away what the fixture or the previous round made, so that the saved baseline is
        // the only one.
        for (PLEntry* entry : entries)
            entry->resetBaselines();
        p.saveBaseline(uint64_t(index));
        for (const PLEntry* entry : entries) {
            // Exactly one index has a baseline. madeBaselineAtIndex gives null for the others,
            // where baselineAtIndex would hand out a baseline.
            for (int64_t other = 0; other < PLEntry::NumberOfBaselines; ++other)
                EXPECT_EQ(entry->madeBaselineAtIndex(other) != nullptr, other == index);
            const PLBaseline* made = entry->madeBaselineAtIndex(index);
            ASSERT_NE(made, nullptr);
            // A baseline made alone still has to know its entry and its number, which it cannot
            // take from its place in a full list.
            EXPECT_EQ(made->entry(), entry);
            EXPECT_EQ(made->ID(), uint64_t(index));
            EXPECT_EQ(made->baselineIndex(), index);
        }
        // Written while one baseline exists; the loop after it makes the other ten, and the second
        // export must give the same bytes.
        const QByteArray partly = p.exportPLPFileAsTemplate(false);
        for (const PLEntry* entry : entries)
            ASSERT_EQ(entry->baselines().size(), PLEntry::NumberOfBaselines);
        EXPECT_EQ(p.exportPLPFileAsTemplate(false), partly);

        PLError error;
        const auto opened = openNativeFile(partly, &error);
        ASSERT_NE(opened, nullptr) << error.localizedFailureReason().toStdString();
        const auto read = opened->taskWithGuid(build->guid());
        ASSERT_NE(read, nullptr);
        ASSERT_NE(read->madeBaselineAtIndex(index), nullptr);
        EXPECT_EQ(read->madeBaselineAtIndex(index)->start(), build->start());
        EXPECT_EQ(read->madeBaselineAtIndex(index)->finish(), build->finish());
        EXPECT_EQ(read->madeBaselineAtIndex(index)->baselineWork(), double(build->work()));
        // Looks at a baseline that was not saved: number 1 when 0 was saved, otherwise number 0.
        EXPECT_TRUE(read->madeBaselineAtIndex(index == 0 ? 1 : 0)->holdsNewValues());
    }
}

// An entry whose eleven baselines hold a new baseline's values opens without them, however it wrote them;
// one value of any baseline that differs keeps all eleven, as read.
TEST_F(RichProject, OpenedEntriesKeepBaselinesOnlyWhenOneDiffersFromANewOne)
{
    using Change = std::function<void(PLBaseline&)>;
    // Each case changes one baseline, at the given index, before the export. The last field says
    // whether the opened entry should then have its baselines.
    struct Case
    {
        const char* name;
        int64_t index;
        Change change;
        bool kept;
    };
    // The first two cases make baselines without giving them a value, and asking for a
    // distribution alone does not count as one. Each of the others changes a single value, at
    // differing indexes, so that no field and no place is passed over when the reader decides.
    const Case cases[] = {
        { "made, all new", 3, [](PLBaseline&) {}, false },
        { "a bare distribution", 2, [](PLBaseline& b) { b.timephasedData(); }, false },
        { "saved date", 10, [](PLBaseline& b) { b.setSaved(at(0, 7)); }, true },
        { "start alone", 1, [](PLBaseline& b) { b.setStart(at(0, 8)); }, true },
        { "duration", 2, [](PLBaseline& b) { b.setDuration(60); }, true },
        { "duration format", 0, [](PLBaseline& b) { b.setDurationFormat(PLDurationFormat::EstimatedMinutes); }, true },
        { "work", 4, [](PLBaseline& b) { b.setBaselineWork(1); }, true },
        { "a cost of negative zero", 4, [](PLBaseline& b) { b.setCost(-0.0); }, true },
        { "cost budget", 6, [](PLBaseline& b) { b.setCostBudget(5); }, true },
        { "fixed cost accrual", 8, [](PLBaseline& b) { b.setFixedCostAccrual(PLCostAccrual::End); }, true },
    };
    PLProject& p = *document.project();
    // One task, one resource and one assignment, because each kind of entry is written by a class
    // of its own.
    const QList<PLEntry*> entries { review.get(), permit.get(), p.assignments().last().get() };
    for (const Case& c : cases) {
        for (PLEntry* entry : entries) {
            SCOPED_TRACE(std::string(c.name) + " of " + entry->archiveClassName().toStdString());
            // Drops the previous case's change, so that a single value differs from a new baseline
            // at most.
            entry->resetBaselines();
            c.change(*entry->baselineAtIndex(c.index));
            PLError error;
            const auto opened = openNativeFile(p.exportPLPFileAsTemplate(false), &error);
            ASSERT_NE(opened, nullptr) << error.localizedFailureReason().toStdString();
            // The casts bring three pointer types to their common base, which the conditional
            // operator needs. The permit and the chosen assignment are the last of their lists, so
            // they are found by place.
            const PLEntry* read = entry == review.get()
                ? static_cast<const PLEntry*>(opened->taskWithGuid(review->guid()).get())
                : entry == permit.get() ? static_cast<const PLEntry*>(opened->resources().last().get())
                                        : static_cast<const PLEntry*>(opened->assignments().last().get());
            ASSERT_NE(read, nullptr);
            // There is no state in between: one differing value keeps eleven baselines, no
            // differing value keeps none.
            ASSERT_EQ(read->madeBaselines().size(), c.kept ? PLEntry::NumberOfBaselines : 0);
            if (c.kept) {
                const PLBaseline& expected = *entry->baselineAtIndex(c.index);
                const PLBaseline& got = *read->madeBaselineAtIndex(c.index);
                EXPECT_EQ(got.saved(), expected.saved());
                EXPECT_EQ(got.start(), expected.start());
                EXPECT_EQ(got.duration(), expected.duration());
                EXPECT_EQ(got.durationFormat(), expected.durationFormat());
                // -0.0 == 0.0 is true, so comparing the costs would not notice a lost sign. The
                // sign bit does.
                EXPECT_EQ(std::signbit(got.cost()), std::signbit(expected.cost()));
                EXPECT_EQ(got.costBudget(), expected.costBudget());
                EXPECT_EQ(got.fixedCostAccrual(), expected.fixedCostAccrual());
            }
        }
    }
}

TEST_F(RichProject, ResourcesAndAssignmentsTakeNewUIDsAtEveryRead)
{
    const QByteArray data = document.project()->exportPLPFileAsTemplate(false);
    const auto opened = openNativeFile(data);
    ASSERT_NE(opened, nullptr);
    QList<int64_t> uids;
    for (const auto& resource : opened->resources())
        uids.append(resource->uid());
    // Numbered from 0 in the order of the file, whatever numbers the resources had when it was
    // written; the counter then stands at 3, the next one free.
    EXPECT_EQ(uids, (QList<int64_t> { 0, 1, 2 }));
    EXPECT_EQ(opened->lastResourceUID(), 3);
    EXPECT_EQ(opened->lastAssignmentUID(), 3);
    // Task UIDs are kept; the counter stays above them.
    for (const auto& task : opened->tasks())
        EXPECT_LT(uint64_t(task->uid()), opened->lastTaskUID());
}

TEST_F(RichProject, DamagedFilesAreRefusedAsCorrupt)
{
    const QByteArray good = document.project()->exportPLPFileAsTemplate(false);
    // The header takes 68 bytes, with the magic at 32 and the length of the properties at 36,
    // stored little-endian. The properties follow at 68 and the archive right behind them: with
    // 1000 bytes of properties it starts at 1068.
    const qint32 propertiesLength = qFromLittleEndian<qint32>(good.constData() + 36);
    const qsizetype archiveStart = 68 + propertiesLength;

    // The function gets its own copy of the good file and returns the damaged one, so the cases do
    // not build on each other.
    struct Case
    {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
    };
    // The two shortest cases stop just before a boundary: 35 bytes end inside the magic, and 67
    // are one short of a whole header.
    const Case cases[] = {
        { "35 bytes", [](QByteArray d) { return d.left(35); } },
        { "67 bytes", [](QByteArray d) { return d.left(67); } },
        { "cut in the archive", [](QByteArray d) { return d.left(d.size() - 100); } },
        { "one byte of the archive changed",
            [&](QByteArray d) {
                // Flips the lowest bit of one byte inside the archive. The length stays right, so
                // only a check of the contents can notice.
                d[archiveStart + 20] = char(d[archiveStart + 20] ^ 1);
                return d;
            } },
        { "digest changed",
            [](QByteArray d) {
                d[0] = char(d[0] ^ 1);
                return d;
            } },
        { "wrong magic",
            [](QByteArray d) {
                d[33] = 'x';
                return d;
            } },
        { "properties length past the end",
            [](QByteArray d) {
                // Claims as many bytes of properties as the whole file has, so counting from 68
                // they would end beyond it.
                qToLittleEndian<qint32>(qint32(d.size()), d.data() + 36);
                return d;
            } },
        { "negative properties length",
            [](QByteArray d) {
                // A negative length would pass a test that only asks whether the properties end
                // within the file, so it is tried separately.
                qToLittleEndian<qint32>(-5, d.data() + 36);
                return d;
            } },
        { "damaged properties",
            [](QByteArray d) {
                // Byte 70 is the third byte of the properties, which start at 68.
                d[70] = char(d[70] ^ 0x55);
                return d;
            } },
        { "foreign bytes", [](QByteArray d) { return QByteArray(d.size(), 'a'); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused(c.damage(good), corruptReason());
    }
}

TEST_F(RichProject, MagicInEitherByteOrderAndReservedBytesDoNotMatter)
{
    QByteArray data = document.project()->exportPLPFileAsTemplate(false);
    EXPECT_EQ(data.mid(32, 4), QByteArray("6bLP"));
    // The same four characters in reverse order, as a writer of the other byte order would leave
    // them.
    data.replace(32, 4, QByteArray("PLb6"));
    // Byte 50 lies in the header between the length at 36 and the properties at 68. The file still
    // opens, so neither this byte nor the magic's order takes part in the check of the contents.
    data[50] = 'r';
    EXPECT_NE(openNativeFile(data), nullptr);
}

TEST(ProjectNativeFile, ArchiveWithWrongClassesOrNoArchiveIsRefused)
{
    // Tasks that are not tasks, and a compressed archive that is no keyed archive.
    expectRefused(nativeFileWithKeys(60,
                      [](PLKeyedArchiver& archiver) {
                          // The calendars are a list with an element of the wrong class, while the
                          // tasks are not a list at all.
                          archiver.encodeObject(
                              QVariantList { QStringLiteral("not a task") }, QStringLiteral("Calendars"));
                          archiver.encodeObject(QStringLiteral("not a list"), QStringLiteral("Tasks"));
                      }),
        corruptReason());
    // The container and its properties are in order here, so the refusal has to come from the
    // archive that cannot be decoded.
    expectRefused(nativeContainer(QByteArray("plain text, no archive"), PLArchiveWriter::archivedData(QVariantMap())),
        corruptReason());
    // A class outside the properties' allowed list.
    auto record
        = std::make_shared<PLArchivedObject>(QStringLiteral("PLTask"), QStringList { QStringLiteral("PLTask") });
    // The map itself is an ordinary one; the object inside it is what the reader of the properties
    // must not accept.
    const QByteArray properties
        = PLArchiveWriter::archivedData(QVariantMap { { QStringLiteral("x"), codingVariant(record) } });
    // An archive with nothing but a current version, so that the properties are the part at fault.
    PLKeyedArchiver archiver;
    archiver.encodeInteger(60, QStringLiteral("PLProjectSaveVersion"));
    expectRefused(nativeContainer(archiver.finishEncoding(), properties), corruptReason());
}

TEST(ProjectNativeFile, LaterVersionsAreRefusedAndOlderOnesReadByTheirGates)
{
    // 61 is one above the newest version accepted here. The reason differs from that of a corrupt
    // file, so the user learns that the file is newer.
    expectRefused(nativeFileWithKeys(61, nullptr), newerReason());

    struct Case
    {
        int64_t version;
        bool selection, iCalIdentifiers;
    };
    // The versions stand on both sides of each gate: the selection is read from 44 on, the
    // calendar identifiers from 60 on.
    const Case cases[] = { { 43, false, false }, { 44, true, false }, { 59, true, false }, { 60, true, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The same keys are written for each version, so any difference in the result comes from
        // the reader's gates and not from the file.
        const auto project = openNativeFile(nativeFileWithKeys(c.version, [](PLKeyedArchiver& archiver) {
            PLIndexSet rows;
            rows.add(1);
            archiver.encodeObject(QVariant::fromValue(rows), QStringLiteral("SelectedTaskIndexes"));
            archiver.encodeObject(QStringLiteral("PLTaskName"), QStringLiteral("SelectedTaskColumn"));
            archiver.encodeObject(
                QVariantMap { { QStringLiteral("calendar"), QStringList { QStringLiteral("event") } } },
                QStringLiteral("ICalIdentifiersToDelete"));
        }));
        ASSERT_NE(project, nullptr);
        EXPECT_EQ(project->selectedTaskIndexes().contains(1), c.selection);
        EXPECT_EQ(project->selectedTaskColumn().isEmpty(), !c.selection);
        EXPECT_EQ(project->iCalIdentifiersToDelete().contains(QStringLiteral("calendar")), c.iCalIdentifiers);
    }
}

TEST(ProjectNativeFile, MissingAndZeroOptionsTakeTheirDefaults)
{
    // These two keys are present but do not change the outcome: the project still opens in
    // PLTaskGantt and still shows its scheduling messages.
    const auto project = openNativeFile(nativeFileWithKeys(60, [](PLKeyedArchiver& archiver) {
        archiver.encodeObject(QStringLiteral("PLResourceSheet"), QStringLiteral("CurrentViewName"));
        archiver.encodeBool(false, QStringLiteral("ShowShedulingMessages"));
    }));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->minutesPerDay(), 480);
    // Five days of 480 minutes.
    EXPECT_EQ(project->minutesPerWeek(), 2400);
    // Unlike the minutes per day and week, a missing number of days per month stays 0.
    EXPECT_EQ(project->daysPerMonth(), 0);
    EXPECT_EQ(project->standardRateFormat(), 2);
    EXPECT_EQ(project->overtimeRateFormat(), 2);
    EXPECT_EQ(project->fiscalYearStartMonth(), 1);
    EXPECT_EQ(project->currentViewName(), QStringLiteral("PLTaskGantt"));
    EXPECT_TRUE(project->showSchedulingMessages());
    EXPECT_EQ(project->currentTheme(), QStringLiteral("PLThemeLight"));
    // A file from before keywords and comments were kept has none.
    EXPECT_TRUE(project->keywords().isEmpty());
    EXPECT_TRUE(project->comments().isEmpty());
    EXPECT_EQ(project->lastFileSystemError(), QString(QLatin1String("")));
    // Reading has to leave its special state behind: loading is over and undo steps are recorded
    // again.
    EXPECT_FALSE(project->inFileLoad());
    EXPECT_TRUE(project->registerUndo());
    // Element 0 is always the project summary task.
    ASSERT_FALSE(project->tasks().isEmpty());
    EXPECT_EQ(project->tasks().first()->outlineLevel(), 0);
}

TEST(ProjectNativeFile, CalendarsWhoseNamesDifferOnlyInCaseAreMadeUnique)
{
    // Serves only to make the two calendars. Their numbers, 3 and 7, are not in sequence, so
    // numbering afresh can be told from keeping the old ones.
    PLProject source;
    auto first = PLCalendar::createWithProject(&source, QStringLiteral("Shift"));
    first->setUID(3);
    auto second = PLCalendar::createWithProject(&source, QStringLiteral("SHIFT"));
    second->setUID(7);
    const auto project = openNativeFile(nativeFileWithKeys(60, [&](PLKeyedArchiver& archiver) {
        archiver.encodeObjects(QList<std::shared_ptr<PLCalendar>> { first, second }, QStringLiteral("Calendars"));
    }));
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->calendars().size(), 2);
    // Calendars are numbered afresh by every read; the first of the pair takes its number.
    EXPECT_EQ(project->calendars()[0]->name(), QStringLiteral("Shift %1").arg(project->calendars()[0]->UID()));
    // Only one name of the pair has to change to make both unique, so the second keeps its own.
    EXPECT_EQ(project->calendars()[1]->name(), QStringLiteral("SHIFT"));
    EXPECT_EQ(project->calendars()[1]->calendarId(), 1);
    // The file names no project calendar, so the first calendar serves as one.
    EXPECT_EQ(project->projectCalendar(), project->calendars()[0]);
}

// Assignments whose calculation calendars archive alike write one calendar, which they share once read; an
// assignment whose resource has a day off of its own keeps its own calendar, and the day off still counts.
TEST(ProjectNativeFile, EqualCalculationCalendarsAreWrittenOnce)
{
    PLDocument document;
    PLProject& p = *document.project();
    p.setStartDate(at(0, 8));
    QList<std::shared_ptr<PLResource>> resources;
    for (const QString& name : { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") })
        resources.append(appendResource(p, name, PLResourceType::Work));
    // The day off belongs to the calendar of C's resource alone. Start and finish are the same
    // midnight, which covers that one day, Tuesday.
    auto dayOff = PLCalendarException::createWithCalendar(resources[2]->calendar());
    dayOff->setName(QStringLiteral("Away"));
    dayOff->setStart(at(1, 0));
    dayOff->setFinish(at(1, 0));
    resources[2]->calendar()->addException(dayOff);
    // Each resource gets a task of two days from Monday. A and B finish on Tuesday; C cannot work
    // that day and needs Wednesday.
    for (const auto& resource : resources) {
        auto task = PLTask::taskWithProject(&p, resource->name(), p.startDate(), 2 * 480);
        task->setTaskMode(PLTaskMode::Automatic);
        p.appendTask(task);
        p.addAssignment(PLAssignment::assignmentWithProject(&p, task.get(), resource.get(), 1.0));
    }
    // The calculation calendars come from the schedule, so the rebuild has to come before the
    // export.
    rebuildProject(p);
    const QByteArray file = p.exportPLPFileAsTemplate(false);

    const auto read = openNativeFile(file);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->assignments().size(), 3);
    // Finds an assignment by the name of its resource, in the original as well as in the opened
    // project; without a match the pointer is empty.
    const auto assignmentOf = [&](const PLProject& project, const QString& name) {
        for (const auto& assignment : project.assignments())
            if (assignment->resource()->name() == name)
                return assignment;
        return std::shared_ptr<PLAssignment>();
    };
    const auto a = assignmentOf(*read, QStringLiteral("A"));
    const auto b = assignmentOf(*read, QStringLiteral("B"));
    const auto c = assignmentOf(*read, QStringLiteral("C"));
    // Compares the objects and not their contents: after reading, A and B must hold one and the
    // same calendar.
    EXPECT_EQ(a->calcCalendarObject(), b->calcCalendarObject());
    EXPECT_NE(a->calcCalendarObject(), c->calcCalendarObject());
    for (const QString& name : { QStringLiteral("A"), QStringLiteral("C") }) {
        EXPECT_EQ(assignmentOf(*read, name)->finish(), assignmentOf(p, name)->finish()) << name.toStdString();
        // Asks the calendars themselves for the next working time from Tuesday 08:00 on, the
        // moment at which A's and C's differ, and compares with the original project.
        EXPECT_EQ(PLDateTime(assignmentOf(*read, name)->calcCalendar()->nextStartForDate(at(1, 8))),
            PLDateTime(assignmentOf(p, name)->calcCalendar()->nextStartForDate(at(1, 8))))
            << name.toStdString();
    }
    EXPECT_GT(c->finish(), a->finish());
    const QByteArray second = read->exportPLPFileAsTemplate(false);
    const auto reopened = openNativeFile(second);
    ASSERT_NE(reopened, nullptr);
    // Sharing a calendar must not change what is written: a further round gives the same bytes.
    EXPECT_EQ(reopened->exportPLPFileAsTemplate(false), second);
}

namespace {

// A record laid out by hand under a class name, as an older writer wrote it.
class HandWrittenRecord : public PLCoding
{
public:
    HandWrittenRecord(QString name, std::function<void(PLArchiveWriter&)> write)
        : m_name(std::move(name))
        , m_write(std::move(write))
    { }
    QString archiveClassName() const override { return m_name; }
    // Lists the class and its root as a keyed archive does, so that the reader can match the name
    // with the real class.
    QStringList archiveClassHierarchy() const override { return { m_name, QStringLiteral("NSObject") }; }
    void encodeWithCoder(PLArchiveWriter& coder) const override { m_write(coder); }
    // Only ever written. What comes back is an object of the real class that goes by this name.
    bool initWithCoder(PLArchiveReader&) override { return false; }

private:
    QString m_name;
    // Runs when the archiver encodes the record, not when the record is made, so whatever the
    // function captures by reference has to live until the file is finished.
    std::function<void(PLArchiveWriter&)> m_write;
};

} // namespace

// Tasks and assignments of versions up to 32 have a layout of their own: 32-bit integers, single-precision
// costs, units in percent, splits as bar sections and the first baseline under keys of the entry.
TEST(ProjectNativeFile, TasksAndAssignmentsOfTheEarliestLayoutAreRead)
{
    // Supplies two entries written in the present layout, the task Pour and the resource Crew,
    // which the hand-written assignment refers to. Old and new layouts thus stand side by side in
    // one file.
    PLProject source;
    source.setStartDate(at(0, 8));
    auto crew = appendResource(source, QStringLiteral("Crew"), PLResourceType::Work);
    auto pour = appendTask(source, QStringLiteral("Pour"));
    pour->setTaskMode(PLTaskMode::Automatic);
    rebuildProject(source);

    // The gap runs from Tuesday 08:00 to Wednesday 08:00, one working day or 480 minutes.
    auto gap = std::make_shared<PLTaskSection>();
    gap->setStart(at(1, 8));
    gap->setFinish(at(2, 8));
    gap->setIsSplit(true);
    const auto s = [](const char* text) { return QString::fromLatin1(text); };
    auto dig = std::make_shared<HandWrittenRecord>(s("PLTask"), [&](PLArchiveWriter& coder) {
        // The record's own version chooses the old layout; the file around it says 60.
        coder.encodeInteger(32, s("PLTaskSaveVersion"));
        coder.encodeObject(s("0C1D2E3F-DIG"), s("PLTaskGuid"));
        coder.encodeObject(s("Dig"), s("PLTaskName"));
        coder.encodeInt64(at(0, 7), s("PLTaskCreateDate"));
        coder.encodeInt32(1, s("PLTaskOutlineLevel"));
        coder.encodeInt64(at(0, 8), s("PLTaskStart"));
        coder.encodeInt64(at(3, 17), s("PLTaskFinish"));
        // Three days of work and one of split fill the span from Monday 08:00 to Thursday 17:00:
        // Monday, Wednesday and Thursday are worked, Tuesday is the gap.
        coder.encodeInt32(1440, s("PLTaskDuration"));
        coder.encodeInt32(480, s("PLTaskSplitDuration"));
        coder.encodeInt32(7, s("PLTaskDurationFormat"));
        coder.encodeInt32(1440, s("PLTaskWork"));
        // The fractions in this test, such as 120.5 and 80.25, are exact in single precision, so
        // the values read can be compared for equality after widening to double.
        coder.encodeFloat(120.5f, s("PLTaskCost"));
        coder.encodeInt32(-1, s("PLTaskCalendar"));
        coder.encodeObject(QVariantList { codingVariant(gap) }, s("PLTaskSections"));
        // The old layout has room for one baseline only, kept under keys of the task itself. The
        // reader has to turn these into baseline 0.
        coder.encodeInt64(at(0, 8), s("PLTaskBaseStart"));
        coder.encodeInt64(at(1, 17), s("PLTaskBaseFinish"));
        coder.encodeInt32(960, s("PLTaskBaseDuration"));
        coder.encodeInt32(720, s("PLTaskBaseWork"));
        coder.encodeFloat(80.25f, s("PLTaskBaseCost"));
        coder.encodeObject(s("Dig by hand"), s("PLTaskNotes"));
        coder.encodeObject(s("Site crew"), s("PLTaskContact"));
        coder.encodeFloat(12.5f, s("PLTaskFixedCost"));
        coder.encodeBool(true, s("PLTaskIsExpanded"));
        // Read back below as a start-no-earlier-than constraint.
        coder.encodeInt32(4, s("PLTaskConstraintType"));
        coder.encodeInt64(at(0, 8), s("PLTaskConstraintDate"));
    });
    auto assignment = std::make_shared<HandWrittenRecord>(s("PLAssignment"), [&](PLArchiveWriter& coder) {
        coder.encodeInteger(32, s("PLAssignmentSaveVersion"));
        // A conditional reference does not write its object. The task and the resource therefore
        // have to be in the file's own lists, or the reference would lead nowhere.
        coder.encodeConditionalObject(PLCodingPtr(pour), s("PLAssignmentTaskGuid"));
        coder.encodeConditionalObject(PLCodingPtr(crew), s("PLAssignmentResourceGuid"));
        // Units are a percentage here, so 50 becomes 0.5 in the present model.
        coder.encodeFloat(50, s("PLAssignmentUnits"));
        coder.encodeFloat(240, s("PLAssignmentWork"));
        coder.encodeInt64(at(0, 8), s("PLAssignmentBaseStart"));
        coder.encodeInt64(at(0, 17), s("PLAssignmentBaseFinish"));
        coder.encodeFloat(480, s("PLAssignmentBaseWork"));
        coder.encodeFloat(40.5f, s("PLAssignmentBaseCost"));
        coder.encodeObject(s("Half days"), s("PLAssignmentNotes"));
        coder.encodeBool(true, s("PLAssignmentConfirmed"));
    });
    auto digger = std::make_shared<HandWrittenRecord>(s("PLResource"), [&](PLArchiveWriter& coder) {
        coder.encodeInteger(30, s("PLResourceSaveVersion"));
        coder.encodeObject(s("0C1D2E3F-DIGGER"), s("PLResourceGuid"));
        coder.encodeObject(s("Digger"), s("PLResourceName"));
        coder.encodeInt32(1, s("PLResourceType"));
        coder.encodeInt64(at(0, 8), s("PLResourceStart"));
        coder.encodeInt64(at(3, 17), s("PLResourceFinish"));
        coder.encodeFloat(960, s("PLResourceBaseWork"));
        // Infinity stands in for a broken cost. The other baseline values of this resource are
        // sound and have to survive it.
        coder.encodeFloat(std::numeric_limits<float>::infinity(), s("PLResourceBaseCost"));
        coder.encodeObject(s("Hired by the day"), s("PLResourceNotes"));
        coder.encodeObject(s("DG"), s("PLResourceInitials"));
        coder.encodeFloat(2.5f, s("PLResourceStandardRate"));
    });
    const auto project = openNativeFile(nativeFileWithKeys(60, [&](PLKeyedArchiver& archiver) {
        // The project task goes first, as element 0 of a project's tasks; Pour follows at 1 and
        // Dig at 2.
        archiver.encodeObject(
            QVariantList { codingVariant(source.projectTask()), codingVariant(pour), codingVariant(dig) }, s("Tasks"));
        archiver.encodeObject(QVariantList { codingVariant(crew), codingVariant(digger) }, s("Resources"));
        archiver.encodeObject(QVariantList { codingVariant(assignment) }, s("Assignments"));
    }));
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->tasks().size(), 3);
    const auto& task = project->tasks()[2];
    EXPECT_EQ(task->name(), s("Dig"));
    EXPECT_EQ(task->guid(), s("0C1D2E3F-DIG"));
    // The old record has no keys for the task mode, the priority or the deadline, so this and the
    // next two values are what the reader fills in.
    EXPECT_EQ(task->taskMode(), PLTaskMode::Automatic);
    EXPECT_EQ(task->priority(), 500);
    EXPECT_EQ(task->deadline(), PLNoDate);
    // The split section became a split of the distribution.
    EXPECT_EQ(task->timephasedData()->splitDuration(), 480);
    // A duration of 480 for the split could be a stored number alone, so the distribution is
    // searched for a period that really is a split.
    EXPECT_TRUE(std::any_of(task->timephasedData()->data().cbegin(), task->timephasedData()->data().cend(),
        [](const PLTimePhasedDataItem& period) { return period.isSplit(); }));
    // The first baseline takes the base keys as its own values; the other ten are empty.
    const auto base = task->baselineAtIndex(0);
    EXPECT_EQ(base->start(), at(0, 8));
    EXPECT_EQ(base->finish(), at(1, 17));
    EXPECT_EQ(base->duration(), 960);
    // The record holds no duration format for its baseline; the baseline still has to come out
    // with one.
    EXPECT_EQ(base->durationFormat(), PLDurationFormat::Days);
    EXPECT_EQ(base->baselineWork(), 720);
    EXPECT_EQ(base->cost(), double(80.25f));
    EXPECT_TRUE(task->baselineAtIndex(1)->isEmpty());
    EXPECT_EQ(task->notes(), s("Dig by hand"));
    EXPECT_EQ(task->contact(), s("Site crew"));
    EXPECT_EQ(task->fixedCost(), 12.5);
    EXPECT_TRUE(task->isExpanded());
    EXPECT_EQ(task->constraintType(), PLConstraintType::StartNoEarlierThan);
    EXPECT_EQ(task->constraintDate(), at(0, 8));

    ASSERT_EQ(project->assignments().size(), 1);
    const auto& read = project->assignments().first();
    EXPECT_EQ(read->task()->name(), s("Pour"));
    EXPECT_EQ(read->resource()->name(), s("Crew"));
    // Half a unit, from the 50 percent of the old layout.
    EXPECT_DOUBLE_EQ(read->units(), 0.5);
    // The record held a single baseline, yet the entry has the full number once it is read.
    ASSERT_EQ(read->baselines().size(), 11);
    const auto assignmentBase = read->baselines().first();
    EXPECT_EQ(assignmentBase->start(), at(0, 8));
    EXPECT_EQ(assignmentBase->finish(), at(0, 17));
    EXPECT_EQ(assignmentBase->baselineWork(), 480);
    EXPECT_EQ(assignmentBase->cost(), 40.5);
    // No GUID stored: the assignment gets a new one.
    EXPECT_FALSE(read->guid().isEmpty());
    EXPECT_EQ(read->notes(), s("Half days"));
    EXPECT_TRUE(read->confirmed());

    ASSERT_EQ(project->resources().size(), 2);
    const auto& resource = project->resources()[1];
    EXPECT_EQ(resource->guid(), s("0C1D2E3F-DIGGER"));
    EXPECT_EQ(resource->notes(), s("Hired by the day"));
    EXPECT_EQ(resource->initials(), s("DG"));
    EXPECT_EQ(resource->standardRate(), 2.5);
    ASSERT_EQ(resource->baselines().size(), 11);
    const auto resourceBase = resource->baselines().first();
    EXPECT_EQ(resourceBase->start(), at(0, 8));
    EXPECT_EQ(resourceBase->finish(), at(3, 17));
    EXPECT_EQ(resourceBase->baselineWork(), 960);
    // A cost that cannot be a cost reads as none.
    EXPECT_EQ(resourceBase->cost(), 0);
}

// Files before version 42 did not keep their dependency cycles: they are found anew, whatever the file says.
TEST(ProjectNativeFile, Version41FindsItsDependencyCyclesAnew)
{
    PLProject source;
    source.setStartDate(at(0, 8));
    auto a = appendTask(source, QStringLiteral("A"));
    auto b = appendTask(source, QStringLiteral("B"));
    // Both links are made but not added to the source project, so it never sees a cycle itself.
    // They only go into the files written below.
    auto there = PLLink::linkWithProject(&source, a.get(), b.get(), PLLinkType::FinishToStart);
    auto back = PLLink::linkWithProject(&source, b.get(), a.get(), PLLinkType::FinishToStart);
    // Makes a file in which the stored flag and list of a cycle can disagree with the links that
    // are really there.
    const auto fileWith = [&](int64_t version, const QList<std::shared_ptr<PLLink>>& links, bool storedCycle) {
        return nativeFileWithKeys(version, [&](PLKeyedArchiver& archiver) {
            archiver.encodeObjects(source.tasks(), QStringLiteral("Tasks"));
            archiver.encodeObjects(links, QStringLiteral("Links"));
            archiver.encodeBool(storedCycle, QStringLiteral("HaveCircularReference"));
            archiver.encodeObjects(
                storedCycle ? QList<std::shared_ptr<PLLink>> { there } : QList<std::shared_ptr<PLLink>>(),
                QStringLiteral("CircularReferences"));
        });
    };

    // The links run in a circle while the file says there is none, and the cycle has to be found.
    const auto withCycle = openNativeFile(fileWith(41, { there, back }, false));
    ASSERT_NE(withCycle, nullptr);
    EXPECT_TRUE(withCycle->haveCircularReference());
    EXPECT_FALSE(withCycle->circularReferences().isEmpty());

    // The other way round: the file reports a cycle, but only A -> B is there, so the report must
    // be dropped while the link stays.
    const auto withoutCycle = openNativeFile(fileWith(41, { there }, true));
    ASSERT_NE(withoutCycle, nullptr);
    EXPECT_FALSE(withoutCycle->haveCircularReference());
    EXPECT_TRUE(withoutCycle->circularReferences().isEmpty());
    EXPECT_EQ(withoutCycle->links().size(), 1);
}

// The Kanban board of a file drops its "next up" column and gets its standard columns in their places
// even when the file lost or moved them; a file without a board keeps the project's own.
TEST(ProjectNativeFile, KanbanColumnsOfAFileLeaveOutNextUp)
{
    const auto column = [](const QString& identifier, int64_t percent) {
        // Made without a project, since the column is only going to be written. Notification is
        // switched off before the title and the percentage are set.
        auto written = std::make_shared<PLKanbanColumn>(nullptr, identifier);
        written->setNotify(false);
        written->setTitle(identifier + QStringLiteral(" title"));
        written->setPercentComplete(percent);
        return codingVariant(written);
    };
    const QByteArray file = nativeFileWithKeys(60, [&](PLKeyedArchiver& archiver) {
        // "In progress" stands before "not started", "next up" is present and "done" is missing,
        // so one file covers the moved, the dropped and the lost column.
        archiver.encodeObject(QVariantList { column(PLKanbanStandardColumnInProgress, 0),
                                  column(PLKanbanStandardColumnNextUp, 0), column(QStringLiteral("Mine"), 40),
                                  column(PLKanbanStandardColumnNotStarted, 0), column(QStringLiteral("Later"), 0) },
            QStringLiteral("ProjectKanbanColumns"));
    });
    const auto project = openNativeFile(file);
    ASSERT_NE(project, nullptr);
    QStringList identifiers;
    for (const auto& read : project->kanbanColumns())
        identifiers.append(read->identifier());
    // "Not started" returns to the front and "done" is added at the end. The custom columns keep
    // their order between them.
    EXPECT_EQ(identifiers,
        (QStringList { PLKanbanStandardColumnNotStarted, PLKanbanStandardColumnInProgress, QStringLiteral("Mine"),
            QStringLiteral("Later"), PLKanbanStandardColumnDone }));
    EXPECT_EQ(project->kanbanColumns().at(2)->title(), QStringLiteral("Mine title"));
    // Two custom columns are on the board, but the one at 0 percent, Later, is not in this sorted
    // list. Only Mine, at 40, is.
    ASSERT_EQ(project->sortedCustomKanbanColumns().size(), 1);
    EXPECT_EQ(project->sortedCustomKanbanColumns().first()->percentComplete(), 40);
    // The column pointer has to lead to a column of the opened board itself.
    EXPECT_EQ(project->projectTask()->kanbanColumn(), project->kanbanColumns().first().get());
    // Saved and read again, the board stays as it was read.
    const auto reopened = openNativeFile(project->exportPLPFileAsTemplate(false));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->kanbanColumns().size(), 5);

    const auto withoutBoard = openNativeFile(nativeFileWithKeys(60, nullptr));
    ASSERT_NE(withoutBoard, nullptr);
    // Without a board in the file the project has just its three standard columns.
    EXPECT_EQ(withoutBoard->kanbanColumns().size(), 3);
}

// A project file without a WBS mask gets its codes rebuilt after reading; a file with one, or a template,
// keeps the codes it holds.
TEST(ProjectNativeFile, WbsCodesAreRebuiltForProjectFilesWithoutAMask)
{
    PLProject source;
    source.setStartDate(at(0, 8));
    auto task = appendTask(source, QStringLiteral("A"));
    // A code set by hand, so that a rebuilt one can be told from one that was kept.
    task->setWbsCode(QStringLiteral("Z.9"));
    for (const bool withMask : { false, true }) {
        // All four combinations are tried. Only a project file without a mask has its codes
        // rebuilt; having a mask or being a template is each enough to keep them.
        for (const bool isTemplate : { false, true }) {
            SCOPED_TRACE(testing::Message() << "mask " << withMask << ", template " << isTemplate);
            const QByteArray file = nativeFileWithKeys(60, [&](PLKeyedArchiver& archiver) {
                archiver.encodeObjects(source.tasks(), QStringLiteral("Tasks"));
                if (withMask)
                    archiver.encodeObject(source.wbsMask(), QStringLiteral("ProjectWBSMask"));
            });
            const auto project = openNativeFile(file, nullptr, isTemplate);
            ASSERT_NE(project, nullptr);
            ASSERT_EQ(project->tasks().size(), 2);
            const bool rebuilt = !withMask && !isTemplate;
            // Compares two yes-or-no answers: the code is still Z.9 exactly when no rebuild was
            // due.
            EXPECT_EQ(project->tasks()[1]->wbsCode() == QStringLiteral("Z.9"), !rebuilt)
                << project->tasks()[1]->wbsCode().toStdString();
        }
    }
}

TEST(ProjectNativeFile, ShareOptionsOfAnOlderDocumentAreReadAndWrittenBackUnchanged)
{
    // As a version without the notes choice wrote them.
    const auto options = testRecord(QStringLiteral("PLShareAppointmentsOptions"), [](PLArchiveWriter& coder) {
        // Neither a resource index nor a choice about notes is written, so the reader has to
        // supply both.
        coder.encodeInteger(2, QStringLiteral("PLShareAppointmentsOptionsCalIndex"));
        coder.encodeInteger(1, QStringLiteral("PLShareAppointmentsOptionsEventIndex"));
        coder.encodeObject(
            QStringList { QStringLiteral("%3%Visit") }, QStringLiteral("PLShareAppointmentsOptionsTitleFields"));
    });
    const auto writeOptions = [&options](PLKeyedArchiver& archiver) {
        archiver.encodeObject(codingVariant(options), QStringLiteral("ShareAppointmentsOptions"));
    };
    const auto project = openNativeFile(nativeFileWithKeys(60, writeOptions));
    ASSERT_NE(project, nullptr);
    const auto reopened = openNativeFile(project->exportPLPFileAsTemplate(false));
    ASSERT_NE(reopened, nullptr);
    // The same checks run on the project read from the hand-written record and on the one saved
    // and opened after it, so nothing may change on the way through the present writer.
    for (const PLProject* read : { project.get(), reopened.get() }) {
        const auto& kept = read->shareAppointmentOptions();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->calendarIndex(), 2u);
        EXPECT_EQ(kept->eventIndex(), 1u);
        EXPECT_EQ(kept->resourceIndex(), 0u);
        // Written before notes could be shared: none are.
        EXPECT_FALSE(kept->includeNotes());
        EXPECT_EQ(kept->titleFields(), QStringList { QStringLiteral("%3%Visit") });
    }
}

TEST_F(RichProject, CustomFiltersAreSavedAndReplaceStandardFiltersOfTheirName)
{
    PLProject& original = *document.project();
    // A copy, so that the standard filter it comes from stays in the project unchanged.
    auto custom = original.taskFilters().value(QStringLiteral("PLTaskFilterCostsGreatherThan"))->copy();
    custom->setName(QStringLiteral("PLTaskCustomFilter"));
    custom->setTitle(QStringLiteral("Expensive"));
    custom->setIsCustom(true);
    custom->rules().first()->setValue(1000);
    // This copy keeps the name of the standard filter. It therefore takes that filter's place
    // instead of standing beside it, as the two renamed copies do.
    auto replacing = original.taskFilters().value(QStringLiteral("PLTaskFilterCritical"))->copy();
    replacing->setIsCustom(true);
    replacing->setTitle(QStringLiteral("Own critical"));
    replacing->setFilterOption(1);
    auto resources = original.resourceFilters().value(QStringLiteral("PLResourceFilterWork"))->copy();
    resources->setName(QStringLiteral("PLResourceCustomFilter"));
    resources->setIsCustom(true);
    // Gets the whole set, the present filters followed by the three new ones, so the replacing
    // filter comes after the standard one of the same name.
    original.updateFiltersWithFiltersInArray(
        original.taskFilters().values() + original.resourceFilters().values() + QList { custom, replacing, resources });
    // Written straight into the project's own map: a filter name leads to a view, and the view to
    // the value of each rule.
    original.filterValues().insert(QStringLiteral("PLTaskCustomFilter"),
        QVariantMap { { QStringLiteral("PLTaskGantt"), QVariantMap { { QStringLiteral("PLTaskCost0"), 5 } } } });

    const auto opened = openNativeFile(original.exportPLPFileAsTemplate(false));
    ASSERT_NE(opened, nullptr);
    // Reading ends with a recalculation: from then on, saving and opening changes nothing.
    const QByteArray saved = opened->exportPLPFileAsTemplate(false);
    const auto reopened = openNativeFile(saved);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->taskFilters().size(), 12);
    EXPECT_EQ(reopened->resourceFilters().size(), 10);
    const auto read = reopened->taskFilters().value(QStringLiteral("PLTaskCustomFilter"));
    // Proves that the custom filter came back under its own name before its title and rule value
    // are looked at.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->title(), QStringLiteral("Expensive"));
    EXPECT_EQ(read->rules().first()->value(), QVariant(1000));
    const auto critical = reopened->taskFilters().value(QStringLiteral("PLTaskFilterCritical"));
    EXPECT_TRUE(critical->isCustom());
    EXPECT_EQ(critical->filterOption(), 1);
    EXPECT_EQ(reopened->resourceFilters().value(QStringLiteral("PLResourceCustomFilter"))->filterType(),
        PLResourceFilterType);
    EXPECT_EQ(reopened->filterValues(), original.filterValues());
    // Nothing of the task filters may be left among the values kept only to be written back, which
    // would mean they had not been understood.
    EXPECT_TRUE(reopened->keptArchiveValues().value(QStringLiteral("TaskFilters")).toMap().isEmpty());
    // Read through their classes, the filters are written back as they were read.
    EXPECT_EQ(reopened->exportPLPFileAsTemplate(false), saved);
}

TEST_F(RichProject, TemplatesLeaveOutThePasswordAndStartToday)
{
    PLProject& original = *document.project();
    original.setPassword(QStringLiteral("0123456789abcdef0123456789abcdef"));
    // Nine o'clock, not the usual eight, so that it shows below whether a template keeps the time
    // of day.
    original.setStartDate(at(0, 9));
    const QByteArray projectFile = original.exportPLPFileAsTemplate(false);
    const QByteArray templateFile = original.exportPLPFileAsTemplate(true);

    // Removed with its contents when the test ends. Real files are needed, as the functions used
    // below take a path.
    QTemporaryDir folder;
    const QString projectPath = folder.filePath(QStringLiteral("plan.plp6"));
    const QString templatePath = folder.filePath(QStringLiteral("plan.plt6"));
    {
        // The block around it closes the file, so the bytes are on disk before anything reads them
        // by path.
        QFile file(projectPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(projectFile);
    }
    {
        QFile file(templatePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(templateFile);
    }
    // Reads the properties alone from the path, without opening the project. The result is empty
    // when the file cannot be read, as the missing file below shows.
    const auto projectProps = PLProject::readPLPFileProps(projectPath);
    ASSERT_TRUE(projectProps.has_value());
    EXPECT_EQ(projectProps->value(QStringLiteral("com_plenko_password")).toString(), original.password());
    EXPECT_EQ(projectProps->value(QStringLiteral("com_plenko_numberOfTasks")).toLongLong(), original.numberOfTasks());
    EXPECT_EQ(projectProps->value(QStringLiteral("com_plenko_title")).toString(), QStringLiteral("Bridge"));
    const auto templateProps = PLProject::readPLPFileProps(templatePath);
    ASSERT_TRUE(templateProps.has_value());
    EXPECT_FALSE(templateProps->contains(QStringLiteral("com_plenko_password")));
    EXPECT_FALSE(templateProps->contains(QStringLiteral("com_plenko_passwordHint")));
    EXPECT_FALSE(PLProject::readPLPFileProps(folder.filePath(QStringLiteral("missing.plp6"))).has_value());

    PLProject fromTemplate;
    PLError error;
    ASSERT_TRUE(fromTemplate.loadTemplate(templatePath, &error)) << error.localizedFailureReason().toStdString();
    EXPECT_NE(fromTemplate.guid(), original.guid());
    EXPECT_TRUE(fromTemplate.password().isEmpty());
    // The day is that on which the new project was made, and the 9 * 60 minutes are the template's
    // own time of day.
    EXPECT_EQ(fromTemplate.startDate(), startOfDay(fromTemplate.creationDate()) + 9 * 60);
    EXPECT_EQ(fromTemplate.baselineSaveDate(0), PLNoDate);
    // Tasks get new GUIDs too, so the old one finds nothing, although the number of tasks is the
    // same.
    const auto task = fromTemplate.taskWithGuid(design->guid());
    EXPECT_EQ(task, nullptr);
    EXPECT_EQ(fromTemplate.numberOfTasks(), original.numberOfTasks());

    PLProject missing;
    EXPECT_FALSE(missing.loadTemplate(folder.filePath(QStringLiteral("missing.plt6")), &error));
}

TEST(ProjectNativeFile, PropertiesOfANewPlanAndItsPercentagesInTheLocalesForm)
{
    // A default-constructed QLocale is a copy of the current default, kept so that it can be put
    // back.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    PLProject project;
    const auto summary = project.projectTask();
    ASSERT_NE(summary, nullptr);
    summary->setPercentComplete(45);
    summary->setPercentWorkComplete(100);
    const QVariantMap props = project.projectProps();
    // Put back before the results are checked; the texts were formed by projectProps() while the
    // German locale was set.
    QLocale::setDefault(previous);

    // German puts a no-break space between the number and the percent sign.
    EXPECT_EQ(props.value(QStringLiteral("com_plenko_projectPercentComplete")).toString(), QStringLiteral("45\u00A0%"));
    EXPECT_EQ(
        props.value(QStringLiteral("com_plenko_projectPercentWorkComplete")).toString(), QStringLiteral("100\u00A0%"));
    // A plan without resources gives a list with one empty name, not an empty list.
    EXPECT_EQ(props.value(QStringLiteral("com_plenko_resourceNames")).toStringList(), QStringList { QString() });
    EXPECT_EQ(props.value(QStringLiteral("com_plenko_numberOfResources")).toLongLong(), 0);
    // The project task itself is counted.
    EXPECT_EQ(props.value(QStringLiteral("com_plenko_numberOfTasks")).toLongLong(), 1);
    EXPECT_EQ(props.value(QStringLiteral("com_plenko_subject")).toString(), QString(QLatin1String("")));
}

TEST_F(RichProject, EntityRepairsOnReading)
{
    PLProject& p = *document.project();
    // Parentheses in a resource name come back as square brackets. The changes that follow put
    // values into the file which the reader has to mend, one rule for each.
    crew->setName(QStringLiteral("Crane (big)"));
    steel->setEmailAddress(QStringLiteral("steel@example.com"));
    // On this resource neither an e-mail address nor more than one unit survives reading.
    steel->setMaxUnits(4);
    permit->setOvertimeCost(-5);
    // Too high a priority falls back to 500, not to some upper limit, while the 9999 on the next
    // task is still accepted.
    design->setPriority(50000);
    review->setPriority(9999);
    const auto opened = openNativeFile(p.exportPLPFileAsTemplate(false));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->resourceWithGuid(crew->guid())->name(), QStringLiteral("Crane [big]"));
    EXPECT_TRUE(opened->resourceWithGuid(steel->guid())->emailAddress().isEmpty());
    EXPECT_DOUBLE_EQ(opened->resourceWithGuid(steel->guid())->maxUnits(), 1.0);
    EXPECT_DOUBLE_EQ(opened->resourceWithGuid(permit->guid())->overtimeCost(), 0);
    EXPECT_EQ(opened->taskWithGuid(design->guid())->priority(), 500);
    EXPECT_EQ(opened->taskWithGuid(review->guid())->priority(), 9999);
}

} // namespace

namespace {

// Python's plistlib, written by others than us, reads both archives of this file (see check_native_file.py).
TEST_F(RichProject, WritesNativeFileForPlistlib)
{
    const QString folder = QStringLiteral(PLENKO_TEST_OUTPUT_DIR "/native");
    // Creates parent folders as needed and also succeeds when the folder is already there, so the
    // test can run again.
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/plan.plp6"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray data = document.project()->exportPLPFileAsTemplate(false);
    // Compares the number of bytes written, so that a short write fails here and not later in the
    // script.
    ASSERT_EQ(file.write(data), data.size());
}

} // namespace

namespace {

TEST_F(RichProject, AssignmentsWithoutTheirResourceAreDroppedAndOpenFinishesRecomputed)
{
    PLProject& p = *document.project();
    // The permit is no longer in the project: its assignment refers to a resource the file does not hold.
    p.removeResourceFromList(permit.get());
    // The crew's assignment on Build, which stays valid because its resource is still in the
    // project.
    const auto work = p.assignments().first();
    // The largest possible time stands for a finish that is still open. The reader has to replace
    // it with a real one, after the start.
    work->setFinish(std::numeric_limits<int64_t>::max());
    const auto opened = openNativeFile(p.exportPLPFileAsTemplate(false));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->resources().size(), 2);
    // Three assignments less the one for the permit.
    ASSERT_EQ(opened->assignments().size(), 2);
    const auto readWork = opened->assignmentWithGuid(work->guid());
    ASSERT_NE(readWork, nullptr);
    EXPECT_NE(readWork->finish(), std::numeric_limits<int64_t>::max());
    EXPECT_GT(readWork->finish(), readWork->start());
    // Goes through the tasks as well, as a dropped assignment must also be gone from the list its
    // task keeps.
    for (const auto& task : opened->tasks()) {
        for (const auto& assignment : task->assignments())
            EXPECT_NE(assignment->resource(), nullptr);
    }
}

} // namespace

namespace {

TEST_F(RichProject, ATemplateKeepsTheWorkingTimeOfConstraintDatesFromTheProjectStart)
{
    // Wednesday 08:00 lies two working days after the template's start, Monday 08:00.
    review->setConstraintType(PLConstraintType::StartNoEarlierThan);
    review->setConstraintDate(at(2, 8));
    PLProject fromTemplate;
    PLError error;
    // Saved as a template and loaded as one: the second argument here has to agree with the one
    // given to the export.
    ASSERT_TRUE(fromTemplate.loadPLPFile(document.project()->exportPLPFileAsTemplate(true), true, &error))
        << error.localizedFailureReason().toStdString();
    // Found by place, because the new plan has given its tasks new GUIDs.
    const auto task = fromTemplate.tasks().last();
    ASSERT_EQ(task->name(), QStringLiteral("Review"));
    EXPECT_EQ(task->constraintType(), PLConstraintType::StartNoEarlierThan);
    // Worked out with the new plan's own calendar: 2 * 480 working minutes from its start.
    // Counting calendar days could land on a weekend, depending on the day the test runs.
    const PLDateTime expected
        = fromTemplate.projectCalendar()->startForDate(fromTemplate.startDate(), 2 * 480, false, false);
    EXPECT_EQ(task->constraintDate(), expected);
    EXPECT_NE(task->guid(), review->guid());
    EXPECT_EQ(task->baselineAtIndex(0)->start(), PLNoDate);
}

} // namespace

namespace {

TEST_F(RichProject, AResourcesAssignmentsAreInStartOrderAfterOpening)
{
    PLProject& p = *document.project();
    // Written after the assignment on Build, the assignment on Design starts before it.
    p.addAssignment(PLAssignment::assignmentWithProject(&p, design.get(), crew.get(), 1.0));
    // With this one the crew has three assignments, written in the order Build, Design, Review.
    p.addAssignment(PLAssignment::assignmentWithProject(&p, review.get(), crew.get(), 1.0));
    rebuildProject(p);
    // The order of the list and the order of the dates have to differ, or reading would have
    // nothing to sort.
    ASSERT_LT(design->start(), build->start());
    const auto opened = openNativeFile(p.exportPLPFileAsTemplate(false));
    ASSERT_NE(opened, nullptr);
    const auto readCrew = opened->resourceWithGuid(crew->guid());
    ASSERT_NE(readCrew, nullptr);
    const auto assignments = readCrew->assignments();
    ASSERT_EQ(assignments.size(), 3);
    EXPECT_EQ(assignments.first()->task()->name(), QStringLiteral("Design"));
    // The first name alone would leave the other two unchecked, so the whole list is tested for
    // rising starts.
    EXPECT_TRUE(std::is_sorted(assignments.cbegin(), assignments.cend(),
        [](const auto& a, const auto& b) { return a->start() < b->start(); }));
}

// A baseline's distribution keeps its own span: a file from Microsoft Project gives baselines whose dates say
// another, and a night shift a distribution from the next day. The read once gave it the baseline's dates.
TEST_F(RichProject, ABaselinesDistributionKeepsItsOwnDatesThroughTheFile)
{
    const std::shared_ptr<PLBaseline> baseline = design->baselineAtIndex(0);
    ASSERT_FALSE(baseline->timephasedData()->data().isEmpty());
    // The baseline's own dates are pulled away from its distribution: the start goes back a whole
    // day, 24 * 60 minutes, and the finish is removed. A reader that laid the distribution over
    // these dates would move it.
    baseline->setStart(baseline->start() - 24 * 60);
    baseline->setFinish(PLNoDate);
    // Taken after the dates were changed, as the state that goes into the file.
    const QVariantMap distribution = snapshotOfTimephasedData(*baseline->timephasedData());
    const auto opened = openNativeFile(document.project()->exportPLPFileAsTemplate(false));
    ASSERT_NE(opened, nullptr);
    const std::shared_ptr<PLBaseline> read = opened->taskWithGuid(design->guid())->baselineAtIndex(0);
    EXPECT_EQ(read->start(), baseline->start());
    EXPECT_EQ(read->finish(), PLNoDate);
    const QVariantMap readDistribution = snapshotOfTimephasedData(*read->timephasedData());
    EXPECT_TRUE(readDistribution == distribution)
        << describeSnapshotDifference(distribution, readDistribution).toStdString();
}

// A Microsoft Project file marks its split tasks; the mark once went at the first save.
TEST_F(RichProject, ATasksSplitMarkIsKept)
{
    build->setIsSplitTask(true);
    const auto opened = openNativeFile(document.project()->exportPLPFileAsTemplate(false));
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->taskWithGuid(build->guid())->isSplitTask());
    // The mark must come from the file for each task, so one that never had it is checked as well.
    EXPECT_FALSE(opened->taskWithGuid(review->guid())->isSplitTask());
}

} // namespace

namespace {

/// What a chart draws of a task: its dates and the pieces of its bar.
struct DrawnTask
{
    PLDuration duration = 0;
    int64_t percentComplete = 0;
    // Start, finish and whether the piece is a split, in the order in which the bar is drawn.
    std::vector<std::tuple<PLDateTime, PLDateTime, bool>> sections;
};

DrawnTask drawnTask(const PLTask& task)
{
    // Copies plain values out of the task, so that what was drawn can be compared without its
    // section objects.
    DrawnTask drawn { task.duration(), task.percentComplete(), {} };
    for (const auto& section : task.taskSections())
        drawn.sections.emplace_back(section->start(), section->finish(), section->isSplit());
    return drawn;
}

/// The rich project with its tasks in one scheduling mode.
class RichTemplate : public RichProject, public testing::WithParamInterface<PLTaskMode>
{
};

} // namespace

TEST_P(RichTemplate, ANewPlanFromItIsAValidScheduleThatDrawsAsTheTemplateDid)
{
    PLProject& p = *document.project();
    for (const auto& task : { design, build, review })
        task->setTaskMode(GetParam());
    rebuildProject(p);
    // Half of Design, entered as a fraction. The rebuild before it gives the tasks their dates in
    // the chosen mode, and the one after it settles the progress.
    ASSERT_TRUE(design->setValue(0.5, QStringLiteral("PLTaskPercentComplete"), false, false, {}));
    rebuildProject(p);
    // Progress typed in, progress from an assignment's actual work, and none.
    ASSERT_EQ(design->percentComplete(), 50);
    ASSERT_GT(build->percentComplete(), 0);
    ASSERT_EQ(review->percentComplete(), 0);

    PLProject fromTemplate;
    PLError error;
    ASSERT_TRUE(fromTemplate.loadPLPFile(p.exportPLPFileAsTemplate(true), true, &error));
    // The new plan begins after the old one has ended. Any date left over from the template would
    // therefore lie before the new start and fail the checks below.
    ASSERT_GT(fromTemplate.startDate(), p.finishDate());
    EXPECT_GE(fromTemplate.finishDate(), fromTemplate.startDate());
    for (const auto& original : { design, build, review }) {
        SCOPED_TRACE(original->name().toStdString());
        // GUIDs are new, so the copy is found at the same index, and its name is compared to be
        // sure of the match.
        const auto copy = fromTemplate.tasks().at(p.tasks().indexOf(original));
        ASSERT_EQ(copy->name(), original->name());
        EXPECT_GE(copy->start(), fromTemplate.startDate());
        EXPECT_LE(copy->start(), copy->finish());
        // Only whether a task has started must agree; the actual start itself moves with the plan.
        EXPECT_EQ(copy->actualStart() != PLNoDate, original->actualStart() != PLNoDate);
        const DrawnTask before = drawnTask(*original), after = drawnTask(*copy);
        EXPECT_EQ(after.duration, before.duration);
        EXPECT_EQ(after.percentComplete, before.percentComplete);
        // The bar keeps its pieces, all of them inside the task's new dates.
        ASSERT_EQ(after.sections.size(), before.sections.size());
        for (size_t i = 0; i < after.sections.size(); ++i) {
            // The times of a piece may differ from the template's, so they are held against the
            // copy's own dates. Only the kind of each piece is compared with the original.
            const auto [start, finish, split] = after.sections[i];
            EXPECT_EQ(split, std::get<2>(before.sections[i]));
            EXPECT_GE(start, copy->start());
            EXPECT_LE(start, finish);
            EXPECT_LE(finish, copy->finish());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ProjectNativeFile, RichTemplate, testing::Values(PLTaskMode::Automatic, PLTaskMode::Manual),
    [](const testing::TestParamInfo<PLTaskMode>& info) {
        // Puts the mode into the test's name in place of a bare number.
        return std::string(info.param == PLTaskMode::Manual ? "Manual" : "Automatic");
    });

namespace {

// The late dates of the network stay apart from the shown ones where the calculation says so: a started task
// shows its start as its late start and keeps the late dates of the network from before it started, which the
// calculation after a read does not compute again. A read once took the shown dates for both.
TEST_F(RichProject, RealLateDatesApartFromTheShownOnesAreKept)
{
    PLProject& p = *document.project();
    // Only a started task shows its start as its late start, so Build has to have begun.
    ASSERT_NE(build->actualStart(), PLNoDate);
    // What a calculation before the task started left it with: a later late span than its start gives now.
    build->setRealLateStart(build->start() + 2 * 24 * 60);
    // Two whole days, 2 * 24 * 60 minutes, are added to both ends, so the span keeps its length
    // and clearly differs from the shown one.
    build->setRealLateFinish(build->finish() + 2 * 24 * 60);
    // Marks the project first, so that the calculation really runs. It has to leave the real late
    // dates of a started task as they were set.
    p.setNeedsRecalc(true);
    p.recalcProject();
    // If the calculation had made the two equal again, the comparison after reading could not tell
    // them apart.
    ASSERT_NE(build->realLateStart(), build->lateStart());
    const auto opened = openNativeFile(p.exportPLPFileAsTemplate(false));
    ASSERT_NE(opened, nullptr);
    // Checks all tasks and not just Build, so that those whose two kinds of late dates agree are
    // covered too.
    for (const auto& task : p.tasks()) {
        SCOPED_TRACE(task->name().toStdString());
        const auto read = opened->taskWithGuid(task->guid());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->realLateStart(), task->realLateStart());
        EXPECT_EQ(read->realLateFinish(), task->realLateFinish());
        EXPECT_EQ(read->lateStart(), task->lateStart());
        EXPECT_EQ(read->lateFinish(), task->lateFinish());
    }
}

// A file written before the real late dates were kept gives its tasks the shown late dates for them.
TEST(ProjectNativeFile, RealLateDatesOfAnEarlierFileAreTheShownOnes)
{
    // A stored file and not one made here, because the present writer would put the real late
    // dates in.
    QFile file(QStringLiteral(PLENKO_TEST_DATA_DIR "/fuzz/corpus/native_document/plan.plp6"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto opened = openNativeFile(file.readAll());
    ASSERT_NE(opened, nullptr);
    // More than the project task alone, or the loop would check next to nothing.
    ASSERT_GT(opened->tasks().size(), 1);
    for (const auto& task : opened->tasks()) {
        SCOPED_TRACE(task->name().toStdString());
        EXPECT_EQ(task->realLateStart(), task->lateStart());
        EXPECT_EQ(task->realLateFinish(), task->lateFinish());
    }
}

} // namespace

namespace {

// A project without tasks that a file or a new start date moves keeps its summary's distribution within the
// summary's span; the distribution once stayed where the project was made, and a read laid it out anew.
TEST(ProjectNativeFile, AnEmptyProjectsSummaryDistributionFollowsItsStartAndComesBack)
{
    // Stops the clock, so that the day on which a new project is made does not depend on when the
    // test runs.
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    // The chosen starts lie years apart, before as well as after the fixed clock, so the summary
    // has to be moved in either direction.
    const PLDateTime starts[]
        = { at(0, 8), dateTimeFromYearMonthDay(2008, 3, 3) + 8 * 60, dateTimeFromYearMonthDay(2031, 9, 1) + 8 * 60 };
    for (const PLDateTime start : starts) {
        SCOPED_TRACE(start);
        PLProject project;
        project.setStartDate(start);
        // Asks for the calculation explicitly, so that the summary's distribution is laid out for
        // the new start before it is looked at.
        project.setNeedsRecalc(true);
        project.recalcProject();
        const auto summary = project.projectTask();
        ASSERT_NE(summary, nullptr);
        // Each period must lie within the summary's span, which it would not do if it had stayed
        // at the day the project was made.
        for (const PLTimePhasedDataItem& period : summary->timephasedData()->data()) {
            EXPECT_GE(period.start(), summary->start());
            EXPECT_LE(period.finish(), summary->finish());
        }
        const QVariantMap before = snapshotOfTimephasedData(*summary->timephasedData());
        const auto opened = openNativeFile(project.exportPLPFileAsTemplate(false));
        ASSERT_NE(opened, nullptr);
        const QVariantMap read = snapshotOfTimephasedData(*opened->projectTask()->timephasedData());
        EXPECT_TRUE(read == before) << describeSnapshotDifference(before, read).toStdString();
    }
}

// A manually scheduled task read from another program may start before its calendar's working time, and its
// assignment with it: the periods of both begin at that start. Opening the saved file takes the task's
// calculation calendar again, with its resources' calendars; the periods stay where the file has them.
TEST(ProjectNativeFile, AManualTasksPeriodsStartingOutsideWorkingTimeComeBackWhereTheyStart)
{
    FixedClock clock { dateTimeFromYearMonthDay(2026, 6, 1) + 10 * 60 };
    PLProject project;
    project.setStartDate(at(0, 8));
    const auto task = appendTask(project, QStringLiteral("Survey"));
    const auto anna = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
    task->PLEntry::setTaskMode(PLTaskMode::Manual);
    const auto assignment = PLAssignment::assignmentWithProject(&project, task.get(), anna.get(), 1.0);
    project.addAssignment(assignment);
    // The last rebuild. The dates, work and periods set below stand as given, as they would after
    // an import.
    rebuildProject(project);

    // Two days of work from 07:00 on Monday, an hour before the calendar's 08:00, as the file gives them.
    const PLDateTime start = at(0, 7);
    const PLDateTime finish = at(1, 17);
    // Offsets count working minutes from the start and the cumulative work runs on: 480 after the
    // first day, 960 after the second.
    const QList<PLMppTimephasedWorkDataItem> records {
        { .offset = 0, .duration = 480, .cummulativeWork = 480, .regularWork = 480 },
        { .offset = 480, .duration = 480, .cummulativeWork = 960, .regularWork = 480 },
    };
    // The shown and the manual dates are set alike, so the task says the same whichever of them is
    // read.
    task->setStart(start);
    task->setFinish(finish);
    task->setManualStart(start);
    task->setManualFinish(finish);
    task->setDuration(960);
    task->setManualDuration(960);
    task->setWork(960);
    assignment->setStart(start);
    assignment->setFinish(finish);
    assignment->setDuration(960);
    assignment->setWork(960);
    // Comes after the dates and the work have been set, so the periods are laid out from the start
    // at 07:00.
    assignment->addMppTimephasedWork(records);
    task->addMppTimephasedWork(records);
    // Both distributions have to begin at 07:00 before the save. Had they been moved to the
    // calendar's 08:00 already, the round trip would prove nothing.
    for (const PLTimephasedData* data : { task->timephasedData(), assignment->timephasedData() }) {
        ASSERT_FALSE(data->data().isEmpty());
        ASSERT_EQ(data->data().first().start(), start);
    }

    const QVariantMap taskBefore = snapshotOfTimephasedData(*task->timephasedData());
    const QVariantMap assignmentBefore = snapshotOfTimephasedData(*assignment->timephasedData());
    const auto opened = openNativeFile(project.exportPLPFileAsTemplate(false));
    ASSERT_NE(opened, nullptr);
    const auto read = taskNamed(*opened, QStringLiteral("Survey"));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->assignments().size(), 1);
    EXPECT_EQ(read->start(), start);
    // Compares the whole distribution and not just its first start, so that periods moved or cut
    // to working time further on would show as well.
    const QVariantMap taskRead = snapshotOfTimephasedData(*read->timephasedData());
    EXPECT_TRUE(taskRead == taskBefore) << describeSnapshotDifference(taskBefore, taskRead).toStdString();
    const QVariantMap assignmentRead = snapshotOfTimephasedData(*read->assignments().first()->timephasedData());
    EXPECT_TRUE(assignmentRead == assignmentBefore)
        << describeSnapshotDifference(assignmentBefore, assignmentRead).toStdString();
}

} // namespace
