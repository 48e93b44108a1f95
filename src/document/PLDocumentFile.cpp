// The document's files: which reader fills the project, reading on worker threads, reverting and saving.

#include "document/PLDocument.h"
#include "document/PLDocumentTypes.h"
#include "foundation/PLApplicationPaths.h"
#include "foundation/PLDateTime.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLLog.h"
#include "platform/PLScopedSwitches.h"
#include "platform/PLUndoManager.h"
#include "platform/PLUserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <exception>
#include <new>

namespace {

struct DocumentReaders
{
    QMutex mutex;
    QHash<QString, PLDocumentReader> byType;
};

DocumentReaders& documentReaders()
{
    static DocumentReaders readers;
    return readers;
}

PLDocumentReader readerForType(const QString& type)
{
    DocumentReaders& readers = documentReaders();
    QMutexLocker locker(&readers.mutex);
    return readers.byType.value(type);
}

QString localizedText(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key));
}

bool isNativeFileType(const QString& type)
{
    return type == PLProject6Type || type == PLTemplate6Type || type == PLProject4Type || type == PLTemplate4Type
        || type == PLProject3Type || type == PLTemplate3Type;
}

/// Reads a native project or template file of version 6, 4 or 3 into the project.
bool readNativeFile(PLProject& project, const QString& path, const QString& type, PLError* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, PLError::damagedFile({}, file.errorString(), path));
        return false;
    }
    const QByteArray data = file.readAll();
    if (type == PLProject4Type || type == PLTemplate4Type)
        return project.loadPLP4File(data, type == PLTemplate4Type, error);
    // A version-3 template is read as a project: it keeps its identities and dates.
    if (type == PLProject3Type || type == PLTemplate3Type)
        return project.loadPLP3File(data, false, error);
    return project.loadPLPFile(data, type == PLTemplate6Type, error);
}

} // namespace

void PLDocument::setReaderForType(const QString& type, PLDocumentReader reader)
{
    DocumentReaders& readers = documentReaders();
    QMutexLocker locker(&readers.mutex);
    if (reader)
        readers.byType.insert(type, std::move(reader));
    else
        readers.byType.remove(type);
}

bool PLDocument::canReadType(const QString& type)
{
    return isNativeFileType(type) || bool(readerForType(type));
}

bool PLDocument::autosavesInPlace()
{
    return PLUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("PLDefaultsUseAutosave"));
}

bool PLDocument::autosavesDrafts()
{
    return autosavesInPlace();
}

QVariantMap PLDocument::loadingInfo(const QString& path, const QString& type)
{
    return { { QStringLiteral("Url"), path }, { QStringLiteral("Type"), type } };
}

bool PLDocument::initWithTemplate(const QString& templateName, const QStringList& standardTemplates, PLError* error)
{
    m_registerViewState = true;
    if (templateName.isEmpty())
        return true;
    if (standardTemplates.contains(templateName)) {
        PLUndoRegistrationPause pause(m_undoManager.get());
        m_project->initValuesForStandardTemplate(templateName);
        return true;
    }
    return readFromFile(templatePathForName(templateName), true, error);
}

void PLDocument::adoptProject(std::unique_ptr<PLProject> project)
{
    // Views of the old project keep pointers into it (its configurations, its tasks): they go first. A
    // first read on the loading thread replaces the empty project, which no view shows yet.
    if (m_controller && m_project && QThread::currentThread() == QCoreApplication::instance()->thread())
        m_controller->documentWillReplaceProject();
    m_undoManager->removeAllActions();
    project->setController(m_controller);
    m_project = std::move(project);
}

bool PLDocument::readProject(const QString& path, const QString& type, PLError* error, QMutex* mppLock)
{
    auto project = std::make_unique<PLProject>(this);
    bool loaded = false;
    try {
        if (isNativeFileType(type)) {
            loaded = readNativeFile(*project, path, type, error);
            if (loaded && type == PLTemplate6Type)
                project->setHasTemplate(true);
        } else if (const PLDocumentReader reader = readerForType(type)) {
            // One Microsoft Project file at a time: its reader keeps state of its own.
            std::unique_ptr<QMutexLocker<QMutex>> locker;
            if (isMPPDocumentType(type) && mppLock)
                locker = std::make_unique<QMutexLocker<QMutex>>(mppLock);
            loaded = reader(*project, path, error);
        } else {
            setError(error,
                PLError::damagedFile(
                    localizedText("PLFileTypeNotSupported"), localizedText("PLFileTypeNotSupported"), path));
        }
    } catch (const std::bad_alloc&) {
        PLLog("Document refused: out of memory");
        loaded = false;
        setError(error, PLError::damagedFile({}, {}, path));
    } catch (const std::exception& exception) {
        qCWarning(plLog, "Reading %s failed: %s", qPrintable(path), exception.what());
        loaded = false;
        setError(error, PLError::damagedFile({}, {}, path));
    }
    if (loaded)
        adoptProject(std::move(project));
    return loaded;
}

bool PLDocument::readFromURL(const QString& path, const QString& type, PLError* error, QMutex* mppLock)
{
    m_loadedURL = path;
    m_didFinishLoading = false;
    PLUndoRegistrationPause pause(m_undoManager.get());
    const bool loaded = readProject(path, type, error, mppLock);
    m_didFinishLoading = true;

    if (loaded) {
        m_fileType = type;
        m_filePath = path;
        m_displayName = QFileInfo(path).completeBaseName();
        m_changeCount = 0;
        if (!isNativeDocumentType(type)) {
            // Anything but a version-6 project becomes an untitled version-6 project named after the file.
            // A template or an older version is changed, so that closing it asks where to save it; a
            // Microsoft Project file the user has not touched closes without a question, as the file it
            // came from still holds everything it shows.
            m_fileType = PLProject6Type;
            m_filePath.clear();
            if (type != PLXMLType && !isMPPDocumentType(type))
                updateChangeCount(PLDocumentChangeType::Done);
        }
    }
    return loaded;
}

bool PLDocument::revertToContentsOfURL(PLError* error)
{
    if (m_filePath.isEmpty()) {
        setError(error, PLError::damagedFile({}, {}, m_filePath));
        return false;
    }
    bool loaded = false;
    {
        PLUndoRegistrationPause pause(m_undoManager.get());
        loaded = readProject(m_filePath, m_fileType, error, nullptr);
    }
    if (!loaded)
        return false;
    m_undoManager->removeAllActions();
    updateChangeCount(PLDocumentChangeType::Cleared);
    if (m_controller)
        m_controller->documentDidFinishLoading();
    return true;
}

QByteArray PLDocument::dataOfType(const QString& type)
{
    if (!isNativeDocumentType(type))
        return {};
    if (m_controller)
        m_controller->documentWillSaveData();
    return m_project->exportPLPFileAsTemplate(false);
}

bool PLDocument::saveToURL(const QString& path, PLError* error)
{
    if (m_controller)
        m_controller->setCurrentStatus(localizedText("Saving"), PLStatusKind::Working);
    // The file holds when it was saved and how often; a failed save keeps what the project had.
    const PLDateTime lastSaved = m_project->lastSave();
    const int64_t revision = m_project->revision();
    m_project->setLastSave(currentDateTime());
    m_project->setRevision(revision + 1);
    if (!writeToFile(path, error)) {
        m_project->setLastSave(lastSaved);
        m_project->setRevision(revision);
        // The old file stays as it was; the caller shows the error.
        if (m_controller)
            m_controller->setCurrentStatus(QString(), PLStatusKind::Done);
        return false;
    }
    m_filePath = path;
    m_fileType = PLProject6Type;
    m_displayName = QFileInfo(path).completeBaseName();
    updateChangeCount(PLDocumentChangeType::Cleared);
    postNotification(PLProjectInfoDidChange);
    if (m_controller)
        m_controller->setCurrentStatus(localizedText("SavingDone"), PLStatusKind::Done);
    return true;
}
