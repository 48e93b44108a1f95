#pragma once

#include "controls/ui/PLSheet.h"
#include "foundation/PLDateTime.h"

class PLDatePicker;
class PLTask;
class QLabel;
class QPushButton;

/// The split sheet: a from date and a to date inside one task, proposed from its dates and duration; OK
/// puts a gap between them into the task's work as one undo step. The dates must satisfy start < from <
/// to < finish.
class PLSplitTaskSheetController : public PLSheet
{
public:
    /// Opens the sheet; nothing without a task, its project or a window.
    static PLSplitTaskSheetController* runModalSheetWithTask(PLTask* task, QWidget* onWindow);

    PLSplitTaskSheetController(PLTask* task, QWidget* onWindow);

    /// The proposals by the task's duration D against the project's minutes per day M: below M one minute
    /// inside each end; below 2 M the second hour of the first day; else the next day from the start's to
    /// the finish's time of day.
    struct Proposal
    {
        PLDateTime from;
        PLDateTime to;
    };
    static Proposal proposedDates(PLDateTime start, PLDateTime finish, PLDuration duration, int64_t minutesPerDay);
    /// Where the to date goes when the from date moved from `oldFrom` to `from`: unchanged unless it no
    /// longer lies after the from date's day (a task of at least 2 M) or after the from date (shorter
    /// tasks). A long task takes the from date's day at the finish's time of day; a shorter one keeps the
    /// length of the split shown before, ending a minute before the finish at the latest.
    static PLDateTime followingToDate(PLDateTime from, PLDateTime oldFrom, PLDateTime to, PLDateTime start,
        PLDateTime finish, PLDuration duration, int64_t minutesPerDay);

    QDateTime fromDate() const;
    QDateTime toDate() const;
    bool validateDates();
    bool textShouldEndEditing(PLDatePicker* picker, const QString& text);
    void onFromChanged();
    void onButtonOKClicked();

    PLTask* task() const { return m_task; }
    PLDatePicker* fromPicker() const { return m_dpFrom; }
    PLDatePicker* toPicker() const { return m_dpTo; }
    QPushButton* okButton() const { return m_btnOk; }
    QPushButton* cancelButton() const { return m_btnCancel; }

private:
    void buildControls();
    void refuse(PLDatePicker* picker, const char* key, PLDateTime date);
    QString longDate(PLDateTime date) const;

    PLTask* m_task;
    PLDateTime m_shownFrom = PLNoDate;
    QLabel* m_sheetTitle = nullptr;
    PLDatePicker* m_dpFrom = nullptr;
    PLDatePicker* m_dpTo = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
