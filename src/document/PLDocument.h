#pragma once

#include "model/PLDocumentInterface.h"
#include "platform/PLNotificationCenter.h"
#include "platform/PLUndoManagerDelegate.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>

class PLDocumentWindowControllerInterface;
class PLError;
class PLProject;
class PLUndoManager;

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

    std::unique_ptr<PLUndoManager> m_undoManager;
    std::unique_ptr<PLProject> m_project;
    PLDocumentWindowControllerInterface* m_controller = nullptr;
    int64_t m_changeCount = 0;
    bool m_didFinishLoading = true;
    bool m_registerViewState = true;
    bool m_isAssignmentChange = false;
    PLObserverToken m_willUndoToken;
    PLObserverToken m_didCloseGroupToken;
    PLObserverToken m_didUndoToken;
    PLObserverToken m_didRedoToken;
};
