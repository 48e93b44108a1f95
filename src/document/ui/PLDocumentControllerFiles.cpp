// The documents' files beside the user's saves: recovery copies of unsaved changes, the lock that tells other
// programs who has a file open, and changes another program makes to an open file.

#include "document/PLDocumentRecovery.h"
#include "document/PLDocumentTypes.h"
#include "document/PLFileLock.h"
#include "document/ui/PLDocumentController.h"
#include "document/ui/PLRecoverDocumentsWindow.h"
#include "platform/PLClock.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLSafeFile.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLDocumentWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

// The key goes through QLatin1String, so it must be plain Latin-1; the text itself comes from the
// PLRecoveryStrings table.
QString filesText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLRecoveryStrings"), QLatin1String(key));
}

QString cancelText()
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel"));
}

// Gives a file one spelling, so that a relative path, a symbolic link and the real path compare
// equal. canonicalFilePath() is empty for a file that does not exist; the absolute path stands in
// then, so a copy whose original was deleted can still be matched.
QString canonicalPathOf(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

/// A warning about a file, window-modal on the window (application-modal without one), gone with its answer.
QMessageBox* fileQuestionBox(QWidget* window, const QString& text, const QString& informativeText)
{
    auto* question = new QMessageBox(window);
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    question->setIcon(QMessageBox::Warning);
    question->setText(text);
    question->setInformativeText(informativeText);
    return question;
}

} // namespace

// The recovery object is built from document.get(), because owned is empty once it has been moved
// from. Members are initialised in the order the class declares them, so document must stay
// declared ahead of recovery.
PLDocumentController::OpenDocument::OpenDocument(std::unique_ptr<PLDocument> owned, const PLRecoveryStore& store)
    : document(std::move(owned))
    , recovery(std::make_unique<PLDocumentRecovery>(document.get(), store))
    , lock(std::make_unique<PLFileLock>())
{ }

// Defaulted here, where PLDocumentRecovery and PLFileLock are complete types, as the unique_ptr
// members need in order to delete what they own.
PLDocumentController::OpenDocument::OpenDocument(OpenDocument&&) noexcept = default;
PLDocumentController::OpenDocument& PLDocumentController::OpenDocument::operator=(OpenDocument&&) noexcept = default;
PLDocumentController::OpenDocument::~OpenDocument() = default;

// Finds the record by the document's address alone, without following the pointer, so a handler
// that runs later may pass a document closed in the meantime and gets null. The result points into
// m_documents: look it up again after documents may have opened or closed instead of keeping it.
PLDocumentController::OpenDocument* PLDocumentController::openDocumentRecord(const PLDocument* document)
{
    auto it = std::find_if(m_documents.begin(), m_documents.end(),
        [document](const OpenDocument& open) { return open.document.get() == document; });
    return it == m_documents.end() ? nullptr : &*it;
}

const PLDocumentController::OpenDocument* PLDocumentController::openDocumentRecord(const PLDocument* document) const
{
    return const_cast<PLDocumentController*>(this)->openDocumentRecord(document);
}

PLDocumentRecovery* PLDocumentController::recoveryForDocument(const PLDocument* document) const
{
    const OpenDocument* open = openDocumentRecord(document);
    return open ? open->recovery.get() : nullptr;
}

PLRecoverDocumentsWindow* PLDocumentController::recoverDocumentsWindow() const
{
    // The cast is unchecked; it holds because offerRecoveryCopies puts a PLRecoverDocumentsWindow
    // in this member.
    return static_cast<PLRecoverDocumentsWindow*>(m_recoverWindow.data());
}

// Locks

void PLDocumentController::askAboutLockedFile(
    const QString& path, const PLLockOwner& owner, std::function<void(bool open, bool readOnly)> answered)
{
    // startUp sets the process time zone to UTC, so a plain conversion to local time would show
    // UTC; the user's own zone has to come from PLClock.
    const QString since = QLocale().toString(owner.time.toTimeZone(PLClock::userTimeZone()), QLocale::ShortFormat);
    QMessageBox* question
        = fileQuestionBox(activeDocumentWindow(), filesText("LockedQuestion").arg(QFileInfo(path).fileName()),
            filesText("LockedInfo").arg(owner.user, owner.host, QString::number(owner.pid), since));
    QPushButton* readOnly = question->addButton(filesText("OpenReadOnly"), QMessageBox::AcceptRole);
    QPushButton* anyway = question->addButton(filesText("OpenAnyway"), QMessageBox::DestructiveRole);
    QPushButton* cancel = question->addButton(cancelText(), QMessageBox::RejectRole);
    question->setDefaultButton(readOnly);
    question->setEscapeButton(cancel);
    m_fileQuestion = question;
    // Read-only answers (true, true), open anyway (true, false) and cancel or Escape (false,
    // false). The member is cleared before the callback runs, so that a question the callback
    // opens is not forgotten again.
    connect(question, &QMessageBox::buttonClicked, this, [this, readOnly, anyway, answered](auto* button) {
        m_fileQuestion = nullptr;
        answered(button == readOnly || button == anyway, button == readOnly);
    });
    question->open();
}

// Completes an open once the document has its record. An ordinary file gets its read-only state
// and is followed; a recovered copy first takes over its original's path and title. In both cases
// the read-only state is set before followFile, which decides by it whether to take the lock.
void PLDocumentController::documentDidOpen(PLDocument* document, const OpenOptions& options)
{
    OpenDocument* open = openDocumentRecord(document);
    if (!open)
        return;
    if (!options.recovered) {
        document->setReadOnly(options.readOnly);
        followFile(*open);
        return;
    }
    // The copy is the document now, under its original's name and file; its changes are unsaved.
    const PLRecoveryEntry& entry = *options.recovered;
    document->setFilePath(entry.originalPath);
    document->setDisplayName(entry.title.isEmpty() ? untitledName() : entry.title);
    // Probing only looks at the lock. If another program holds the original, the recovered
    // document becomes read-only and followFile leaves that lock alone.
    const bool held = !entry.isUntitled() && PLFileLock::probe(entry.originalPath).state == PLFileLock::State::Held;
    document->setReadOnly(held);
    followFile(*open);
    // Another program's change of the original since the copy's document read it is told, as for any file.
    if (!entry.isUntitled())
        open->stamp = entry.original;
    open->recovery->adopt(entry);
    document->updateChangeCount(PLDocumentChangeType::Done);
}

// Ties the record to the document's present path: watch, stamp and lock. After a move from A to B,
// the lock and watch of A are given up before those of B are taken. An untitled document gets a
// stamp but neither lock nor watch.
void PLDocumentController::followFile(OpenDocument& open)
{
    PLDocument* document = open.document.get();
    const QString path = document->filePath();
    if (!m_fileWatcher) {
        m_fileWatcher = new QFileSystemWatcher(this);
        connect(m_fileWatcher, &QFileSystemWatcher::fileChanged, this, &PLDocumentController::fileDidChange);
    }
    if (open.watchedPath != path)
        letGoOfFile(open);
    // This stamp is the baseline for fileChangedOnDisk: a later difference counts as another
    // program's change, so it must be taken again whenever the document and its file agree anew.
    open.stamp = PLFileStamp::of(path);
    open.recovery->noteOriginal();
    if (path.isEmpty())
        return;
    // What a save of this file killed half-way left beside it goes now.
    removeStaleTemporaries(path);
    // A read-only document leaves the lock to the program that has the file.
    if (!document->isReadOnly())
        open.lock->acquire(path);
    open.watchedPath = path;
    if (!m_fileWatcher->files().contains(path))
        m_fileWatcher->addPath(path);
}

// Gives up the lock and, if no other record follows the same path, the watch. The watcher holds
// one entry per path for all documents, so removing it too early would leave the other document
// without notice of changes.
void PLDocumentController::letGoOfFile(OpenDocument& open)
{
    // Copied first, because the next line clears the member and the path is still needed below.
    const QString path = open.watchedPath;
    open.watchedPath.clear();
    open.lock->release();
    if (!m_fileWatcher || path.isEmpty())
        return;
    const bool watchedByAnother = std::any_of(m_documents.begin(), m_documents.end(),
        [&path, &open](const OpenDocument& other) { return &other != &open && other.watchedPath == path; });
    if (!watchedByAnother)
        m_fileWatcher->removePath(path);
}

// Changes by other programs

bool PLDocumentController::fileChangedOnDisk(const PLDocument* document) const
{
    const OpenDocument* open = openDocumentRecord(document);
    // An untitled document has no file that could change under it.
    if (!open || document->filePath().isEmpty())
        return false;
    return PLFileStamp::of(document->filePath()) != open->stamp;
}

void PLDocumentController::fileDidChange(const QString& path)
{
    // A file saved by renaming a new one over it is another file: the watch follows the name.
    if (m_fileWatcher && QFileInfo::exists(path) && !m_fileWatcher->files().contains(path))
        m_fileWatcher->addPath(path);
    // The window that shows the file and is active now tells at once; the others when they are activated.
    for (const OpenDocument& open : m_documents) {
        // Being active is checked here so that a background window does not put up a question; its
        // stamp still differs and brings the question up when the user turns to it.
        if (open.document->filePath() == path && open.window && open.window->isActiveWindow())
            documentWindowDidBecomeActive(open.document.get());
    }
}

void PLDocumentController::documentWindowDidBecomeActive(PLDocument* document)
{
    // One question at a time: while another file question or the unsaved-changes question is up,
    // nothing is asked. The stamp stays as it is, so the next activation finds the change again.
    if (m_fileQuestion || m_unsavedChangesQuestion || !fileChangedOnDisk(document))
        return;
    askAboutChangedFile(document, false, {});
}

void PLDocumentController::askAboutChangedFile(
    PLDocument* document, bool saving, std::function<void(bool save)> answered)
{
    const QString name = QFileInfo(document->filePath()).fileName();
    QMessageBox* question
        = fileQuestionBox(windowWidget(document), filesText("ChangedOnDisk").arg(name), filesText("ChangedOnDiskInfo"));
    QPushButton* reload = question->addButton(filesText("Reload"), QMessageBox::DestructiveRole);
    QPushButton* keep = question->addButton(filesText("KeepMine"), QMessageBox::AcceptRole);
    question->setDefaultButton(keep);
    // Escape counts as keeping the user's version, so dismissing the box cannot discard edits.
    question->setEscapeButton(keep);
    m_fileQuestion = question;
    // The callback's value says whether a waiting save may go ahead. It is true solely when the
    // user keeps their version while saving and then confirms the overwrite; reload, a closed
    // document and keeping without a save all give false.
    connect(question, &QMessageBox::buttonClicked, this, [this, document, saving, answered, reload](auto* button) {
        m_fileQuestion = nullptr;
        OpenDocument* open = openDocumentRecord(document);
        if (!open) {
            if (answered)
                answered(false);
            return;
        }
        if (button == reload) {
            reloadChangedFile(document);
            if (answered)
                answered(false);
            return;
        }
        // Keep Mine: this version is what the user wants; the save that overwrites the other asks once more.
        open->stamp = PLFileStamp::of(document->filePath());
        // With the stamp moved forward fileChangedOnDisk answers false again, so this flag is what
        // still records that the version on disk is not the one the document holds.
        open->keepMine = true;
        if (saving)
            confirmOverwrite(document, answered);
        else if (answered)
            answered(false);
    });
    question->open();
}

void PLDocumentController::confirmOverwrite(PLDocument* document, std::function<void(bool)> answered)
{
    const QString name = QFileInfo(document->filePath()).fileName();
    QMessageBox* question
        = fileQuestionBox(windowWidget(document), filesText("OverwriteQuestion").arg(name), filesText("OverwriteInfo"));
    QPushButton* overwrite = question->addButton(filesText("Overwrite"), QMessageBox::DestructiveRole);
    QPushButton* cancel = question->addButton(cancelText(), QMessageBox::RejectRole);
    // Cancel is the default, so pressing Return without reading does not overwrite the other
    // program's version.
    question->setDefaultButton(cancel);
    m_fileQuestion = question;
    connect(question, &QMessageBox::buttonClicked, this, [this, overwrite, answered](auto* button) {
        m_fileQuestion = nullptr;
        if (answered)
            answered(button == overwrite);
    });
    question->open();
}

// An unedited document is reverted at once. An edited one gets a second question and this method
// returns before the answer, so callers cannot take the reload as done.
void PLDocumentController::reloadChangedFile(PLDocument* document)
{
    if (!document->isDocumentEdited()) {
        revertDocumentToSaved(document);
        return;
    }
    // Reloading drops the user's changes: asked once more.
    QMessageBox* question = fileQuestionBox(windowWidget(document),
        filesText("ReloadLosesChanges").arg(document->displayName()), filesText("ReloadLosesChangesInfo"));
    QPushButton* reload = question->addButton(filesText("Reload"), QMessageBox::DestructiveRole);
    QPushButton* cancel = question->addButton(cancelText(), QMessageBox::RejectRole);
    question->setDefaultButton(cancel);
    m_fileQuestion = question;
    connect(question, &QMessageBox::buttonClicked, this, [this, document, reload](auto* button) {
        m_fileQuestion = nullptr;
        // The box does not block, so the document may have been closed meanwhile; it is looked up
        // before it is used.
        OpenDocument* open = openDocumentRecord(document);
        if (!open)
            return;
        if (button == reload) {
            revertDocumentToSaved(document);
            return;
        }
        // Kept after all: the next save asks before it overwrites the other program's version.
        open->stamp = PLFileStamp::of(document->filePath());
        open->keepMine = true;
    });
    question->open();
}

// Recovery

void PLDocumentController::recoverDocument(const PLRecoveryEntry& entry, OpenCompletion completion)
{
    OpenOptions options;
    // Filling this field sends documentDidOpen down its recovery branch when the read is done.
    options.recovered = entry;
    startReading(m_recoveryStore.copyPath(entry.id), PLProject6Type, true, std::move(options), std::move(completion));
}

// Returns true if the recovery window was shown, which then takes over opening the remaining
// paths, and false if the caller must open them itself. With A and B on the command line and a
// copy of A, B opens at once and A waits; A opens when the window finishes unless its copy was
// recovered.
bool PLDocumentController::offerRecoveryCopies(const QStringList& paths)
{
    // A copy whose write was killed half-way left its temporary file, never the copy itself.
    removeStaleTemporariesIn(m_recoveryStore.folder());
    const QList<PLRecoveryEntry> left = m_recoveryStore.orphans();
    if (left.isEmpty())
        return false;
    // A file named on the command line that has a copy waits for the user's choice about the copy.
    QStringList waiting;
    for (const QString& path : paths) {
        const bool hasCopy = std::any_of(left.begin(), left.end(), [&path](const PLRecoveryEntry& entry) {
            return !entry.isUntitled() && canonicalPathOf(entry.originalPath) == canonicalPathOf(path);
        });
        if (hasCopy)
            waiting.append(path);
        else
            openDocumentWithContentsOfURL(path, true);
    }
    // Shared, because the recover action fills the list while the window is up and the finished
    // handler reads it afterwards.
    auto recovered = std::make_shared<QStringList>();
    PLRecoverDocumentsWindow::Actions actions;
    actions.recover = [this, recovered](const PLRecoveryEntry& entry) {
        if (!entry.isUntitled())
            recovered->append(canonicalPathOf(entry.originalPath));
        recoverDocument(entry);
    };
    actions.discard = [this](const PLRecoveryEntry& entry) { m_recoveryStore.remove(entry.id); };
    actions.saveAs = [this](const PLRecoveryEntry& entry, std::function<void(bool)> done) {
        auto* panel = new QFileDialog(m_recoverWindow, QString());
        panel->setAttribute(Qt::WA_DeleteOnClose);
        prepareCopyPanel(panel, nullptr, QStringLiteral("plp6"));
        panel->setDirectory(entry.isUntitled() ? QDir::homePath() : QFileInfo(entry.originalPath).absolutePath());
        // completeBaseName() drops the last suffix alone: Plan.v2.xml is proposed as Plan.v2.plp6.
        panel->selectFile((entry.isUntitled() ? entry.title : QFileInfo(entry.originalPath).completeBaseName())
            + QStringLiteral(".plp6"));
        connect(panel, &QFileDialog::fileSelected, this, [this, entry, done](const QString& file) {
            PLError error;
            // The recovery copy is removed only after it was written to the chosen place, so a
            // failed save leaves it in the store for another try.
            const bool saved = copyFileAtomically(m_recoveryStore.copyPath(entry.id), file, &error);
            if (!saved) {
                showAlert(
                    filesText("SaveCopyFailed").arg(entry.title), error.localizedFailureReason(), m_recoverWindow);
            } else {
                m_recoveryStore.remove(entry.id);
            }
            done(saved);
        });
        panel->open();
    };
    auto* window = new PLRecoverDocumentsWindow(left, std::move(actions));
    m_recoverWindow = window;
    connect(window, &QDialog::finished, this, [this, waiting, recovered] {
        m_recoverWindow = nullptr;
        for (const QString& path : waiting) {
            if (!recovered->contains(canonicalPathOf(path)))
                openDocumentWithContentsOfURL(path, true);
        }
        // Files or copies chosen above may still be loading; counting them keeps a needless new
        // document from appearing beside them.
        if (m_documents.empty() && m_loading.empty() && m_showTemplateChooser)
            newDocument();
    });
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

// Runs after any change of the defaults, not just of this key, and brings the documents already
// open in line with the setting.
void PLDocumentController::recoverySettingDidChange()
{
    const bool keep = PLUserDefaults::standardUserDefaults().boolForKey(KeepRecoveryCopiesKey);
    for (const OpenDocument& open : m_documents)
        open.recovery->setEnabled(keep);
}
