#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "model/entries/PLModelTypes.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class PLProject;
class PLTask;

/// One item of a popup that the task page fills: a title and a tag, or a separator.
struct PLInspectorPopupItem
{
    QString title;
    int64_t tag = 0;
    bool separator = false;
};

/// Tags of the task page's popups.
namespace PLTaskInspectorTags {
inline constexpr int64_t Mixed = -1;
inline constexpr int64_t MixedCalendar = -3;
inline constexpr int64_t AutomaticCalendar = -1;
inline constexpr int64_t BlankCalendar = -2;
inline constexpr int64_t Separator = -10;
inline constexpr int64_t EditCalendars = -20;
inline constexpr int64_t EditStyles = -2;
} // namespace PLTaskInspectorTags

/// What the task page shows for its selection: the values every selected task shares (an empty optional
/// where they differ), the facts that decide which controls are enabled, and the default dates of the
/// date fields. Built once per refresh; a selection of tens of thousands of tasks is compared without
/// formatting a date or duration unless the raw values differ.
struct PLTaskSelectionValues
{
    int64_t count = 0;
    std::optional<QString> name;
    std::optional<PLTaskMode> mode;
    std::optional<QString> durationText;
    /// The duration in minutes, or the project's minutes per day when the texts differ.
    int64_t stepperDuration = 0;
    /// The minutes of one step of the duration stepper: one unit of the shared duration format, a day
    /// where the formats differ.
    int64_t stepperIncrement = 0;
    /// The unit index of the shared duration format (see indexForDurationFormat).
    std::optional<int64_t> unitIndex;
    std::optional<bool> estimated, elapsed, inactive, effortDriven, ignoreResourceCalendar, milestone, hideBar,
        drawRollup;
    /// The manual start and finish texts (empty when none), while shared.
    std::optional<QString> manualStartText, manualFinishText;
    /// Start and finish compared by their texts; deadline and constraint date by minutes.
    std::optional<PLDateTime> start, finish, deadline, constraintDate;
    std::optional<PLConstraintType> constraintType;
    std::optional<PLTaskType> taskType;
    /// The accrual's popup index (stored value − 1).
    std::optional<int32_t> accrualIndex;
    std::optional<int64_t> calendarIndex;
    std::optional<double> fixedCost;
    /// The fraction complete (1.0 = 100 %).
    std::optional<double> percentComplete;

    bool multiple = false; ///< more than one row selected
    bool projectSummary = false; ///< the first task is the project summary task
    bool allSummaries = false;
    bool allHammocks = false;
    bool anyManual = false;

    PLDateTime defaultStart = PLNoDate;
    PLDateTime defaultFinish = PLNoDate;
};

/// Which controls of the task page are enabled for a selection.
struct PLTaskInspectorEnabling
{
    bool taskMode = true, deadline = true;
    /// Duration field and stepper, estimated box, milestone box.
    bool duration = true;
    bool startFinish = true;
    /// Elapsed box, calendar popup, complete box, percent field and stepper.
    bool elapsedCalendarProgress = true;
    bool constraintType = true, constraintDate = true;
    bool taskType = true, effortDriven = true;
    bool ignoreResourceCalendar = true;
    bool addLinks = true;
};

/// The plain logic of the task page: the merge of a selection, the enabling rules, the popup items and the
/// mapping between duration-format codes and the unit popup.
class PLTaskInspectorValues
{
public:
    /// Formats a task's start or finish for the comparison of a multiple selection.
    using DateText = std::function<QString(const PLTask&, bool finish)>;

    /// Merges the tasks (the first is the reference; none may be null). Without `dateText` starts and
    /// finishes compare by the tasks' own date strings.
    static PLTaskSelectionValues merge(
        const QList<const PLTask*>& tasks, const PLProject& project, const DateText& dateText = {});
    static PLTaskInspectorEnabling enabling(const PLTaskSelectionValues& values);

    /// The unit popup's index of a duration format: 0 minutes … 4 months; notFound for percent and None.
    static int64_t indexForDurationFormat(PLDurationFormat format);
    static constexpr int64_t notFound = INT64_MAX;
    /// The format of a unit index for a task with the two flags; days for an index outside 0 to 4.
    static PLDurationFormat durationFormatForIndex(uint64_t index, bool estimated, bool enumerated);

    /// The calendar popup: automatic (naming the project calendar), blank, the project's calendars by
    /// index, "Edit"; one blank item without a project.
    static QList<PLInspectorPopupItem> calendarItems(const PLProject* project);
    /// The constraint popup: the eight types, or the three of a selection of summary tasks.
    static QList<PLInspectorPopupItem> constraintItems(bool summaries, bool scheduleFromStart);
    /// The index of the constraint popup item that shows a type.
    static int constraintItemIndex(PLConstraintType type, bool summaries);
    static QList<PLInspectorPopupItem> modeItems(bool withHammock);
    static QList<PLInspectorPopupItem> unitItems();
    static QList<PLInspectorPopupItem> taskTypeItems();
    static QList<PLInspectorPopupItem> accrualItems();

    /// The value a popup with a possible mixed item writes for a chosen index: nothing (std::nullopt) for
    /// the mixed item itself, else the index less one while the mixed item leads the list.
    static std::optional<int64_t> popupValue(int index, bool hasMixedItem);
};
