/*
 * Answers the delete commands by replacing the whole amount with a selected zero, ready to be
 * typed over.
 */
#include "controls/ui/PLTableCostField.h"

#include "controls/ui/PLCostField.h"

PLTableCostField::PLTableCostField(QWidget* parent)
    : PLTableTextField(parent)
{ }

bool PLTableCostField::doCommand(const QString& command)
{
    if (PLCostField::isDeleteCommand(command)) {
        // Must precede setText, so that the old amount is what Escape restores.
        beginEditingIfNeeded();
        setText(m_formatter.stringFromNumber(0));
        selectAll();
        return true;
    }
    return PLTableTextField::doCommand(command);
}
