#pragma once

#include "model/project/PLDocumentInterface.h"
#include "platform/PLNotificationCenter.h"
#include "platform/PLUndoManagerDelegate.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>

class PLDocument;
class PLDocumentWindowControllerInterface;
class PLError;
class PLProject;
class PLUndoManager;
class QMutex;

/// Told when a document starts and ends reading a file: the document controller, which shows the loading
/// indicator. Called on the main thread; the information holds "Url" (the path) and "Type".
class PLDocumentLoadingObserver
{
public:
    virtual ~PLDocumentLoadingObserver() = default;
    virtual void documentDidBeginLoading(PLDocument* document, const QVariantMap& info) = 0;
    virtual void documentDidFinishLoading(PLDocument* document, const QVariantMap& info) = 0;
};

/// Reads a file of a type the document does not read itself (Microsoft Project XML and MPP, older native
/// versions) into a new project; false with the reader's error.
using PLDocumentReader = std::function<bool(PLProject& project, const QString& path, PLError* error)>;

/// The document of one project file, model side: it owns the project and the project's undo manager
/// (unlimited levels, the document as its delegate), keeps the change count and the loading state, and
/// knows its window only through PLDocumentWindowControllerInterface.
class PLDocument : public PLDocumentInterface, public PLUndoManagerDelegate
{
public:
    PLDocument();
    ~PLDocument() override;
    PLDocument(const PLDocument&) = delete;
    PLDocument& operator=(const PLDocument&) = delete;

    PLProject* project() const override { return m_project.get(); }
    PLUndoManager* undoManager() const override { return m_undoManager.get(); }

    /// The document's window controller, or null (not owned).
    PLDocumentWindowControllerInterface* controller() const override { return m_controller; }
    /// Makes the window controller the document's and hands it to the project.
    void setController(PLDocumentWindowControllerInterface* controller);

    /// False while a read is running, true otherwise.
    bool didFinishLoading() const override { return m_didFinishLoading; }
    void setDidFinishLoading(bool finished) { m_didFinishLoading = finished; }
    /// Whether each undo group carries the state of the view on screen.
    bool registerViewState() const { return m_registerViewState; }
    void setRegisterViewState(bool registerViewState) { m_registerViewState = registerViewState; }
    /// Set by edits of assignments before they register their undo: that registration then keeps the
    /// project's record of the last assignment change.
    bool isAssignmentChange() const { return m_isAssignmentChange; }
    void setIsAssignmentChange(bool isAssignmentChange) override { m_isAssignmentChange = isAssignmentChange; }

    void updateChangeCount(PLDocumentChangeType change) override;
    /// Called after every change of the change count (the window's modified marker follows it).
    void setChangeCountObserver(std::function<void()> observer) { m_changeCountObserver = std::move(observer); }
    /// Called after every change of the change count with its kind, after the window's observer (the
    /// document's recovery copies follow it).
    void setChangeObserver(std::function<void(PLDocumentChangeType)> observer)
    {
        m_changeObserver = std::move(observer);
    }
    int64_t changeCount() const { return m_changeCount; }
    bool isDocumentEdited() const { return m_changeCount != 0; }
    /// Posts with this document as the sender.
    void postNotification(const QString& name, const QVariantMap& userInfo = {}) const override;

    // Native files

    /// Writes the project as a version-6 file, atomically: a failed write reports an error and leaves the
    /// file that was there.
    bool writeToFile(const QString& path, PLError* error);
    /// Reads a native project of version 6, 4 or 3 (or, with isTemplate, a template) into a new project that replaces
    /// the document's only when the whole file was read; on failure the document keeps its project.
    bool readFromFile(const QString& path, bool isTemplate, PLError* error);

    // Files, types and reading

    /// Installs the reader of a type identifier (readers of the exchange formats live above the document).
    static void setReaderForType(const QString& type, PLDocumentReader reader);
    /// Whether a reader reads the type (the version-6 types always).
    static bool canReadType(const QString& type);
    /// Both follow the user default PLDefaultsUseAutosave; nothing saves a document by itself yet.
    static bool autosavesInPlace();
    static bool autosavesDrafts();

    /// The file's type identifier; the version-6 project type for new documents.
    const QString& fileType() const { return m_fileType; }
    void setFileType(const QString& type) { m_fileType = type; }
    /// The file the document is saved in; empty for an untitled document.
    const QString& filePath() const { return m_filePath; }
    void setFilePath(const QString& path) { m_filePath = path; }
    /// The name shown in the window title.
    const QString& displayName() const { return m_displayName; }
    void setDisplayName(const QString& name) { m_displayName = name; }
    /// Opened read-only (another program has the file open): Save asks for another file.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    /// The file being read or last read.
    const QString& loadedURL() const { return m_loadedURL; }

    /// A new untitled document's project takes a template: a standard template's values, or a user
    /// template's file. An empty name leaves the project as created. False with the loader's error.
    bool initWithTemplate(const QString& templateName, const QStringList& standardTemplates, PLError* error);

    /// Reads the file of the type into a new project (may run on a worker thread: whoever reads there tells
    /// the loading observer on the main thread); the project replaces the document's only when the whole file
    /// was read. MPP files are read while holding `mppLock`. A file that is not a version-6 project becomes
    /// an untitled, changed version-6 document named after the file.
    bool readFromURL(const QString& path, const QString& type, PLError* error, QMutex* mppLock = nullptr);
    /// Reads the document's file again, dropping every change and undo step; on failure nothing changes.
    bool revertToContentsOfURL(PLError* error);
    /// The file's data of a writable type; empty for any other type.
    QByteArray dataOfType(const QString& type);
    /// Saves the project into the file as a version-6 project and makes it the document's file; the status
    /// line says "Saving" and then "SavingDone". A failure keeps the old file and clears the status.
    bool saveToURL(const QString& path, PLError* error);
    /// The information of the loading notifications for a path and type.
    static QVariantMap loadingInfo(const QString& path, const QString& type);

    /// The name of the project's current view.
    QString currentViewName() const;
    /// Takes the user default PLShowSchedulingMessages into the project.
    void userDefaultsDidChange();

    // PLUndoManagerDelegate
    void undoManagerDidAddAction() override;
    QVariantMap getUserInfoForUndoOperation() override;
    void undoManagerWillUndoWithUserInfo(const QVariantMap& userInfo) override;
    void undoManagerDidUndoWithUserInfo(const QVariantMap& userInfo) override;

private:
    void observeUndoManager();
    bool readProject(const QString& path, const QString& type, PLError* error, QMutex* mppLock);
    void adoptProject(std::unique_ptr<PLProject> project);

    std::unique_ptr<PLUndoManager> m_undoManager;
    std::unique_ptr<PLProject> m_project;
    PLDocumentWindowControllerInterface* m_controller = nullptr;
    QString m_fileType;
    QString m_filePath;
    QString m_displayName;
    QString m_loadedURL;
    std::function<void()> m_changeCountObserver;
    std::function<void(PLDocumentChangeType)> m_changeObserver;
    int64_t m_changeCount = 0;
    bool m_didFinishLoading = true;
    bool m_readOnly = false;
    bool m_registerViewState = true;
    bool m_isAssignmentChange = false;
    PLObserverToken m_willUndoToken;
    PLObserverToken m_didCloseGroupToken;
    PLObserverToken m_didUndoToken;
    PLObserverToken m_didRedoToken;
};
