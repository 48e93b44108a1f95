// The documents of the application: new, open, save, revert, close and quit.

#include "document/ui/PLDocumentController.h"

#include "document/PLDocumentRecovery.h"
#include "document/PLDocumentTypes.h"
#include "document/PLFileLock.h"
#include "document/PLRecentDocuments.h"
#include "document/ui/PLTemplateChooserSheetController.h"
#include "document/ui/PLTemplateChooserWindowController.h"
#include "foundation/PLApplicationPaths.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLProject.h"
#include "platform/PLAssert.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLDocumentWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

QString controllerText(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key));
}

// One spelling for each existing file, with links resolved, so that two paths to it compare equal.
// A path that does not exist has no canonical form and is compared by its absolute path.
QString canonicalOrAbsolute(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

/// Remembers the folder of a file chosen in an open or save panel.
void noteUsedFolder(const QString& file)
{
    PLUserDefaults::standardUserDefaults().setObject(
        QFileInfo(file).absolutePath(), PLDocumentController::LastUsedFolderKey);
}

// Alerts show the failure reason when the error has one, else its general description.
QString reasonOf(const PLError& error)
{
    const QString reason = error.localizedFailureReason();
    return reason.isEmpty() ? error.localizedDescription() : reason;
}

// A window-modal warning about a document that goes away with its answer.
QMessageBox* documentQuestion(QWidget* window, const QString& text, const char* informativeKey)
{
    auto* question = new QMessageBox(window);
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    question->setIcon(QMessageBox::Warning);
    question->setText(text);
    question->setInformativeText(controllerText(informativeKey));
    return question;
}

} // namespace

// The pointers are borrowed: m_documents owns the documents, and removeDocument deletes them.
// Callbacks that run after a question look a document up in this list before they use it.
QList<PLDocument*> PLDocumentController::documents() const
{
    QList<PLDocument*> list;
    for (const OpenDocument& open : m_documents)
        list.append(open.document.get());
    return list;
}

// Null for a document that is not in the list, and also for one whose window is not made yet, as
// while its password is being asked for.
PLDocumentWindow* PLDocumentController::windowForDocument(const PLDocument* document) const
{
    for (const OpenDocument& open : m_documents) {
        if (open.document.get() == document)
            return open.window;
    }
    return nullptr;
}

QWidget* PLDocumentController::windowWidget(const PLDocument* document) const
{
    return windowForDocument(document);
}

PLDocument* PLDocumentController::documentForPath(const QString& path) const
{
    const QString wanted = canonicalOrAbsolute(path);
    for (const OpenDocument& open : m_documents) {
        const QString own = open.document->filePath();
        // An untitled document has no path and matches nothing.
        if (!own.isEmpty() && canonicalOrAbsolute(own) == wanted)
            return open.document.get();
    }
    return nullptr;
}

QString PLDocumentController::defaultType()
{
    return PLProject6Type;
}

QStringList PLDocumentController::standardTemplates()
{
    return { PLTemplateStandardAutomatical, PLTemplateStandard, PLTemplate24Hours, PLTemplateNightShift };
}

// A template chosen for the next document comes first, then the preference, then the standard
// template. Empty means that the chooser is switched on and nothing has been picked.
QString PLDocumentController::templateName() const
{
    if (!m_currentTemplate.isEmpty())
        return m_currentTemplate;
    // With the chooser on, the user picks the template there.
    if (PLUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("PLShouldShowTemplateChooser")))
        return {};
    const QString name = PLUserDefaults::standardUserDefaults().stringForKey(QStringLiteral("PLNewProjectTemplate"));
    return name.isEmpty() ? PLTemplateStandard : name;
}

void PLDocumentController::newDocument()
{
    if (!validateUserInterfaceItem())
        return;
    if (PLUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("PLShouldShowTemplateChooser"))) {
        // The choice comes back through newDocumentWithTemplate or the open of a recent file.
        PLTemplateChooserWindowController::sharedController()->showWindow();
        return;
    }
    const QString name = templateName();
    if (!name.isEmpty())
        newDocumentWithTemplate(name);
    else
        openUntitledDocumentAndDisplay();
}

void PLDocumentController::newDocumentWithTemplate(const QString& name)
{
    // Read back by templateName inside the next call, which also clears it.
    m_currentTemplate = name;
    openUntitledDocumentAndDisplay();
}

// The first document gets the plain word, the second the word with 2, and so on. Closing a
// document does not give its number back.
QString PLDocumentController::untitledName()
{
    ++m_untitledCount;
    const QString untitled = controllerText("PLUntitled");
    return m_untitledCount == 1 ? untitled : QStringLiteral("%1 %2").arg(untitled).arg(m_untitledCount);
}

PLDocument* PLDocumentController::openUntitledDocumentAndDisplay(PLError* error)
{
    const QString name = templateName();
    // The name serves this one document: a failure must not leave it for the next New.
    m_currentTemplate.clear();
    auto document = std::make_unique<PLDocument>();
    PLError failure;
    if (!document->initWithTemplate(name, standardTemplates(), &failure)) {
        setError(error, failure);
        showAlert(controllerText("PLNewDocumentFailed").arg(name), reasonOf(failure));
        return nullptr;
    }
    // Named only after the template has loaded, so a failed attempt uses up no number.
    document->setDisplayName(untitledName());
    PLDocument* added = addDocument(std::move(document));
    makeWindowControllersAndShow(added, true, {});
    return added;
}

// Takes ownership and returns the borrowed pointer that the callers go on with. Each change of the
// document is passed on to the recovery object of its record.
PLDocument* PLDocumentController::addDocument(std::unique_ptr<PLDocument> document)
{
    PLDocument* raw = document.get();
    m_documents.emplace_back(std::move(document), m_recoveryStore);
    PLDocumentRecovery* recovery = m_documents.back().recovery.get();
    recovery->setEnabled(PLUserDefaults::standardUserDefaults().boolForKey(KeepRecoveryCopiesKey));
    // The observer holds a bare pointer to the recovery object, which goes with the record;
    // removeDocument therefore clears the observer before it erases the record.
    raw->setChangeObserver([recovery](PLDocumentChangeType change) { recovery->documentChanged(change); });
    return raw;
}

// Gives a document its window, at once or after the password has been answered. The callback, when
// there is one, gets true once the window exists and false when the password was refused or the
// document has gone in the meantime.
void PLDocumentController::makeWindowControllersAndShow(
    PLDocument* document, bool display, std::function<void(bool)> done)
{
    const auto makeWindow = [this, document, display, done](bool accepted) {
        if (!accepted) {
            // A refused password: the document goes, rather than staying open without a window.
            removeDocument(document);
            if (done)
                done(false);
            return;
        }
        // The answer may come much later, so the record is looked up again instead of being kept
        // from before the question.
        auto it = std::find_if(m_documents.begin(), m_documents.end(),
            [document](const OpenDocument& open) { return open.document.get() == document; });
        if (it == m_documents.end()) {
            if (done)
                done(false);
            return;
        }
        if (!it->window)
            it->window = new PLDocumentWindow(document, this);
        if (display) {
            it->window->show();
            it->window->raise();
            it->window->activateWindow();
        }
        if (done)
            done(true);
    };
    // Asked only for native files that have no window yet; imported types and documents already
    // shown go straight on.
    if (m_passwordCheck && isNativeDocumentType(document->fileType()) && !windowForDocument(document))
        m_passwordCheck(document, makeWindow);
    else
        makeWindow(true);
}

void PLDocumentController::closeTemplateChooser()
{
    PLTemplateChooserWindowController* chooser = PLTemplateChooserWindowController::existingController();
    if (chooser && chooser->isVisible())
        chooser->close();
}

void PLDocumentController::templateChooserDidClose()
{
    quitWhenNothingIsOpen();
}

void PLDocumentController::quitWhenNothingIsOpen()
{
    // Cancelled with nothing open (at launch, say): no window is left to give the application a command.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested in a later turn of the event loop, when the panel or chooser that was
            // cancelled has had time to disappear. A document, a running read or any visible
            // window keeps the application going; tooltips and popups do not count.
            if (!m_documents.empty() || !m_loading.empty() || !m_lastDocumentClosed)
                return;
            for (const QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible() && widget->isWindow() && widget->windowType() != Qt::ToolTip
                    && widget->windowType() != Qt::Popup)
                    return;
            }
            m_lastDocumentClosed();
        },
        Qt::QueuedConnection);
}

void PLDocumentController::openDocument()
{
    closeTemplateChooser();
    // Over the document window it was asked from, which the window manager keeps it above.
    auto* panel = new QFileDialog(activeDocumentWindow(), QString());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setNameFilters(fileTypeFilters(importableTypesForProjects(), true));
    prepareOpenPanel(panel);
    connect(panel, &QFileDialog::filesSelected, this, [this](const QStringList& files) {
        for (const QString& file : files)
            openDocumentWithContentsOfURL(file, true);
    });
    // Opened from the chooser at launch and cancelled: nothing may be left open.
    connect(panel, &QDialog::rejected, this, [this] { quitWhenNothingIsOpen(); });
    panel->open();
}

// Tries the cheap answers first: a document already open is brought to the front, a read under way
// is joined, a template goes to the template panel, and an unknown type gets an alert. Only then
// is the lock looked at and the read started. The completion receives the document or null,
// whether it was already open or being read before this call, and the error.
void PLDocumentController::openDocumentWithContentsOfURL(const QString& path, bool display, OpenCompletion completion)
{
    closeTemplateChooser();
    if (PLDocument* open = documentForPath(path)) {
        if (PLDocumentWindow* window = windowForDocument(open)) {
            window->show();
            window->raise();
            window->activateWindow();
        }
        if (completion)
            completion(open, true, {});
        return;
    }
    if (Loading* running = loadingForKey(canonicalOrAbsolute(path))) {
        // The file is being read: this open waits for the same read, so that one file is one document.
        running->display = running->display || display;
        running->completions.emplace_back(std::move(completion), true);
        return;
    }
    if (QFileInfo(path).suffix().toLower() == QLatin1String("plt6")) {
        // Template files are offered to the user's templates, never opened as documents.
        PLTemplateChooserSheetController::runModalPanelForTemplatePath(path);
        if (completion)
            completion(nullptr, false, {});
        return;
    }
    m_showTemplateChooser = false;
    const QString type = documentTypeForPath(path);
    if (type.isEmpty() || !PLDocument::canReadType(type)) {
        const PLError error = PLError::damagedFile(controllerText("PLFileTypeNotSupported"), {}, path);
        showAlert(controllerText("PLFileCannotBeOpened").arg(QFileInfo(path).fileName()), reasonOf(error));
        if (completion)
            completion(nullptr, false, error);
        return;
    }
    // Another program may have the file open: the user decides whether to open it all the same.
    const PLFileLock::Probe lock = isNativeDocumentType(type) ? PLFileLock::probe(path) : PLFileLock::Probe {};
    if (lock.state == PLFileLock::State::Held) {
        // The rest of the open waits in this callback. The completion is moved into it and moved
        // on from there, which is why the lambda is mutable.
        askAboutLockedFile(path, lock.owner,
            [this, path, type, display, completion = std::move(completion)](bool open, bool readOnly) mutable {
                if (!open) {
                    // A refusal at launch may leave nothing on the screen.
                    quitWhenNothingIsOpen();
                    if (completion)
                        completion(nullptr, false, {});
                    return;
                }
                OpenOptions options;
                options.readOnly = readOnly;
                startReading(path, type, display, std::move(options), std::move(completion));
            });
        return;
    }
    startReading(path, type, display, {}, std::move(completion));
}

// Reads the file on a worker thread while the event loop goes on. The record in m_loading owns the
// document, the watcher and the waiting completions until finishOpening or cancelLoading takes it
// out.
void PLDocumentController::startReading(
    const QString& path, const QString& type, bool display, OpenOptions options, OpenCompletion completion)
{
    // Checked a second time because the question about a locked file may have been open while
    // another call began to read the same file.
    if (Loading* running = loadingForKey(canonicalOrAbsolute(path))) {
        running->display = running->display || display;
        running->completions.emplace_back(std::move(completion), true);
        return;
    }
    auto loading = std::make_unique<Loading>();
    loading->key = canonicalOrAbsolute(path);
    loading->path = path;
    loading->type = type;
    loading->document = std::make_unique<PLDocument>();
    loading->display = display;
    loading->options = std::move(options);
    // False marks the call that began the read; calls that join it later are stored with true.
    loading->completions.emplace_back(std::move(completion), false);
    // The record lives on the heap, so this pointer stays valid when m_loading grows or loses
    // other records.
    Loading* started = loading.get();
    m_loading.push_back(std::move(loading));
    documentDidBeginLoading(started->document.get(), PLDocument::loadingInfo(path, type));
    // Connected before the future is set, so that even a very short read cannot finish unnoticed.
    connect(&started->watcher, &QFutureWatcherBase::finished, this, [this, started] { finishOpening(started); });
    PLDocument* reading = started->document.get();
    QMutex* mppLock = &m_mppLoadingLock;
    // The worker gets the document, the path and a copy of the hook, not the controller. It writes
    // into the document, so the record must outlive the read; cancelLoading waits for that reason.
    // All reads are handed the same lock.
    started->watcher.setFuture(QtConcurrent::run([reading, path, type, mppLock, hook = willRead] {
        if (hook)
            hook(path);
        ReadResult result;
        result.read = reading->readFromURL(path, type, &result.error, mppLock);
        return result;
    }));
}

bool PLDocumentController::isLoading(const QString& path) const
{
    return loadingForKey(canonicalOrAbsolute(path)) != nullptr;
}

PLDocumentController::Loading* PLDocumentController::loadingForKey(const QString& key) const
{
    for (const std::unique_ptr<Loading>& loading : m_loading) {
        if (loading->key == key)
            return loading.get();
    }
    return nullptr;
}

// Runs when a read has ended. It takes the record out of the list, reports a failure or adopts the
// document, and tells every waiting caller how it went.
void PLDocumentController::finishOpening(Loading* finished)
{
    auto it = std::find_if(m_loading.begin(), m_loading.end(),
        [finished](const std::unique_ptr<Loading>& loading) { return loading.get() == finished; });
    if (it == m_loading.end())
        return;
    // The watcher is still sending its signal: the record goes after this turn of the event loop.
    std::shared_ptr<Loading> loading(std::move(*it));
    // Out of the list before anything else is called, so that isLoading already answers false for
    // this path.
    m_loading.erase(it);
    QMetaObject::invokeMethod(
        this, [loading] {}, Qt::QueuedConnection);

    documentDidFinishLoading(loading->document.get(), PLDocument::loadingInfo(loading->path, loading->type));
    const QFuture<ReadResult> future = loading->watcher.future();
    // A future that was cancelled may hold no result, and asking it for one would not be valid.
    const ReadResult result = future.resultCount() > 0 ? future.result() : ReadResult {};
    const auto tell = [completions = std::move(loading->completions)](PLDocument* document, const PLError& error) {
        // If A starts the read and B joins it, A is told false and B true; after a failure both
        // get a null document and false.
        for (const auto& [completion, joined] : completions) {
            if (completion)
                completion(document, document && joined, error);
        }
    };
    if (!result.read) {
        // One alert for the file, however many callers were waiting for it.
        showAlert(
            controllerText("PLFileCannotBeOpened").arg(QFileInfo(loading->path).fileName()), reasonOf(result.error));
        tell(nullptr, result.error);
        return;
    }
    // The hand-over: the worker made the project, the main thread uses it from now on. Every QObject it holds
    // must have been moved here already; one left on the worker would get no events and die on a wrong thread.
    qsizetype elsewhere = 0;
    for (const QObject* object : loading->document->project()->qObjects())
        elsewhere += object->thread() != thread() ? 1 : 0;
    PL_ASSERT(elsewhere == 0, );
    // A recovery copy is no file of the user's: it goes to no list of recent files.
    if (m_remembersRecentDocuments && !loading->options.recovered)
        noteRecentDocument(loading->path);
    // The document leaves the loading record here; its options and display flag are still read
    // from the record below.
    PLDocument* added = addDocument(std::move(loading->document));
    documentDidOpen(added, loading->options);
    // The completions wait for the window: a refused password reaches them as a null document
    // without an error.
    makeWindowControllersAndShow(
        added, loading->display, [added, tell](bool shown) { tell(shown ? added : nullptr, {}); });
}

// Drops all running reads, and their completions are never called. The order matters:
// disconnecting first keeps finishOpening from running, and the records go only after the workers
// have ended, because cancel does not stop a read that has begun and it still writes into its
// document.
void PLDocumentController::cancelLoading()
{
    for (const std::unique_ptr<Loading>& loading : m_loading) {
        loading->watcher.disconnect(this);
        loading->watcher.cancel();
    }
    for (const std::unique_ptr<Loading>& loading : m_loading)
        loading->watcher.waitForFinished();
    m_loading.clear();
    m_documentsToLoad.clear();
}

// Saves to the document's own file, or asks for one when there is none or it was opened read-only.
// If the file has changed on disk, or an earlier answer kept the version here, a question comes
// first and the write follows from its answer. The completion gets true only for a file that was
// written.
void PLDocumentController::saveDocument(PLDocument* document, std::function<void(bool)> completion)
{
    if (!document || !validateUserInterfaceItem()) {
        if (completion)
            completion(false);
        return;
    }
    // A file opened read-only, or one of no file, is saved into a file the user chooses.
    if (document->filePath().isEmpty() || document->isReadOnly()) {
        saveDocumentAs(document, std::move(completion));
        return;
    }
    // Also the callback of both questions below. The document may have closed before the answer
    // comes, so it is looked up before it is touched.
    const auto save = [this, document, completion](bool go) {
        const bool saved = go && documents().contains(document) && saveDocumentToPath(document, document->filePath());
        if (completion)
            completion(saved);
    };
    const OpenDocument* open = openDocumentRecord(document);
    const bool changedOnDisk = fileChangedOnDisk(document);
    // keepMine makes a save ask again even when no new change is seen on disk; a successful save
    // or revert clears it.
    const bool asks = changedOnDisk || (open && open->keepMine);
    // A question about a file is open (asked when the window became active, or by a save before): it stays
    // the one to answer, and this save, which would ask a second one, writes nothing.
    if (asks && m_fileQuestion) {
        m_fileQuestion->raise();
        m_fileQuestion->activateWindow();
        save(false);
        return;
    }
    // Another program changed the file since it was read or saved here: the user says which version stays.
    if (changedOnDisk) {
        askAboutChangedFile(document, true, save);
        return;
    }
    if (open && open->keepMine) {
        confirmOverwrite(document, save);
        return;
    }
    save(true);
}

void PLDocumentController::saveDocumentAs(PLDocument* document, std::function<void(bool)> completion)
{
    if (!document || !validateUserInterfaceItem()) {
        if (completion)
            completion(false);
        return;
    }
    auto* panel = new QFileDialog(windowWidget(document), QString());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setNameFilters(fileTypeFilters({ QStringLiteral("plp6") }));
    panel->setDirectory(saveFolderForDocument(document));
    panel->selectFile(document->displayName() + QStringLiteral(".plp6"));
    // Shared by the two handlers, so that a panel reporting both a file and a rejection does not
    // call the completion twice.
    auto answered = std::make_shared<bool>(false);
    connect(panel, &QFileDialog::fileSelected, this, [this, document, completion, answered](const QString& file) {
        *answered = true;
        noteUsedFolder(file);
        const bool saved = saveDocumentToPath(document, file);
        if (completion)
            completion(saved);
    });
    connect(panel, &QDialog::rejected, this, [completion, answered] {
        if (!*answered && completion)
            completion(false);
    });
    panel->open();
}

void PLDocumentController::prepareCopyPanel(QFileDialog* panel, const PLDocument* document, const QString& extension)
{
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setDefaultSuffix(extension);
    panel->setNameFilters(fileTypeFilters({ extension }));
    if (!document)
        return;
    const QString named = document->filePath().isEmpty() ? document->displayName() : document->filePath();
    panel->setDirectory(saveFolderForDocument(document));
    // Only the last extension is replaced: "Plan.v2.plp6" copied as pdf is offered as
    // "Plan.v2.pdf".
    panel->selectFile(QFileInfo(named).completeBaseName() + QLatin1Char('.') + extension);
}

void PLDocumentController::prepareOpenPanel(QFileDialog* panel)
{
    const QString last = PLUserDefaults::standardUserDefaults().stringForKey(LastUsedFolderKey);
    // The remembered folder may have been removed or be on a drive that is not there; the panel
    // then keeps its own choice.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        panel->setDirectory(last);
    // Tied to the panel, not the controller, so the connection ends with it. The first file stands
    // for the whole selection.
    connect(panel, &QFileDialog::filesSelected, panel, [](const QStringList& files) {
        if (!files.isEmpty())
            noteUsedFolder(files.constFirst());
    });
}

// The first folder that exists wins: that of the document's file, that of the file it was loaded
// from, the one last used in a panel, and finally the home folder.
QString PLDocumentController::saveFolderForDocument(const PLDocument* document)
{
    // A Microsoft Project or XML file opens as an untitled document: its folder is still the one to save in.
    for (const QString& file : { document->filePath(), document->loadedURL() }) {
        const QFileInfo info(file);
        if (!file.isEmpty() && info.absoluteDir().exists())
            return info.absolutePath();
    }
    const QString last = PLUserDefaults::standardUserDefaults().stringForKey(LastUsedFolderKey);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QDir::homePath();
}

bool PLDocumentController::saveDocumentToPath(PLDocument* document, const QString& path)
{
    QString target = path;
    // "Plan.v2" becomes "Plan.v2.plp6", while "Plan.PLP6" stays as it is.
    if (QFileInfo(target).suffix().toLower() != QLatin1String("plp6"))
        target += QStringLiteral(".plp6");
    PLError error;
    if (!document->saveToURL(target, &error)) {
        // The old file stays as it was (the write is atomic); the user learns why the save failed.
        showAlert(controllerText("PLFileCannotBeSaved").arg(document->displayName()), reasonOf(error),
            windowWidget(document));
        return false;
    }
    noteRecentDocument(document->filePath());
    // The file written is the document's own now: a document opened read-only is no longer (it takes that
    // file's lock, and its next save writes there).
    document->setReadOnly(false);
    if (OpenDocument* open = openDocumentRecord(document)) {
        // The file now holds this document, so the next save need not ask about overwriting it.
        open->keepMine = false;
        followFile(*open);
    }
    if (PLDocumentWindow* window = windowForDocument(document))
        window->refreshTitle();
    return true;
}

// Reverts at once, without a question; reviewRevertDocumentToSaved asks first and then calls this.
// False means that nothing was reverted, either because there is no file, the command is not
// allowed now, or the read failed.
bool PLDocumentController::revertDocumentToSaved(PLDocument* document)
{
    if (!document || document->filePath().isEmpty() || !validateUserInterfaceItem())
        return false;
    PLError error;
    if (!document->revertToContentsOfURL(&error)) {
        showAlert(controllerText("PLRevertFailed"), reasonOf(error), windowWidget(document));
        return false;
    }
    if (OpenDocument* open = openDocumentRecord(document)) {
        open->keepMine = false;
        followFile(*open);
    }
    return true;
}

// Asks before the changes are thrown away. It shares m_unsavedChangesQuestion with closeDocument,
// so at most one of the two questions is open, and a second request is answered with false.
void PLDocumentController::reviewRevertDocumentToSaved(PLDocument* document, std::function<void(bool)> completion)
{
    if (!document || document->filePath().isEmpty() || !validateUserInterfaceItem() || m_unsavedChangesQuestion) {
        if (completion)
            completion(false);
        return;
    }
    QMessageBox* question = documentQuestion(
        windowWidget(document), controllerText("PLRevertQuestion").arg(document->displayName()), "PLRevertChangesLost");
    QPushButton* revert = question->addButton(controllerText("PLRevert"), QMessageBox::DestructiveRole);
    QPushButton* cancel = question->addButton(
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel")), QMessageBox::RejectRole);
    // Return must not throw the changes away by accident.
    question->setDefaultButton(cancel);
    m_unsavedChangesQuestion = question;
    // The document may close while the question is open (Quit from another window): it is looked up again.
    connect(question, &QMessageBox::buttonClicked, this, [this, document, completion, revert](auto* button) {
        m_unsavedChangesQuestion = nullptr;
        const bool open = documents().contains(document);
        // The pointer is only compared until the list has confirmed it; the revert comes last in
        // the condition for that reason.
        const bool reverted = button == revert && open && revertDocumentToSaved(document);
        if (completion)
            completion(reverted);
    });
    question->open();
}

// Closes an unchanged document straight away and asks about a changed one. The completion gets
// true once the document is gone, and false after Cancel, a failed save or while another such
// question is open. The review for Quit relies on this to know whether to go on.
void PLDocumentController::closeDocument(PLDocument* document, std::function<void(bool)> completion)
{
    if (!document || !validateUserInterfaceItem()) {
        if (completion)
            completion(false);
        return;
    }
    if (!document->isDocumentEdited()) {
        removeDocument(document);
        if (completion)
            completion(true);
        return;
    }
    if (m_unsavedChangesQuestion) {
        if (completion)
            completion(false);
        return;
    }
    QMessageBox* question = documentQuestion(windowWidget(document),
        controllerText("PLDocumentHasChanges").arg(document->displayName()), "PLDocumentChangesLost");
    QPushButton* save = question->addButton(controllerText("PLSave"), QMessageBox::AcceptRole);
    QPushButton* discard = question->addButton(controllerText("PLDontSave"), QMessageBox::DestructiveRole);
    question->addButton(
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel")), QMessageBox::RejectRole);
    question->setDefaultButton(save);
    m_unsavedChangesQuestion = question;
    connect(question, &QMessageBox::buttonClicked, this, [this, document, completion, save, discard](auto* button) {
        // Cleared before the completion runs, since that may close the next document and ask the
        // same question again.
        m_unsavedChangesQuestion = nullptr;
        if (button == discard) {
            removeDocument(document);
            if (completion)
                completion(true);
        } else if (button == save) {
            // The save may ask for a file name or about a changed file first. Until it reports
            // success the document stays open.
            saveDocument(document, [this, document, completion](bool saved) {
                if (saved)
                    removeDocument(document);
                if (completion)
                    completion(saved);
            });
        } else if (completion) {
            completion(false);
        }
    });
    question->open();
}

// Takes a document out for good, without asking; a pointer that is not in the list is ignored, so
// a late or repeated call does nothing. The document and window are lifted out of the record, the
// record is erased, the window lets go of the document, and only then is the document deleted.
void PLDocumentController::removeDocument(PLDocument* document)
{
    auto it = std::find_if(m_documents.begin(), m_documents.end(),
        [document](const OpenDocument& open) { return open.document.get() == document; });
    if (it == m_documents.end())
        return;
    // Entries copied or dragged from this document go with its project.
    PLProject* project = document->project();
    // Entries that stayed in a buffer would point to a project that is deleted below. Entries of
    // other documents are kept, and null ones are cleared away with the rest.
    for (QList<std::shared_ptr<PLEntry>>* buffer : { &m_itemBuffer, &m_copyBuffer }) {
        buffer->erase(
            std::remove_if(buffer->begin(), buffer->end(),
                [project](const std::shared_ptr<PLEntry>& entry) { return !entry || entry->project() == project; }),
            buffer->end());
    }
    // Closed by the user's choice (saved, or not): no copy of it is left to recover, and the file is free.
    it->recovery->discard();
    letGoOfFile(*it);
    it->document->setChangeObserver({});
    std::unique_ptr<PLDocument> owned = std::move(it->document);
    QPointer<PLDocumentWindow> window = it->window;
    // Erased before the window closes, so that code called by the closing no longer finds the
    // document in the list.
    m_documents.erase(it);
    if (window) {
        // The window may be running the command that closed it: it goes later, after letting go of the
        // document that goes now.
        window->detachDocument();
        window->closeConfirmed();
        window->close();
        window->deleteLater();
    }
    owned.reset();
    updateCommandStates();
    if (m_documents.empty() && m_lastDocumentClosed) {
        // Later, once the command that closed the window has returned; a document opened meanwhile stays.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Asked again when the call arrives, because a document may have been opened, or a
                // read begun, since it was queued.
                if (m_documents.empty() && m_loading.empty() && m_lastDocumentClosed)
                    m_lastDocumentClosed();
            },
            Qt::QueuedConnection);
    }
}

void PLDocumentController::quit()
{
    reviewNextForQuit(documents());
}

// Closes the documents one after another, each waiting for the answer about the one before. With A
// unchanged and B edited, A closes at once and B asks; Cancel there ends the review, with A closed
// and the application still running.
void PLDocumentController::reviewNextForQuit(QList<PLDocument*> remaining)
{
    // Documents closed while an earlier question was open are skipped; their pointers are compared
    // but not followed.
    while (!remaining.isEmpty() && !documents().contains(remaining.constFirst()))
        remaining.removeFirst();
    if (remaining.isEmpty()) {
        // No worker may still be writing into a document when the application ends.
        cancelLoading();
        QCoreApplication::quit();
        return;
    }
    PLDocument* next = remaining.takeFirst();
    closeDocument(next, [this, remaining](bool closed) {
        // The next review starts from the event loop, after the closing of this document has
        // returned, so a long list does not nest calls.
        if (closed)
            QMetaObject::invokeMethod(
                this, [this, remaining] { reviewNextForQuit(remaining); }, Qt::QueuedConnection);
    });
}

QImage PLDocumentController::makeThumbnail(const QImage& image)
{
    QImage thumbnail(680, 520, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::white);
    if (image.isNull() || image.width() <= 0)
        return thumbnail;
    // Fills the width and keeps the proportions up to 520: 1024 × 512 becomes 680 × 340 with white
    // below, and a taller result is squeezed.
    const double height = std::min(680.0 / image.width() * image.height(), 520.0);
    QPainter painter(&thumbnail);
    // Replaces the white instead of blending with it, so transparent parts of the source stay
    // transparent in the thumbnail.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(0, 0, 680, height), image, QRectF(image.rect()));
    return thumbnail;
}
