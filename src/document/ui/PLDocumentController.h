#pragma once

#include "document/PLDocument.h"
#include "document/PLRecoveryStore.h"
#include "document/PLStandardDefaults.h"
#include "platform/PLError.h"
#include "platform/PLFileStamp.h"
#include "platform/PLNotificationCenter.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMessageBox>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PLDocumentRecovery;
class PLEntry;
class PLDocumentWindow;
class PLFileLock;
class PLRecoverDocumentsWindow;
class PLProject;
class PLSchedulingMessagesSheet;
class QFileDialog;
class QFileSystemWatcher;
class QWidget;

/// Notifications of the controller (object: the controller, or none).
inline const QString PLCurrentLocaleDidChanged = QStringLiteral("PLCurrentLocaleDidChanged");
inline const QString PLAppearanceDidChange = QStringLiteral("PLAppearanceDidChange");

/// The application's document architecture: start-up, the list of open documents, New, Open (from the
/// open panel and by path), Save, Save As, Revert, Close with the review of unsaved changes, Quit, the
/// loading indicator while documents are read on worker threads, the add-template question, the About
/// panel and the item buffer shared by copy, cut and drag between documents. One per process, made in main
/// before any window.
class PLDocumentController : public QObject, public PLDocumentLoadingObserver
{
public:
    /// (document or null, whether it was open already, the error of a failed open)
    using OpenCompletion = std::function<void(PLDocument* document, bool alreadyOpen, const PLError& error)>;
    /// Answers true when the password was given or none is needed (the password check of a document).
    using PasswordCheck = std::function<void(PLDocument* document, std::function<void(bool accepted)> done)>;

    /// Runs the start-up sequence: process-wide values, registered defaults, interface family, tint
    /// colours, folders and observers.
    PLDocumentController();
    ~PLDocumentController() override;

    static PLDocumentController* sharedDocumentController();

    // Launch

    /// Opens the files named on the command line, then runs New once when nothing is open and no document
    /// file was opened.
    void applicationDidFinishLaunching(const QStringList& paths);

    // Documents

    QList<PLDocument*> documents() const;
    PLDocumentWindow* windowForDocument(const PLDocument* document) const;
    /// The document of a file already open, or null.
    PLDocument* documentForPath(const QString& path) const;

    static QString defaultType();
    static QStringList standardTemplates();
    /// The template of the next new document.
    QString templateName() const;
    const QString& currentTemplate() const { return m_currentTemplate; }
    bool showTemplateChooser() const { return m_showTemplateChooser; }

    /// The New command.
    void newDocument();
    void newDocumentWithTemplate(const QString& templateName);
    /// Makes an untitled document from `templateName` and shows its window; null (with the error shown)
    /// when the template cannot be loaded. The template name is cleared in every case.
    PLDocument* openUntitledDocumentAndDisplay(PLError* error = nullptr);

    /// The Open command: a non-blocking open panel.
    void openDocument();
    /// Opens a file (read on a worker thread) and shows it; a file already open only raises its window, and
    /// a file being read is read once: a second open waits for that read and is answered with its document
    /// (as already open). A plt6 file goes to the template panel, which adds it to the user templates, and
    /// opens no document. The template chooser window closes first.
    void openDocumentWithContentsOfURL(const QString& path, bool display, OpenCompletion completion = {});
    /// Whether the file (by its canonical path) is being read now.
    bool isLoading(const QString& path) const;
    /// Runs on the worker thread before each read, with the path (tests hold a read back with it).
    std::function<void(const QString& path)> willRead;

    /// Saves into the document's file, or asks for one; the completion receives whether it was saved.
    void saveDocument(PLDocument* document, std::function<void(bool saved)> completion = {});
    /// Asks for a location (non-blocking) and saves there; "plp6" is appended.
    void saveDocumentAs(PLDocument* document, std::function<void(bool saved)> completion = {});
    /// Where Save As opens: the folder of the document's file, or of the file it was imported from; for a new
    /// document the folder last chosen in an open or save panel; else the home folder.
    static QString saveFolderForDocument(const PLDocument* document);
    /// Readies a panel that saves a copy of the document in another format (an export, a template): in the
    /// folder Save As would open, under the document's name with the extension, its one named file type.
    static void prepareCopyPanel(QFileDialog* panel, const PLDocument* document, const QString& extension);
    /// Readies a panel that opens or imports files: in the folder last chosen in an open or save panel (while it
    /// exists), and a file chosen in it is remembered as the last one.
    static void prepareOpenPanel(QFileDialog* panel);
    /// The user default keeping the folder last chosen in an open or save panel.
    static inline const QString LastUsedFolderKey = QStringLiteral("PLLastUsedFolder");
    /// Saves into the path (Save As without the panel); "plp6" is appended.
    bool saveDocumentToPath(PLDocument* document, const QString& path);
    /// Reads the document's file again; nothing happens for an untitled document.
    bool revertDocumentToSaved(PLDocument* document);

    // Recovery copies, locks and changes by other programs

    /// The user default that keeps recovery copies of unsaved changes (on unless the user turned it off).
    static inline const QString KeepRecoveryCopiesKey = QStringLiteral("PLKeepRecoveryCopies");
    /// Where this process keeps its recovery copies (the standard folder unless set before start-up).
    const PLRecoveryStore& recoveryStore() const { return m_recoveryStore; }
    void setRecoveryStore(const PLRecoveryStore& store) { m_recoveryStore = store; }
    /// The recovery copies of the document.
    PLDocumentRecovery* recoveryForDocument(const PLDocument* document) const;
    /// Opens a recovery copy as its document: changed, titled as its original, saved into the original file.
    void recoverDocument(const PLRecoveryEntry& entry, OpenCompletion completion = {});
    /// The Recover Documents window while it shows, else null.
    PLRecoverDocumentsWindow* recoverDocumentsWindow() const;
    /// The question now open about the document's file (another program has it open, or changed it), or null.
    QMessageBox* fileQuestion() const { return m_fileQuestion; }
    /// The document's window became the active one: a change of its file by another program is told now.
    void documentWindowDidBecomeActive(PLDocument* document);
    /// Whether another program changed the document's file since the document read or wrote it.
    bool fileChangedOnDisk(const PLDocument* document) const;
    /// Revert to Saved of the menu: asks first (window-modal) whether to drop the changes, then reverts.
    void reviewRevertDocumentToSaved(PLDocument* document, std::function<void(bool reverted)> completion = {});
    /// Closes the document, asking first (window-modal) whether to save its changes.
    void closeDocument(PLDocument* document, std::function<void(bool closed)> completion = {});
    /// Reviews every edited document in turn and quits when none was cancelled; reads still running are
    /// cancelled and waited for (no window opens for them).
    void quit();
    /// Called when the last document has closed (after the review of its unsaved changes) and none is
    /// being read; a Linux application then quits, as no window is left to give it a command. Nothing by
    /// default: the application sets it.
    void setLastDocumentClosedHandler(std::function<void()> handler) { m_lastDocumentClosed = std::move(handler); }
    /// The template chooser window closed without a choice: with no document open or being read and no
    /// window left on screen, the application ends as after its last document.
    void templateChooserDidClose();
    /// The question now open about unsaved changes (closing or reverting), or null.
    QMessageBox* unsavedChangesQuestion() const { return m_unsavedChangesQuestion; }

    /// Whether a document command may run now (not while the scheduling-messages sheet is up).
    bool validateUserInterfaceItem() const;
    /// The menus of every window follow a change of the command states.
    void updateCommandStates();

    /// Whether opened files join the recent documents (on by default; a conversion on the command line leaves
    /// the user's list alone).
    void setRemembersRecentDocuments(bool remembers) { m_remembersRecentDocuments = remembers; }

    // Password check (installed by the password store; none: every document is accepted)

    void setPasswordCheck(PasswordCheck check) { m_passwordCheck = std::move(check); }

    // Loading indicator

    void documentDidBeginLoading(PLDocument* document, const QVariantMap& info) override;
    void documentDidFinishLoading(PLDocument* document, const QVariantMap& info) override;
    void hideProgress();
    const QHash<QString, QVariantMap>& documentsToLoad() const { return m_documentsToLoad; }

    // Alerts (non-blocking), remembered for tests

    void showAlert(const QString& text, const QString& informativeText, QWidget* window = nullptr);
    QString lastAlertText() const { return m_lastAlertText; }
    /// Off where no one sees a window (the command-line conversion, which tells of failures on its own stream):
    /// an alert is remembered and not shown.
    void setShowsAlerts(bool shows) { m_showsAlerts = shows; }
    void clearLastAlert() { m_lastAlertText.clear(); }

    // Templates

    /// Copies a template file into the user templates folder under a plain, unique file name made from
    /// `name` ("N", "N 1", "N 2" …); answers the new path, or empty on failure.
    static QString addUserTemplate(const QString& sourcePath, const QString& name);
    /// The name reduced to a plain file name: no separators or control characters, not empty, not "." or
    /// "..".
    static QString plainTemplateFileName(const QString& name);

    // About, thumbnails, item buffer, tints, locks

    void runAboutPanel();
    /// The application's preferences command: the shared preferences window.
    void runPreferencesPanel();
    static QImage makeThumbnail(const QImage& image);
    /// The entries of the drag now running; emptied when a drag ends.
    QList<std::shared_ptr<PLEntry>>& currentDraggedItems() { return m_itemBuffer; }
    /// The entries copied or cut last; emptied by the next copy only, so that ending a drag never loses
    /// what the user copied (the paste of copied cells and columns reads it).
    QList<std::shared_ptr<PLEntry>>& cutedOrCopyedItems() { return m_copyBuffer; }
    PLSchedulingMessagesSheet* schedulingMessagesSheet() const { return m_schedulingSheet.get(); }
    const PLResourceTintColors& tintColors() const { return m_tintColors; }
    QMutex& mppLoadingLock() { return m_mppLoadingLock; }
    QMutex& imageExportLock() { return m_imageExportLock; }
    bool inVersionBrowser() const { return false; }
    QString applicationSupportFolder() const { return m_applicationSupportFolder; }
    QString userTemplatesFolder() const { return m_userTemplatesFolder; }

    // Observers

    void currentLocaleDidChange();
    void systemColorsDidChange();
    void userDefaultsDidChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct OpenDocument
    {
        OpenDocument(std::unique_ptr<PLDocument> document, const PLRecoveryStore& store);
        OpenDocument(OpenDocument&&) noexcept;
        OpenDocument& operator=(OpenDocument&&) noexcept;
        ~OpenDocument();

        std::unique_ptr<PLDocument> document;
        QPointer<PLDocumentWindow> window;
        std::unique_ptr<PLDocumentRecovery> recovery;
        std::unique_ptr<PLFileLock> lock;
        QString watchedPath;
        /// The file as the document last read or wrote it.
        PLFileStamp stamp;
        /// The user chose to keep this version over another program's: the next save asks before it writes.
        bool keepMine = false;
    };
    /// How a read began: read-only (another program has the file), or a recovery copy to adopt.
    struct OpenOptions
    {
        bool readOnly = false;
        std::optional<PLRecoveryEntry> recovered;
    };
    struct ReadResult
    {
        bool read = false;
        PLError error;
    };
    /// A file being read on a worker: the document it fills, the opens that wait for it (the first, and any
    /// that joined it) and the watcher of the read's future.
    struct Loading
    {
        QString key;
        QString path;
        QString type;
        std::unique_ptr<PLDocument> document;
        bool display = false;
        OpenOptions options;
        std::vector<std::pair<OpenCompletion, bool /*joined*/>> completions;
        QFutureWatcher<ReadResult> watcher;
    };

    void startUp();
    void makeProcessValues();
    void makeFolders();
    void installObservers();
    void installSchedulingMessagesSheet();
    void installDeleteWarningSheet();
    void installPasswordCheck();
    PLDocument* addDocument(std::unique_ptr<PLDocument> document);
    OpenDocument* openDocumentRecord(const PLDocument* document);
    const OpenDocument* openDocumentRecord(const PLDocument* document) const;
    /// Starts the read of a file whose lock was looked at.
    void startReading(
        const QString& path, const QString& type, bool display, OpenOptions options, OpenCompletion completion);
    /// Asks what to do with a file another program has open; the answer continues or cancels the open.
    void askAboutLockedFile(
        const QString& path, const PLLockOwner& owner, std::function<void(bool open, bool readOnly)> answered);
    /// A document was read: its lock, its watch and its recovery copies follow its file.
    void documentDidOpen(PLDocument* document, const OpenOptions& options);
    /// The document's file is this one now (opened, saved, saved as): lock, watch and stamp follow it.
    void followFile(OpenDocument& open);
    void letGoOfFile(OpenDocument& open);
    void fileDidChange(const QString& path);
    /// Asks what to do about another program's change of the file; saving: the save goes on with Keep Mine.
    void askAboutChangedFile(PLDocument* document, bool saving, std::function<void(bool save)> answered);
    void confirmOverwrite(PLDocument* document, std::function<void(bool overwrite)> answered);
    void reloadChangedFile(PLDocument* document);
    /// The recovery copies left by programs that no longer run are offered (at launch); the paths that
    /// have one open after the window closes, unless recovered.
    bool offerRecoveryCopies(const QStringList& paths);
    void recoverySettingDidChange();
    Loading* loadingForKey(const QString& key) const;
    void finishOpening(Loading* loading);
    /// Cancels the reads not started, waits for the running ones (a plain wait, no event loop) and drops them.
    void cancelLoading();
    void makeWindowControllersAndShow(PLDocument* document, bool display, std::function<void(bool)> done);
    void removeDocument(PLDocument* document);
    /// Closes the shared template chooser window when it shows.
    void closeTemplateChooser();
    /// Later: with no document open or being read and no window on screen, the application ends (through
    /// the last-document handler).
    void quitWhenNothingIsOpen();
    QString untitledName();
    void reviewNextForQuit(QList<PLDocument*> remaining);
    void displayEveryDocument();
    QWidget* windowWidget(const PLDocument* document) const;
    /// The active window when it is a document's; null otherwise.
    QWidget* activeDocumentWindow() const;

    QString m_currentTemplate;
    bool m_showTemplateChooser = true;
    bool m_openedDuringLaunch = false;
    QList<std::shared_ptr<PLEntry>> m_itemBuffer;
    QList<std::shared_ptr<PLEntry>> m_copyBuffer;
    QHash<QString, QVariantMap> m_documentsToLoad;
    PLResourceTintColors m_tintColors;
    QMutex m_mppLoadingLock;
    QMutex m_imageExportLock;
    QString m_applicationSupportFolder;
    QString m_userTemplatesFolder;
    std::vector<OpenDocument> m_documents;
    std::vector<std::unique_ptr<Loading>> m_loading;
    PasswordCheck m_passwordCheck;
    std::unique_ptr<PLSchedulingMessagesSheet> m_schedulingSheet;
    QString m_lastAlertText;
    QPointer<QMessageBox> m_unsavedChangesQuestion;
    QPointer<QMessageBox> m_fileQuestion;
    QPointer<QDialog> m_recoverWindow;
    PLRecoveryStore m_recoveryStore { PLRecoveryStore::defaultFolder() };
    QFileSystemWatcher* m_fileWatcher = nullptr;
    PLObserverToken m_defaultsToken;
    int m_untitledCount = 0;
    bool m_appearanceChangePending = false;
    bool m_remembersRecentDocuments = true;
    bool m_showsAlerts = true;
    std::function<void()> m_lastDocumentClosed;
};
