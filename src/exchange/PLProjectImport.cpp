#include "exchange/PLProjectImport.h"

#include "exchange/PLCSVParser.h"
#include "exchange/PLOPMLParser.h"
#include "exchange/PLProjectICalendar.h"
#include "exchange/PLProjectMSPDI.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLOutlineDepth.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"
#include "platform/PLScopedSwitches.h"

#include <QFile>
#include <QFileInfo>

namespace {

enum class ImportKind { Tasks, Resources, Project };

QString extensionOfPath(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

bool readFile(const QString& path, QByteArray* data, PLError* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, PLError::damagedFile(QString(), QString(), path));
        return false;
    }
    *data = file.readAll();
    return true;
}

/// Reads a native, exchange or MPP file into the temporary project. Empty optional: the extension is not
/// one of these; else whether the reader took the file.
std::optional<bool> readIntoProject(
    PLProject& temporary, const QString& path, const QString& extension, ImportKind kind, PLError* error)
{
    if (extension == QLatin1String("mpp") || extension == QLatin1String("mpt"))
        return loadMPPFile(temporary, path, error);
    enum class Reader { None, Exchange, Version6, Version4, Version3 };
    Reader reader = Reader::None;
    bool isTemplate = false;
    if (extension == QLatin1String("xml")) {
        reader = Reader::Exchange;
    } else if (extension == QLatin1String("plp6") || extension == QLatin1String("plp")) {
        reader = Reader::Version6;
    } else if (extension == QLatin1String("plp4")) {
        reader = Reader::Version4;
    } else if (extension == QLatin1String("plp3")) {
        reader = Reader::Version3;
    } else if (extension == QLatin1String("plt6")) {
        reader = Reader::Version6;
        isTemplate = true;
    } else if (extension == QLatin1String("plt4")) {
        reader = Reader::Version4;
        isTemplate = true;
    } else if (extension == QLatin1String("plt3")) {
        // Version-3 templates and "plt" files are read as templates only for resources.
        reader = Reader::Version3;
        isTemplate = kind == ImportKind::Resources;
    } else if (extension == QLatin1String("plt")) {
        reader = Reader::Version6;
        isTemplate = kind == ImportKind::Resources;
    }
    if (reader == Reader::None)
        return std::nullopt;
    QByteArray data;
    if (!readFile(path, &data, error))
        return false;
    switch (reader) {
    case Reader::Exchange:
        return loadXMLFile(temporary, data, error);
    case Reader::Version4:
        return temporary.loadPLP4File(data, isTemplate, error);
    case Reader::Version3:
        return temporary.loadPLP3File(data, isTemplate, error);
    default:
        return temporary.loadPLPFile(data, isTemplate, error);
    }
}

} // namespace

namespace {

bool isDelimitedTextExtension(const QString& extension)
{
    return extension == QLatin1String("csv") || extension == QLatin1String("txt");
}

/// Inserts copies of the tasks read at the row; refused, with the error, where they would lie deeper than a
/// project may be. Tasks a parser made from records enter as made ones, those of a project read as copies.
bool copyImportedTasks(PLProject& project, const QList<std::shared_ptr<PLTask>>& tasks, uint64_t rowIndex,
    PLError* error, PLProject::TaskEntry entry = PLProject::TaskEntry::Copied,
    const QList<std::shared_ptr<PLResource>>& withResources = {})
{
    if (!project.copiesFitAtRow(tasks, rowIndex)) {
        setError(error, outlineTooDeepError());
        return false;
    }
    project.copyTasks(tasks, rowIndex, entry, withResources);
    return true;
}

/// A project read for import is named as its file names it: by its title, else its project name, else the
/// file's own name, so that its block of tasks does not take the title every new project starts with.
void nameImportedProject(PLProject& temporary, const QString& path)
{
    if (!temporary.title().trimmed().isEmpty())
        return;
    const QString name = temporary.name().trimmed();
    temporary.setTitle(name.isEmpty() ? QFileInfo(path).completeBaseName() : name);
}

} // namespace

bool loadTasksFromUrl(PLProject& project, const QString& path, const QVariantMap& options, uint64_t rowIndex,
    PLError* error, QList<PLTextFieldProblem>* problems, QStringList* notImported)
{
    const QString extension = extensionOfPath(path);
    QList<std::shared_ptr<PLTask>> tasks;
    PLProject temporary;
    PLMultipleEntriesScope batch(project, PLMultipleEntries::Tasks);
    bool read = true;
    PLProject::TaskEntry entry = PLProject::TaskEntry::Copied;
    if (const std::optional<bool> native = readIntoProject(temporary, path, extension, ImportKind::Tasks, error)) {
        read = *native;
        if (read)
            tasks = temporary.tasks();
    } else if (isDelimitedTextExtension(extension) || extension == QLatin1String("opml")
        || extension == QLatin1String("ics") || extension == QLatin1String("vcs")) {
        QByteArray data;
        read = readFile(path, &data, error);
        entry = PLProject::TaskEntry::Made;
        if (read && isDelimitedTextExtension(extension)) {
            // A file without records reads nothing, which is no error.
            PLError refused;
            PLCSVParser parser(&project);
            parser.parseDataForTasks(data, tasks, options, &refused);
            read = refused.isNull();
            if (!read)
                setError(error, refused);
            else if (problems)
                *problems = parser.problems();
        } else if (read && extension == QLatin1String("opml"))
            read = PLOPMLParser(&project).parseData(data, tasks, error);
        else if (read)
            read = loadICalTasks(project, data, tasks, error, notImported);
    }
    batch.restore();
    if (read && !tasks.isEmpty())
        read = copyImportedTasks(project, tasks, rowIndex, error, entry);
    return read;
}

PLImportedResources loadResourcesFromUrl(
    PLProject& project, const QString& path, const QVariantMap& options, uint64_t /*rowIndex*/, PLError* error)
{
    PLImportedResources imported { std::make_unique<PLProject>(), {}, {} };
    const QString extension = extensionOfPath(path);
    PLMultipleEntriesScope batch(project, PLMultipleEntries::Resources);
    if (isDelimitedTextExtension(extension)) {
        QByteArray data;
        if (readFile(path, &data, error)) {
            PLCSVParser parser(&project);
            parser.parseDataForResources(data, imported.resources, options, error);
            imported.problems = parser.problems();
        }
    } else {
        const std::optional<bool> read
            = readIntoProject(*imported.project, path, extension, ImportKind::Resources, error);
        if (read && *read)
            imported.resources = imported.project->resources();
    }
    return imported;
}

std::unique_ptr<PLProject> loadProjectFromUrl(
    PLProject& project, const QString& path, uint64_t rowIndex, PLError* error)
{
    auto temporary = std::make_unique<PLProject>();
    // Only a title the file holds names the block.
    temporary->setTitle(QString());
    std::optional<bool> read;
    {
        PLMultipleEntriesScope batch(project, PLMultipleEntries::Tasks);
        read = readIntoProject(*temporary, path, extensionOfPath(path), ImportKind::Project, error);
    }
    if (!read)
        return temporary;
    if (!*read)
        return std::make_unique<PLProject>();
    nameImportedProject(*temporary, path);
    if (!temporary->tasks().isEmpty()
        && !copyImportedTasks(
            project, temporary->tasks(), rowIndex, error, PLProject::TaskEntry::Copied, temporary->resources()))
        return std::make_unique<PLProject>();
    return temporary;
}
