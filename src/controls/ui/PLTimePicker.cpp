/*
 * Runs the date field's machinery on a time cell, and adds only a guarded copy and a locale change
 * that aborts a running edit or re-reads the cell.
 */
#include "controls/ui/PLTimePicker.h"

#include <QApplication>
#include <QClipboard>

PLTimePicker::PLTimePicker(QWidget* parent)
    : PLDatePicker(std::make_unique<PLTimePickerCell>(), parent)
{
    setDrawsImage(false);
    // No calendar button: the text may use the whole width.
    setTextMargins(0, 0, 0, 0);
}

void PLTimePicker::copyCommand()
{
    // Without a date-time in the cell the clipboard keeps its former contents.
    if (timeCell().objectValue().typeId() != QMetaType::QDateTime)
        return;
    QApplication::clipboard()->setText(timeCell().editingString());
}

void PLTimePicker::currentLocaleDidChange()
{
    if (isEditing()) {
        cancelOperation();
        return;
    }
    syncFromCell();
    update();
}
