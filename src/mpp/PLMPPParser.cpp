/*
 * Turns an MPP compound file into a filled project. The loadMPPFile and loadMPPStorage functions
 * reset the uid counters, build a parser and pass its last error on as a PLError. Inside the
 * parser the entry points meet in parseStorage(), which reads CompObj first because its format
 * text decides which reader runs. The summary properties are copied next, then the reader runs
 * under LoadingState, and finishProject() calculates what the file does not give directly.
 * Failures come back as false with the reason in m_lastError.
 */
#include "mpp/PLMPPParser.h"

#include "foundation/PLDateData.h"
#include "foundation/PLException.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLWBSMask.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLMpp8Reader.h"
#include "mpp/PLMppPropertySet.h"
#include "mpp/PLMppStorage.h"
#include "mpp/PLMppUtility.h"
#include "mpp/PLMppVersionReader.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLLog.h"
#include "platform/PLScopedSwitches.h"

#include <QFile>

#include <exception>
#include <new>
#include <optional>

namespace {

const QString invalidFileText = QStringLiteral("Invalid ms-ole-file.");
const QString unknownFormatText = QStringLiteral("Can't open file: Unknown Format");
// The first length word stands after a 28-byte header. A text of 22 bytes, its closing zero
// included, then fills bytes 32 to 53, and the next length word is at 54.
constexpr int64_t compObjTextsAt = 28;

/// The project's loading state for one read: inFileLoad, undo and notifications off, the four batch
/// flags on. Every flag gets its earlier value back on every way out; the batch flags and inFileLoad
/// already when the reader is done, before the project is finished.
class LoadingState
{
public:
    // The members are set up in declaration order and undone in reverse, so inFileLoad is raised
    // first and, if nothing ended it earlier, lowered after the batch flags.
    explicit LoadingState(PLProject& project)
        : m_fileLoad(std::in_place, project, &PLProject::inFileLoad, &PLProject::setInFileLoad, true)
        , m_quiet(project)
        , m_batch(project, PLMultipleEntries::All)
    { }
    ~LoadingState() { endFileLoad(); }

    // Runs twice on the successful path, once by call and once from the destructor, so both steps
    // must bear repeating. The quiet scope is left alone: undo and notifications stay off until
    // the object goes.
    void endFileLoad()
    {
        m_batch.restore();
        m_fileLoad.reset();
    }

    LoadingState(const LoadingState&) = delete;
    LoadingState& operator=(const LoadingState&) = delete;

private:
    // Optional so that the setting can be ended before the object is destroyed.
    std::optional<PLScopedSetting<PLProject>> m_fileLoad;
    PLQuietScope<PLProject> m_quiet;
    PLMultipleEntriesScope<PLProject> m_batch;
};

/// One zero-terminated CompObj text whose length word stands at position; the text must lie within the
/// stream. Advances the position past it.
QString compObjText(PLMppBytes bytes, int64_t& position)
{
    const int64_t length = getInt(bytes, position);
    if (!bytes.contains(position + 4, length)) {
        // A length that runs past the stream leaves no way to find the next text, so the position
        // goes to the end instead of into the middle of the data.
        position = bytes.size();
        return QString();
    }
    QByteArray text = copyByteArray(bytes, position + 4, length);
    position += 4 + length;
    // The text ends at its first zero byte; without one the whole length is taken.
    const qsizetype end = text.indexOf('\0');
    return QString::fromUtf8(end < 0 ? text : text.left(end));
}

// The comparison is exact, and a null result means that the format has no reader, which
// readWithReader() reports as an unknown format. MPP9, MPP12 and MPP14 share one reader class and
// differ in the calendar layout passed to it.
std::unique_ptr<PLMppReader> readerForFormat(const QString& format, PLProject& project, const PLMppStorage& file)
{
    if (format == QLatin1String("MSProject.MPP9"))
        return std::make_unique<PLMppVersionReader>(project, file, PLMppCalendarLayout::Mpp9);
    if (format == QLatin1String("MSProject.MPP8"))
        return std::make_unique<PLMpp8Reader>(project, file);
    if (format == QLatin1String("MSProject.MPP12"))
        return std::make_unique<PLMppVersionReader>(project, file, PLMppCalendarLayout::Mpp12);
    if (format == QLatin1String("MSProject.MPP14"))
        return std::make_unique<PLMppVersionReader>(project, file, PLMppCalendarLayout::Mpp14);
    return nullptr;
}

/// The leading integer of a text, as the revision number is stored; 0 when there is none.
int64_t leadingInteger(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed.at(end) == QLatin1Char('-') || trimmed.at(end) == QLatin1Char('+')))
        ++end;
    // At most 18 characters are taken, sign included, which always fits 64 bits, so the conversion
    // cannot overflow. " 12b" gives 12; a text without leading digits leaves nothing to convert
    // and gives 0.
    while (end < trimmed.size() && trimmed.at(end).isDigit() && end < 18)
        ++end;
    return trimmed.left(end).toLongLong();
}

} // namespace

PLMPPParser::PLMPPParser(PLProject& project)
    : m_project(project)
{
    // Set as soon as the parser exists, before a file is opened, and not set back here when the
    // parse fails.
    m_project.setNewTaskMode(PLTaskMode::Automatic);
}

bool PLMPPParser::parseFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = invalidFileText;
        return false;
    }
    return parseData(file.readAll());
}

bool PLMPPParser::parseData(const QByteArray& data)
{
    std::unique_ptr<PLMppGsfStorage> file;
    // A storage that cannot be opened may show as an exception or as a null pointer; both end in
    // the same error text.
    try {
        file = PLMppGsfStorage::open(data);
    } catch (...) {
        file.reset();
    }
    if (!file) {
        m_lastError = invalidFileText;
        return false;
    }
    return parseStorage(*file);
}

bool PLMPPParser::parseStorage(const PLMppStorage& file)
{
    try {
        // extractCompObj() has already set the error when it returns false, so it is not
        // overwritten here.
        if (!extractCompObj(file))
            return false;
        extractSummaries(file);
    } catch (const PLException& exception) {
        m_lastError = exception.reason();
        return false;
    } catch (const std::exception& exception) {
        // A mistake of ours: the file is refused all the same, and the log says what it was.
        qCWarning(plLog, "Programming error while reading an MPP file: %s", exception.what());
        m_lastError = invalidFileText;
        return false;
    } catch (...) {
        m_lastError = invalidFileText;
        return false;
    }
    return readWithReader(file);
}

bool PLMPPParser::readWithReader(const PLMppStorage& file)
{
    // A Project 4.0 file gets this far with the format "MSProject.MPP4", matches no reader and is
    // refused here, after its summary properties were already copied into the project.
    const std::unique_ptr<PLMppReader> reader = readerForFormat(m_fileFormat, m_project, file);
    if (!reader) {
        m_lastError = unknownFormatText;
        return false;
    }
    // The reader runs on the document's worker thread: whatever it throws ends here as the reason.
    try {
        // Declared inside the try block so that the project's flags are back at their earlier
        // values before a handler below runs.
        LoadingState loading(m_project);
        reader->setApplicationName(m_applicationName);
        reader->read();
        // Ends the file-load and batch flags before finishProject(), which calculates with the
        // project in its normal state but still without undo or notifications. Being inside the
        // try block, whatever finishProject() throws also becomes an error text.
        loading.endFileLoad();
        finishProject();
        return true;
    } catch (const PLException& exception) {
        m_lastError = exception.reason();
    } catch (const std::bad_alloc&) {
        m_lastError = PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLMemoryAllocationError"));
    } catch (const std::exception& exception) {
        qCWarning(plLog, "Programming error while reading an MPP file: %s", exception.what());
        m_lastError = PLLocalizedString(
            QStringLiteral("PLErrorStrings"), QStringLiteral("File is corrupt or of the wrong format."));
    } catch (...) {
        m_lastError = PLLocalizedString(
            QStringLiteral("PLErrorStrings"), QStringLiteral("File is corrupt or of the wrong format."));
    }
    return false;
}

void PLMPPParser::finishProject()
{
    PLProject& project = m_project;
    if (!project.scheduleFromStart()) {
        // Projects scheduled from the finish keep the imported dates as constraints.
        for (const auto& task : project.tasks()) {
            if (task->summary())
                continue;
            task->setConstraintType(PLConstraintType::MustStartOn);
            task->setConstraintDate(task->start());
            PLDateData dates;
            resetCalcDates(dates);
            dates.start = task->start();
            dates.finish = task->finish();
            // The split time is added because the finish must span the gaps as well: 480 minutes
            // of duration with 240 of split are laid out as 720 from the start. The finish that
            // calculateFinish() leaves in dates then replaces the imported one.
            dates.duration = task->duration() + task->splitDuration();
            task->calculateFinish(dates);
            task->setFinish(dates.finish);
        }
    }
    // Both flags are raised after the constraints above are in place and before the tasks
    // calculate their values.
    project.setNeedsRebuild(true);
    project.setNeedsRecalc(true);
    for (const auto& task : project.tasks())
        task->calculateAllValuesAfterLoad();
    // A duration the file holds can carry a task past the last date Microsoft Project keeps as well as a
    // stored date can: the calculated dates are checked too.
    project.enterTasks(project.tasks(), PLProject::TaskEntry::Read, &PLMppReader::refuseProjectDatesOutOfRange);
}

bool PLMPPParser::extractCompObj(const PLMppStorage& file)
{
    // The name is split into two literals because a hex escape takes in every hex digit that
    // follows: "\x01C" would be one character. The same holds for the "D" of the document summary
    // below, while the "S" of "\x05SummaryInformation" is no hex digit and needs no split.
    const std::optional<PLMppStream> stream = openStream(file, "/",
        "\x01"
        "CompObj");
    if (!stream) {
        m_lastError = QStringLiteral("Error opening \"/1CompObj\"");
        return false;
    }
    const PLMppBytes bytes = stream->bytes();
    int64_t position = compObjTextsAt;
    m_applicationName = compObjText(bytes, position);
    // For this application name the format and identifier are filled in here rather than read from
    // the stream.
    if (m_applicationName == QLatin1String("Microsoft Project 4.0")) {
        m_fileFormat = QStringLiteral("MSProject.MPP4");
        m_applicationID = QStringLiteral("MSProject.Project.4");
        return true;
    }
    // The three texts follow one another, and each call moves the position on, so the order of
    // these calls is the order in the file.
    m_fileFormat = compObjText(bytes, position);
    m_applicationID = compObjText(bytes, position);
    return true;
}

void PLMPPParser::extractSummaries(const PLMppStorage& file)
{
    const std::optional<PLMppStream> summaryStream = openStream(file, "/", "\x05SummaryInformation");
    const std::optional<PLMppPropertySet> summary
        = summaryStream ? PLMppPropertySet::read(summaryStream->data()) : std::nullopt;
    // Summary information is optional: a missing or unreadable stream is no error. Returning here
    // also leaves the document summary unread, so manager and company are set only when the first
    // property set could be read.
    if (!summary)
        return;
    PLProject& project = m_project;
    // Each property is copied only if the set holds it; otherwise the project keeps the value it
    // had.
    if (const auto title = summary->string(PLMppPropertySet::Title))
        project.setTitle(*title);
    if (const auto subject = summary->string(PLMppPropertySet::Subject))
        project.setSubject(*subject);
    if (const auto keywords = summary->string(PLMppPropertySet::Keywords))
        project.setKeywords(*keywords);
    if (const auto comments = summary->string(PLMppPropertySet::Comments))
        project.setComments(*comments);
    if (const auto author = summary->string(PLMppPropertySet::LastAuthor))
        project.setAuthor(*author);
    if (const auto revision = summary->string(PLMppPropertySet::RevisionNumber))
        project.setRevision(leadingInteger(*revision));
    if (const auto created = summary->localDateTime(PLMppPropertySet::Created))
        project.setCreationDate(*created);
    if (const auto saved = summary->localDateTime(PLMppPropertySet::LastSaved))
        project.setLastSave(*saved);

    const std::optional<PLMppStream> documentStream = openStream(file, "/",
        "\x05"
        "DocumentSummaryInformation");
    const std::optional<PLMppPropertySet> document
        = documentStream ? PLMppPropertySet::read(documentStream->data()) : std::nullopt;
    if (!document)
        return;
    if (const auto manager = document->string(PLMppPropertySet::Manager))
        project.setManager(*manager);
    if (const auto company = document->string(PLMppPropertySet::Company))
        project.setCompany(*company);
}

// The project's MPP loading

namespace {

bool finishLoad(PLMPPParser& parser, bool loaded, PLError* error)
{
    // The parser comes in by reference, so its error is read after the parse in the caller's
    // argument list has run. On success error is left untouched.
    if (!loaded)
        setError(error, PLError::damagedFile(parser.lastError()));
    return loaded;
}

void resetUIDs(PLProject& project)
{
    // The counters start from zero because loading raises them from the uids in the file. The
    // Project 98 reader, for one, moves the task counter only upwards, so a higher value left from
    // before would stay.
    project.setLastTaskUID(0);
    project.setLastResourceUID(0);
    project.setLastAssignmentUID(0);
}

} // namespace

bool loadMPPFile(PLProject& project, const QString& path, PLError* error)
{
    resetUIDs(project);
    PLMPPParser parser(project);
    return finishLoad(parser, parser.parseFile(path), error);
}

bool loadMPPFile(PLProject& project, const QByteArray& data, PLError* error)
{
    resetUIDs(project);
    PLMPPParser parser(project);
    return finishLoad(parser, parser.parseData(data), error);
}

bool loadMPPStorage(PLProject& project, const PLMppStorage& storage, PLError* error)
{
    resetUIDs(project);
    PLMPPParser parser(project);
    return finishLoad(parser, parser.parseStorage(storage), error);
}
