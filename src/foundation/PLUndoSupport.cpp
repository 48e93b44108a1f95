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
