#pragma once

#include "ResourceTestSupport.h"
#include "document/PLKeyedArchiver.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLDataExtensions.h"
#include "model/assignments/PLAssignment.h"
#include "model/tasks/PLLink.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLError.h"
#include "support/FixedClock.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <functional>
#include <memory>

/// A version-6 file around a keyed archive, built by hand as another writer (or a damaged file) would.
inline QByteArray nativeContainer(const QByteArray& archive, const QByteArray& properties)
{
    const QByteArray compressed = zlibCompressed(archive);
    QByteArray file(68, '\0');
    qToLittleEndian<quint32>(0x504C6236, file.data() + 32);
    qToLittleEndian<qint32>(qint32(properties.size()), file.data() + 36);
    const QByteArray digest = QCryptographicHash::hash(compressed, QCryptographicHash::Sha256);
    file.replace(0, 32, digest);
    return file + properties + compressed;
}

/// A version-6 file whose archive holds only what the callback writes (plus the keys it needs to be read).
inline QByteArray nativeFileWithKeys(int64_t saveVersion, const std::function<void(PLKeyedArchiver&)>& write)
{
    PLKeyedArchiver archiver;
    archiver.encodeObject(QStringLiteral("6.0"), QStringLiteral("FileVersion"));
    archiver.encodeInteger(saveVersion, QStringLiteral("PLProjectSaveVersion"));
    archiver.encodeInt64(at(0, 8), QStringLiteral("StartDate"));
    if (write)
        write(archiver);
    return nativeContainer(archiver.finishEncoding(), PLArchiveWriter::archivedData(QVariantMap()));
}

/// A project read from file data; null (with the error) when the reader refused it.
inline std::unique_ptr<PLProject> openNativeFile(
    const QByteArray& data, PLError* error = nullptr, bool isTemplate = false)
{
    auto project = std::make_unique<PLProject>();
    if (!project->loadPLPFile(data, isTemplate, error))
        return nullptr;
    return project;
}

/// A project with every kind of entry: an outline with a split task, links with lag, a baseline and notes;
/// the three resource types with rate tables; assignments with a contour and actual work; a calendar with
/// an exception; a configured view. The clock stands still while it lives, so that the creation dates the
/// project and its entries take, and what a read stamps, are one reading.
class RichProject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PLProject& p = *document.project();
        p.setStartDate(at(0, 8));
        p.setTitle(QStringLiteral("Bridge"));
        p.setAuthor(QStringLiteral("Ada"));
        p.setKeywords(QStringLiteral("steel; river"));
        p.setComments(QStringLiteral("Two spans.\nOne pier."));
        p.setCurrentViewName(QStringLiteral("PLTaskGantt"));

        auto holidays = PLCalendarException::createWithCalendar(p.projectCalendar().get());
        holidays->setName(QStringLiteral("Works holiday"));
        holidays->setStart(at(3, 0));
        holidays->setFinish(at(3, 0));
        p.projectCalendar()->addException(holidays);
        // The project summary task exists already: its calculation calendar must see the holiday too.
        p.projectTask()->rebuildCalcCalendar();

        phase = appendTask(p, QStringLiteral("Phase"));
        design = appendTask(p, QStringLiteral("Design"), phase.get());
        build = PLTask::taskWithProject(&p, QStringLiteral("Build"), p.startDate(), 3 * 480);
        p.appendTask(build);
        phase->addChildTask(build);
        review = appendTask(p, QStringLiteral("Review"));
        for (const auto& task : { phase, design, build, review })
            task->setTaskMode(PLTaskMode::Automatic);
        design->setNotes(QStringLiteral("Two variants, then pick one."));
        p.addLink(PLLink::linkWithProject(&p, design.get(), build.get(), PLLinkType::FinishToStart, 60), false, false);
        p.addLink(PLLink::linkWithProject(&p, build.get(), review.get(), PLLinkType::StartToStart), false, false);
        rebuildProject(p);

        crew = appendResource(p, QStringLiteral("Crew"), PLResourceType::Work);
        crew->addCostRateItems({ rateRow(PLDistantFutureDateTime, 1.5, 2.0, 10) }, 0);
        crew->addCostRateItems({ rateRow(at(10, 0), 1.0), rateRow(PLDistantFutureDateTime, 1.25) }, 1);
        steel = appendResource(p, QStringLiteral("Steel"), PLResourceType::Material);
        steel->setMaterialLabel(QStringLiteral("t"));
        steel->addCostRateItems({ rateRow(PLDistantFutureDateTime, 300) }, 0);
        permit = appendResource(p, QStringLiteral("Permit"), PLResourceType::Cost);

        auto work = PLAssignment::assignmentWithProject(&p, build.get(), crew.get(), 1.0);
        p.addAssignment(work);
        work->workContourDidChange(PLWorkContour::BackLoaded, false);
        auto material = PLAssignment::assignmentWithProject(&p, build.get(), steel.get(), 2.0);
        p.addAssignment(material);
        auto cost = PLAssignment::assignmentWithProject(&p, review.get(), permit.get(), 1.0);
        p.addAssignment(cost);
        rebuildProject(p);

        work->setActualWork(240);
        work->actualWorkDidChange(false);
        design->addSplitFromDate(at(0, 13), at(1, 8));
        rebuildProject(p);
        design->saveBaseline(0);
        p.setBaselineSaveDate(at(0, 9), 0);

        auto gantt = PLContentViewDisplayConfig::create<PLGanttViewDisplayConfig>(QStringLiteral("PLTaskGantt"), &p);
        p.setDisplayConfig(gantt, QStringLiteral("PLTaskGantt"));
        // What every read sets: the current date follows today, scheduling messages are shown.
        p.setShowSchedulingMessages(true);
        rebuildProject(p);
    }

    FixedClock clock;
    PLDocument document;
    std::shared_ptr<PLTask> phase, design, build, review;
    std::shared_ptr<PLResource> crew, steel, permit;
};
