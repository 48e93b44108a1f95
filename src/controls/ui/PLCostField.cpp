/*
 * Handles the delete and Return commands of an amount field and leaves the rest to PLTextField.
 */
#include "controls/ui/PLCostField.h"

PLCostField::PLCostField(QWidget* parent)
    : PLTextField(parent)
{ }

bool PLCostField::isDeleteCommand(const QString& command)
{
    return command == QLatin1String("delete:") || command == QLatin1String("deleteForward:")
        || command == QLatin1String("deleteBackward:");
}

bool PLCostField::doCommand(const QString& command)
{
    if (isDeleteCommand(command)) {
        beginEditingIfNeeded();
        setText(m_formatter.stringFromNumber(0));
        // With the zero selected, the next typed digit replaces it: 5 gives 5, not 05.
        selectAll();
        return true;
    }
    if (command == QLatin1String("insertNewline:")) {
        endEditingByReturn();
        clearFocus();
        return true;
    }
    return PLTextField::doCommand(command);
}
