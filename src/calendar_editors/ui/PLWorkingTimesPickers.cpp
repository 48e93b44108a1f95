/*
 * Lays out five from/to pairs of time pickers and moves values between them and the editor.
 * showDisplay() fills them under the m_showing flag, a user's commit goes out through the action
 * with its range and end, and fields() reads all of them back for the check, whose refusal blame()
 * shows at one picker.
 */
#include "calendar_editors/ui/PLWorkingTimesPickers.h"

#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLTimePicker.h"
#include "platform/PLLocalizedString.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

PLWorkingTimesPickers::PLWorkingTimesPickers(QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int range = 0; range < 5; ++range) {
        for (const bool isEnd : { false, true }) {
            auto* field = new PLTimePicker(this);
            field->setProperty("tag", range);
            // The lambda captures its own range and end, so one action serves all pickers. Values
            // set by showDisplay() are held back by m_showing.
            field->setAction([this, range, isEnd, field] {
                if (!m_showing && m_action)
                    m_action(range, isEnd, field->intValue());
            });
            (isEnd ? m_to : m_from)[range] = field;
        }
        grid->addWidget(m_from[range], range, 0);
        grid->addWidget(new QLabel(QStringLiteral("–"), this), range, 1);
        grid->addWidget(m_to[range], range, 2);
    }
}

void PLWorkingTimesPickers::showDisplay(const PLWeekdaySelectionDisplay& display)
{
    m_showing = true;
    for (int range = 0; range < 5; ++range) {
        for (const bool isEnd : { false, true }) {
            PLTimePicker* field = picker(range, isEnd);
            const std::optional<int64_t>& value = (isEnd ? display.fields.to : display.fields.from)[range];
            field->setEnabled(display.pickersEnabled);
            // The flags alternate from and to by range: the end of range 1 is at 2 * 1 + 1 = 3.
            field->setIsMultiple(display.multiple[2 * range + (isEnd ? 1 : 0)]);
            // A missing value becomes an invalid QVariant, which empties the picker; 0 is a real
            // value, midnight.
            field->setObjectValue(value ? QVariant(qlonglong(*value)) : QVariant());
        }
    }
    m_showing = false;
}

PLWorkingTimesFields PLWorkingTimesPickers::fields() const
{
    PLWorkingTimesFields fields;
    for (int range = 0; range < 5; ++range) {
        // A negative value means an empty picker and leaves the field unset, whereas 0 counts as a
        // time.
        if (m_from[range]->intValue() >= 0)
            fields.from[range] = m_from[range]->intValue();
        if (m_to[range]->intValue() >= 0)
            fields.to[range] = m_to[range]->intValue();
    }
    return fields;
}

void PLWorkingTimesPickers::blame(const PLWorkingTimesVerdict& verdict)
{
    // A verdict that passed or names no existing range has no picker to point at.
    if (verdict.valid || verdict.range < 0 || verdict.range > 4)
        return;
    PLTimePicker* field = picker(verdict.range, verdict.atEnd);
    field->setFocus(Qt::OtherFocusReason);
    PLErrorPopover::showRelativeToRect(
        QRectF(field->rect()), field, PLLocalizedString(QStringLiteral("PLErrorStrings"), verdict.errorKey));
    QApplication::beep();
}

bool PLWorkingTimesPickers::showsMultipleValues() const
{
    for (int range = 0; range < 5; ++range) {
        if (m_from[range]->isMultiple() || m_to[range]->isMultiple())
            return true;
    }
    return false;
}

bool PLWorkingTimesPickers::hasFocusedPicker() const
{
    for (int range = 0; range < 5; ++range) {
        if (m_from[range]->hasFocus() || m_to[range]->hasFocus())
            return true;
    }
    return false;
}

void endEditingInWindowOf(QWidget* widget)
{
    if (!widget)
        return;
    // Asks the whole window, so an edit outside the given widget ends too. Losing the focus is
    // what makes a field commit its text.
    if (QWidget* focused = widget->window()->focusWidget())
        focused->clearFocus();
}
