#pragma once

#include <QString>
#include <QVariantMap>

#include <cstdint>

class PLDocumentWindowControllerInterface;
class PLProject;
class PLUndoManager;

/// How a change affects the document's change count (the stored numbers of the system's change kinds).
enum class PLDocumentChangeType : int32_t { Done = 0, Undone = 1, Cleared = 2, Redone = 5 };

/// What the model asks of the document that owns its project: the undo manager, the window, the loading
/// state, the change count, and the document as the sender of the model's notifications. The document
/// implements it; the project, its entries, views and styles hold it without owning it.
class PLDocumentInterface
{
public:
    /// The document's project.
    virtual PLProject* project() const = 0;
    /// The undo manager of the document's edits.
    virtual PLUndoManager* undoManager() const = 0;
    /// The document's window controller, or null.
    virtual PLDocumentWindowControllerInterface* controller() const = 0;
    /// False while a read is running, true otherwise.
    virtual bool didFinishLoading() const = 0;
    /// Set by edits of assignments before they register their undo: that registration then keeps the
    /// project's record of the last assignment change.
    virtual void setIsAssignmentChange(bool isAssignmentChange) = 0;
    virtual void updateChangeCount(PLDocumentChangeType change) = 0;
    /// Posts a notification with the document as its sender: observers registered for the document
    /// receive it, whatever type they knew the document by.
    virtual void postNotification(const QString& name, const QVariantMap& userInfo = {}) const = 0;

protected:
    PLDocumentInterface() = default;
    ~PLDocumentInterface() = default;
    PLDocumentInterface(const PLDocumentInterface&) = default;
    PLDocumentInterface& operator=(const PLDocumentInterface&) = default;
};
