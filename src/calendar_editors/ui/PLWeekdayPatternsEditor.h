#pragma once

#include "calendar_editors/PLWeekdayPatternEditing.h"
#include "calendar_editors/ui/PLDayMatrixDelegate.h"
#include "platform/PLNotificationCenter.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class PLCalendar;
class PLCalendarWeekday;
class PLWeekdayMatrix;
class PLWorkfreeCheckBox;
class PLWorkingTimesPickers;
class QLabel;
class QPushButton;

/// The weekday editing that the simple calendar pane, the work week sheet and the new calendar sheet share:
/// a row of seven weekday cells (several may be selected), the work-free check box, Reset and the ten time
/// pickers. Every edit goes at once into the selected patterns of the seven it is handed (index 0 = Monday)
/// and recomputes their edited marks against the calendar's standard patterns; the owner hears of each change
/// that altered something (to bring a calendar up to date) before the controls show the patterns again.
class PLWeekdayPatternsEditor : public QWidget, public PLDayMatrixDelegate
{
public:
    using Patterns = QList<std::shared_ptr<PLCalendarWeekday>>;

    explicit PLWeekdayPatternsEditor(QWidget* parent = nullptr);
    ~PLWeekdayPatternsEditor() override;

    /// The patterns edited and the calendar whose standard patterns decide the edited marks (and whose
    /// project's locale names the weekdays). Rebuilds the row and shows the patterns.
    void setPatterns(PLCalendar* calendar, std::function<Patterns()> patterns);
    PLCalendar* calendar() const { return m_calendar; }
    Patterns patterns() const { return m_patterns ? m_patterns() : Patterns(); }
    /// Called after an edit that changed at least one pattern, before the controls are refreshed.
    void setAfterChange(std::function<void()> afterChange) { m_afterChange = std::move(afterChange); }

    /// Fills the weekday row from the week start and the locale's short weekday names.
    void initWeekdaysMatrix();
    /// Marks each cell from its pattern: underline and tooltip when edited, red title when work-free.
    void setupWeekdaysMatrix();
    /// Shows the selected weekdays in the check box, the pickers and Reset (the first cell is selected
    /// when none is).
    void updateProps();
    /// The working-time check of the pickers as they stand (true while the controls are being filled).
    PLWorkingTimesVerdict checkWorkingTimes() const;
    /// Ends the edit in progress, then checks; a refusal shows its message at the picker to blame, beeps and
    /// gives that picker the focus.
    bool validateWorkingTimes();
    /// The patterns of the selected cells, in row order.
    QList<PLCalendarWeekday*> selectedPatterns() const;
    /// Rebuilds the row for the week start and names of the locale now, selects the first cell and shows it.
    void currentLocaleDidChange();

    // Actions (the controls call them; tests may too)
    void onWeekdaySelected();
    void onWorkfreeChanged();
    /// A picker's committed value: its minute of the day, -1 when emptied.
    void onPickerChanged(int range, bool isEnd, int64_t minute);
    void onResetClicked();

    bool shouldChangeSelection(PLDayMatrix* matrix, QMouseEvent* event) override;

    // Controls
    QLabel* weekdaysLabel() const { return m_lblWeekDays; }
    QLabel* workingTimesLabel() const { return m_lblWorkingTimes; }
    PLWeekdayMatrix* weekdaysMatrix() const { return m_mxWeekDays; }
    PLWorkfreeCheckBox* workfreeCheckBox() const { return m_cbWorkfree; }
    QPushButton* resetButton() const { return m_btnReset; }
    PLWorkingTimesPickers* pickers() const { return m_pickers; }
    bool isInUpdate() const { return m_inUpdate; }

private:
    void selectFirstCellWhenNone();
    /// Recomputes the edited mark of a pattern after a change.
    void markEdited(PLCalendarWeekday& pattern) const;
    /// The owner's update, the marks and the controls after a change.
    void didChange();

    PLCalendar* m_calendar = nullptr;
    std::function<Patterns()> m_patterns;
    std::function<void()> m_afterChange;
    bool m_inUpdate = false;
    QLabel* m_lblWeekDays = nullptr;
    QLabel* m_lblWorkingTimes = nullptr;
    PLWeekdayMatrix* m_mxWeekDays = nullptr;
    PLWorkfreeCheckBox* m_cbWorkfree = nullptr;
    QPushButton* m_btnReset = nullptr;
    PLWorkingTimesPickers* m_pickers = nullptr;
    PLObserverToken m_localeObserver;
};

/// The short weekday names (seven, Sunday first) the editors of a calendar show: its project's, else the
/// shared locale's.
QStringList shortWeekdayNamesForCalendar(const PLCalendar* calendar);
