/*
 * Adapts the text field's Escape handling to a table cell, where the keyboard goes back to the
 * table.
 */
#include "controls/ui/PLTableTextField.h"

#include "controls/ui/PLControlFocus.h"
#include "controls/ui/PLErrorPopover.h"

#include <QAbstractItemView>

PLTableTextField::PLTableTextField(QWidget* parent)
    : PLTextField(parent)
{
    setShouldMakeFirstResponder(false);
}

bool PLTableTextField::doCommand(const QString& command)
{
    if (command != QLatin1String("cancelOperation:"))
        return PLTextField::doCommand(command);
    // Comes before the focus moves, since losing the focus during an editing would end it and keep
    // the typed text.
    cancelOperation(); // restores the old value only when an editing was under way
    if (QAbstractItemView* table = PLControlFocus::embeddingItemViewForWidget(this))
        table->setFocus(Qt::OtherFocusReason);
    PLErrorPopover::sharedPopover()->closePopover();
    return true;
}
