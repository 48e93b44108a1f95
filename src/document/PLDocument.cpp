/*
 * Ties one project to one undo manager and turns that manager's notifications into a signed change
 * count. Edits, undo and redo reach updateChangeCount through the observers set up in the
 * constructor, and the delegate methods at the end carry the view state to and from the window
 * controller. Reading fills a separate project first and swaps it in only on success. The
 * controller may be null throughout, so its uses are guarded.
 */
#include "document/PLDocument.h"

#include "document/PLDocumentTypes.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"
#include "platform/PLScopedSwitches.h"
#include "platform/PLUndoManager.h"
#include "platform/PLUserDefaults.h"

#include <QFile>

PLDocument::PLDocument()
    : m_undoManager(std::make_unique<PLUndoManager>())
    , m_fileType(PLProject6Type)
{
    m_undoManager->setLevelsOfUndo(0);
    m_undoManager->setDelegate(this);
    observeUndoManager();
    // Created last, since the project receives this document while its undo manager is already in
    // place. Until the assignment m_project is null, which is why the observers and
    // postNotification test it.
    m_project = std::make_unique<PLProject>(this);
}

PLDocument::~PLDocument()
{
    // Undo steps refer to the project and its entries: they go first.
    m_undoManager->removeAllActions();
    // The manager outlives the project by a few steps, so it must not call back into a document
    // that is being taken down.
    m_undoManager->setDelegate(nullptr);
    // Released here rather than with the members, while the document it points to is still whole.
    m_project.reset();
}

bool PLDocument::writeToFile(const QString& path, PLError* error)
{
    // Has to come before the write, so that what the controller puts into the project at this call
    // is still saved.
    if (m_controller)
        m_controller->documentWillSaveData();
    return m_project->writeNativeFile(path, false, error);
}

// Leaves the change count, path and type alone; readFromURL is the one that sets those.
bool PLDocument::readFromFile(const QString& path, bool isTemplate, PLError* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, PLError::damagedFile({}, file.errorString(), path));
        return false;
    }
    m_didFinishLoading = false;
    // Filling the new project must not leave undo steps behind.
    PLUndoRegistrationPause pause(m_undoManager.get());
    auto project = std::make_unique<PLProject>(this);
    const QByteArray data = file.readAll();
    bool loaded = false;
    // The container's magic says its version.
    switch (PLProject::nativeFileVersionOfData(data)) {
    case PLProject::NativeFileVersion::Version4:
        loaded = project->loadPLP4File(data, isTemplate, error);
        break;
    case PLProject::NativeFileVersion::Version3:
        loaded = project->loadPLP3File(data, isTemplate, error);
        break;
    case PLProject::NativeFileVersion::Version6:
    // Data with no known magic also goes to the version-6 loader, whose result and error then
    // stand for the whole read.
    case PLProject::NativeFileVersion::Unknown:
        loaded = project->loadPLPFile(data, isTemplate, error);
        break;
    }
    if (loaded) {
        // The old steps refer to the old project's entries, so they go before the move below
        // destroys it.
        m_undoManager->removeAllActions();
        project->setController(m_controller);
        if (isTemplate)
            project->setHasTemplate(true);
        m_project = std::move(project);
    }
    pause.resume();
    m_didFinishLoading = true;
    return loaded;
}

void PLDocument::observeUndoManager()
{
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    // Passed as the sender, so that undo in another document does not change this one's count.
    const PLUndoManager* manager = m_undoManager.get();
    m_willUndoToken = center.observe(PLUndoManagerWillUndoChangeNotification, manager, [this](const PLNotification&) {
        if (m_project)
            m_project->resetLastAssignmentChange();
    });
    // Nested groups count once, when the outermost closes. Groups closed during undo or redo are
    // left out because those have their own observers: an edit makes the count 1 and its undo
    // makes it 0, where counting the undo's own group too would leave it at 1.
    m_didCloseGroupToken
        = center.observe(PLUndoManagerDidCloseUndoGroupNotification, manager, [this](const PLNotification& note) {
              // A group that recorded nothing (a refused command, one without effect) changed nothing.
              if (m_undoManager->groupingLevel() == 0 && !m_undoManager->isUndoing() && !m_undoManager->isRedoing()
                  && note.userInfo.value(PLUndoManagerGroupRecordedKey).toBool())
                  updateChangeCount(PLDocumentChangeType::Done);
          });
    m_didUndoToken = center.observe(PLUndoManagerDidUndoChangeNotification, manager,
        [this](const PLNotification&) { updateChangeCount(PLDocumentChangeType::Undone); });
    m_didRedoToken = center.observe(PLUndoManagerDidRedoChangeNotification, manager,
        [this](const PLNotification&) { updateChangeCount(PLDocumentChangeType::Redone); });
}

void PLDocument::setController(PLDocumentWindowControllerInterface* controller)
{
    m_controller = controller;
    if (m_project)
        m_project->setController(controller);
}

// The count may fall below zero: after a save it is 0, undoing an earlier step makes it -1, which
// still counts as edited, and redo brings it back to 0.
void PLDocument::updateChangeCount(PLDocumentChangeType change)
{
    switch (change) {
    case PLDocumentChangeType::Done:
    case PLDocumentChangeType::Redone:
        ++m_changeCount;
        break;
    case PLDocumentChangeType::Undone:
        --m_changeCount;
        break;
    case PLDocumentChangeType::Cleared:
        m_changeCount = 0;
        break;
    }
    if (m_changeCountObserver)
        m_changeCountObserver();
    if (m_changeObserver)
        m_changeObserver(change);
}

void PLDocument::postNotification(const QString& name, const QVariantMap& userInfo) const
{
    // An open edit batch posts each name once when it closes.
    if (m_project && m_project->holdNotification(name, userInfo))
        return;
    PLNotificationCenter::defaultCenter().post(name, this, userInfo);
}

QString PLDocument::currentViewName() const
{
    return m_project ? m_project->currentViewName() : QString();
}

void PLDocument::userDefaultsDidChange()
{
    if (m_project)
        m_project->setShowSchedulingMessages(
            PLUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("PLShowSchedulingMessages")));
}

// The assignment flag covers a single registration: the first action after it is set keeps the
// project's record, the next one resets it unless the flag was set again.
void PLDocument::undoManagerDidAddAction()
{
    if (!m_isAssignmentChange && m_project)
        m_project->resetLastAssignmentChange();
    m_isAssignmentChange = false;
}

// An empty map means that view states are switched off or that there is no window.
QVariantMap PLDocument::getUserInfoForUndoOperation()
{
    if (m_registerViewState && m_controller)
        return m_controller->viewState();
    return {};
}

void PLDocument::undoManagerWillUndoWithUserInfo(const QVariantMap& userInfo)
{
    (void)userInfo;
    if (m_project)
        m_project->resetLastAssignmentChange();
}

void PLDocument::undoManagerDidUndoWithUserInfo(const QVariantMap& userInfo)
{
    if (m_controller)
        m_controller->showUndoneChange(userInfo);
}
