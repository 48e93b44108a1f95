#pragma once

#include "calendar_editors/ui/PLDayMatrix.h"
#include "document/PLProcessValues.h"

#include <QApplication>
#include <QTest>

#include <memory>

// Shared by the widget tests of the calendar editors.

/// Sets the week start the editors read from the shared Gregorian calendar while it lives.
class EditorWeekStart
{
public:
    explicit EditorWeekStart(const QLocale& locale)
        : m_saved(processValues())
    {
        auto values = std::make_shared<PLProcessValues>(*m_saved);
        values->sharedGregorianCalendar.locale = locale;
        setProcessValues(values);
    }
    ~EditorWeekStart() { setProcessValues(m_saved); }

private:
    std::shared_ptr<const PLProcessValues> m_saved;
};

/// Presses a cell of a day matrix as the user does (modifiers for several cells).
inline void clickDayCell(PLDayMatrix* matrix, int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QRectF cell = matrix->layout().cellRect(index / matrix->columns(), index % matrix->columns());
    QTest::mouseClick(matrix, Qt::LeftButton, modifiers, cell.center().toPoint());
    QApplication::processEvents();
}
