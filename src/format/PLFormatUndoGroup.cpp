#include "format/PLFormatUndoGroup.h"

#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"

PLFormatUndoGroup::PLFormatUndoGroup(PLUndoManager* undo, const char* actionKey)
    : m_undo(undo)
    , m_actionName(PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QString::fromLatin1(actionKey)))
{
    if (!m_undo)
        return;
    m_stepsBefore = m_undo->undoGroupCount();
    m_nested = m_undo->groupingLevel() > 0;
    m_undo->beginUndoGrouping();
}

PLFormatUndoGroup::~PLFormatUndoGroup()
{
    if (!m_undo)
        return;
    m_undo->endUndoGrouping();
    // Inside an open group (the event's) the name goes to that group, as it would with any setter.
    if (m_nested || m_undo->undoGroupCount() != m_stepsBefore)
        m_undo->setActionName(m_actionName);
}
