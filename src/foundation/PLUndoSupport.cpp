/*
 * Registers undo steps and names them with localized texts. A step can be registered on its own,
 * or a scope object can keep a group open from its constructor to its destructor, so that the
 * steps registered in between undo together.
 */
#include "foundation/PLUndoSupport.h"

#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"

void registerUndoAction(
    PLUndoManager* undoManager, const void* target, std::function<void()> action, const QString& actionKey)
{
    if (!undoManager)
        return;
    undoManager->registerUndo(target, std::move(action));
    if (!actionKey.isEmpty())
        undoManager->setActionName(undoActionName(actionKey));
}

QString undoActionName(const QString& actionKey)
{
    return PLLocalizedString(QStringLiteral("PLUndoActionStrings"), actionKey);
}

PLNamedUndoGroup::PLNamedUndoGroup(PLUndoManager* undo, const QString& actionKey)
    : m_undo(undo)
    , m_actionName(undoActionName(actionKey))
{
    if (!m_undo)
        return;
    // Count and level are both read before the group opens, as opening it would make the level
    // positive in every case.
    m_stepsBefore = m_undo->undoGroupCount();
    m_nested = m_undo->groupingLevel() > 0;
    m_undo->beginUndoGrouping();
}

PLNamedUndoGroup::~PLNamedUndoGroup()
{
    if (!m_undo)
        return;
    m_undo->endUndoGrouping();
    // Inside an open group (the event's) the name goes to that group, as it would with any setter.
    if (m_nested || m_undo->undoGroupCount() != m_stepsBefore)
        m_undo->setActionName(m_actionName);
}
