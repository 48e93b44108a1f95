/*
 * Holds the fixed child order of the element kinds in a Microsoft Project XML document as
 * compile-time tables and answers lookups on them. Each array lists the direct children of one
 * element; a row of Tables binds such an array to its kind and to a path where the element occurs.
 * The public functions go through these rows and hand out views of constant data, so nothing is
 * allocated and the results stay valid for the whole run. A new kind needs an enumerator, an array
 * and a row; the list of kinds follows from the rows.
 */
#include "foundation/PLMSPDIElementOrder.h"

#include <array>

namespace {

using Name = QLatin1StringView;

// Names that Microsoft Project writes appear in the order of its own documents; the others where the
// schema puts them.

constexpr Name ProjectOrder[] = { Name("SaveVersion"), Name("BuildNumber"), Name("Name"), Name("Title"),
    Name("Subject"), Name("Category"), Name("Company"), Name("Manager"), Name("Author"), Name("GUID"),
    Name("CreationDate"), Name("Revision"), Name("LastSaved"), Name("ScheduleFromStart"), Name("StartDate"),
    Name("FinishDate"), Name("FYStartDate"), Name("CriticalSlackLimit"), Name("CurrencyDigits"), Name("CurrencySymbol"),
    Name("CurrencyCode"), Name("CurrencySymbolPosition"), Name("CalendarUID"), Name("DefaultStartTime"),
    Name("DefaultFinishTime"), Name("MinutesPerDay"), Name("MinutesPerWeek"), Name("DaysPerMonth"),
    Name("DefaultTaskType"), Name("DefaultFixedCostAccrual"), Name("DefaultStandardRate"), Name("DefaultOvertimeRate"),
    Name("DurationFormat"), Name("WorkFormat"), Name("EditableActualCosts"), Name("HonorConstraints"),
    Name("InsertedProjectsLikeSummary"), Name("MultipleCriticalPaths"), Name("NewTasksEffortDriven"),
    Name("NewTasksEstimated"), Name("SplitsInProgressTasks"), Name("SpreadActualCost"), Name("SpreadPercentComplete"),
    Name("TaskUpdatesResource"), Name("FiscalYearStart"), Name("WeekStartDay"), Name("MoveCompletedEndsBack"),
    Name("MoveRemainingStartsBack"), Name("MoveRemainingStartsForward"), Name("MoveCompletedEndsForward"),
    Name("BaselineForEarnedValue"), Name("AutoAddNewResourcesAndTasks"), Name("StatusDate"), Name("CurrentDate"),
    Name("MicrosoftProjectServerURL"), Name("Autolink"), Name("NewTaskStartDate"), Name("NewTasksAreManual"),
    Name("DefaultTaskEVMethod"), Name("ProjectExternallyEdited"), Name("ExtendedCreationDate"), Name("ActualsInSync"),
    Name("RemoveFileProperties"), Name("AdminProject"), Name("UpdateManuallyScheduledTasksWhenEditingLinks"),
    Name("KeepTaskOnNearestWorkingTimeWhenMadeAutoScheduled"), Name("Views"), Name("Filters"), Name("Groups"),
    Name("Tables"), Name("Maps"), Name("Reports"), Name("Drawings"), Name("DataLinks"), Name("VBAProjects"),
    Name("OutlineCodes"), Name("WBSMasks"), Name("ExtendedAttributes"), Name("Calendars"), Name("Tasks"),
    Name("Resources"), Name("Assignments") };

// Children of a definition in the project's own list. The ExtendedAttribute record inside a task
// has the same XML name but other children, so it has a kind and an array of its own
// (ExtendedAttributeOrder).
constexpr Name ExtendedAttributeDefinitionOrder[] = { Name("FieldID"), Name("FieldName"), Name("CFType"), Name("Guid"),
    Name("Ltuid"), Name("Alias"), Name("SecondaryPID"), Name("SecondaryGuid") };

// Masks and Values are containers and come last. Only their names belong here; the children of
// each Mask and Value are ordered by the next two arrays.
constexpr Name OutlineCodeDefinitionOrder[] = { Name("Guid"), Name("FieldID"), Name("FieldName"), Name("Alias"),
    Name("PhoneticAlias"), Name("Enterprise"), Name("EnterpriseOutlineCodeAlias"), Name("ResourceSubstitutionEnabled"),
    Name("LeafOnly"), Name("AllLevelsRequired"), Name("OnlyTableValuesAllowed"), Name("Masks"), Name("Values") };
// Holds the same four names as WBSMaskOrder, but stays separate because the two masks are
// different kinds at different paths; a change to one leaves the other as it is.
constexpr Name OutlineCodeMaskOrder[] = { Name("Level"), Name("Type"), Name("Length"), Name("Separator") };
// The element is itself called Value and has a child Value, so the name occurs at two levels:
// Values/Value/Value holds the content, after its Type.
constexpr Name OutlineCodeValueOrder[]
    = { Name("ValueID"), Name("FieldGUID"), Name("ParentValueID"), Name("Type"), Name("Value"), Name("Description") };
// For the OutlineCode inside a task, which refers to a value by ValueID or ValueGUID. The
// OutlineCode under the project's OutlineCodes is the definition and follows
// OutlineCodeDefinitionOrder.
constexpr Name EntryOutlineCodeOrder[] = { Name("FieldID"), Name("ValueID"), Name("ValueGUID") };

// Unlike containers such as Tasks or Calendars, this one has plain children of its own ahead of
// the repeated WBSMask. It therefore needs a kind, where the others appear only as a step in a
// path.
constexpr Name WBSMasksOrder[] = { Name("VerifyUniqueCodes"), Name("GenerateCodes"), Name("Prefix"), Name("WBSMask") };
constexpr Name WBSMaskOrder[] = { Name("Level"), Name("Type"), Name("Length"), Name("Separator") };

// Exceptions stand between WeekDays and WorkWeeks, so the two parts that hold week days cannot be
// written one after the other.
constexpr Name CalendarOrder[] = { Name("UID"), Name("GUID"), Name("Name"), Name("IsBaseCalendar"),
    Name("IsBaselineCalendar"), Name("BaseCalendarUID"), Name("WeekDays"), Name("Exceptions"), Name("WorkWeeks") };
// TimePeriod precedes WorkingTimes, and DayWorking precedes both.
constexpr Name WeekDayOrder[] = { Name("DayType"), Name("DayWorking"), Name("TimePeriod"), Name("WorkingTimes") };
// Here Name directly follows TimePeriod; in a calendar exception Occurrences comes between them.
// The two orders are not interchangeable, although both elements describe a named period.
constexpr Name WorkWeekOrder[] = { Name("TimePeriod"), Name("Name"), Name("WeekDays") };
// The recurrence fields, from Type to MonthDay, sit between the name and the working times.
// DayWorking comes late here, just before WorkingTimes, while in a week day it is the second
// child.
constexpr Name CalendarExceptionOrder[] = { Name("EnteredByOccurrences"), Name("TimePeriod"), Name("Occurrences"),
    Name("Name"), Name("Type"), Name("Period"), Name("DaysOfWeek"), Name("Month"), Name("MonthItem"),
    Name("MonthPosition"), Name("MonthDay"), Name("DayWorking"), Name("WorkingTimes") };
// One order for the TimePeriod of week days, work weeks and exceptions; the row in Tables names
// only the week day's path.
constexpr Name TimePeriodOrder[] = { Name("FromDate"), Name("ToDate") };
// Shared in the same way by the WorkingTimes of week days and of exceptions.
constexpr Name WorkingTimeOrder[] = { Name("FromTime"), Name("ToTime") };

// Plain values and nested records are mixed near the end: IsPublished to CommitmentType stand
// between PredecessorLink and Baseline, and four ordering values follow TimephasedData. A writer
// therefore cannot put out all the plain values first and append the records. CalendarUID also
// splits a pair that looks connected, coming between ConstraintType and ConstraintDate.
constexpr Name TaskOrder[] = { Name("UID"), Name("GUID"), Name("ID"), Name("Name"), Name("Active"), Name("Manual"),
    Name("Type"), Name("IsNull"), Name("CreateDate"), Name("Contact"), Name("WBS"), Name("WBSLevel"),
    Name("OutlineNumber"), Name("OutlineLevel"), Name("Priority"), Name("StartText"), Name("FinishText"),
    Name("DurationText"), Name("Start"), Name("Finish"), Name("Duration"), Name("ManualStart"), Name("ManualFinish"),
    Name("ManualDuration"), Name("DurationFormat"), Name("FreeformDurationFormat"), Name("Work"), Name("Stop"),
    Name("Resume"), Name("ResumeValid"), Name("EffortDriven"), Name("Recurring"), Name("OverAllocated"),
    Name("Estimated"), Name("Milestone"), Name("Summary"), Name("DisplayAsSummary"), Name("Critical"),
    Name("IsSubproject"), Name("IsSubprojectReadOnly"), Name("SubprojectName"), Name("ExternalTask"),
    Name("ExternalTaskProject"), Name("EarlyStart"), Name("EarlyFinish"), Name("LateStart"), Name("LateFinish"),
    Name("StartVariance"), Name("FinishVariance"), Name("WorkVariance"), Name("FreeSlack"), Name("TotalSlack"),
    Name("StartSlack"), Name("FinishSlack"), Name("FixedCost"), Name("FixedCostAccrual"), Name("PercentComplete"),
    Name("PercentWorkComplete"), Name("Cost"), Name("OvertimeCost"), Name("OvertimeWork"), Name("ActualStart"),
    Name("ActualFinish"), Name("ActualDuration"), Name("ActualCost"), Name("ActualOvertimeCost"), Name("ActualWork"),
    Name("ActualOvertimeWork"), Name("RegularWork"), Name("RemainingDuration"), Name("RemainingCost"),
    Name("RemainingWork"), Name("RemainingOvertimeCost"), Name("RemainingOvertimeWork"), Name("ACWP"), Name("CV"),
    Name("ConstraintType"), Name("CalendarUID"), Name("ConstraintDate"), Name("Deadline"), Name("LevelAssignments"),
    Name("LevelingCanSplit"), Name("LevelingDelay"), Name("LevelingDelayFormat"), Name("PreLeveledStart"),
    Name("PreLeveledFinish"), Name("Hyperlink"), Name("HyperlinkAddress"), Name("HyperlinkSubAddress"),
    Name("IgnoreResourceCalendar"), Name("Notes"), Name("HideBar"), Name("Rollup"), Name("BCWS"), Name("BCWP"),
    Name("PhysicalPercentComplete"), Name("EarnedValueMethod"), Name("ActualWorkProtected"),
    Name("ActualOvertimeWorkProtected"), Name("PredecessorLink"), Name("IsPublished"), Name("StatusManager"),
    Name("CommitmentStart"), Name("CommitmentFinish"), Name("CommitmentType"), Name("Baseline"), Name("OutlineCode"),
    Name("ExtendedAttribute"), Name("TimephasedData"), Name("BoardStatusColumnOrderingID"),
    Name("SprintColumnOrderingID"), Name("NextAvailableBoardStatusColumnOrderingID"),
    Name("NextAvailableSprintOrderingID") };
// The baselines of tasks, resources and assignments have three different child lists, hence three
// kinds. Only this one has Interim, the duration fields and FixedCost.
constexpr Name TaskBaselineOrder[]
    = { Name("Number"), Name("Interim"), Name("Start"), Name("Finish"), Name("Duration"), Name("DurationFormat"),
          Name("EstimatedDuration"), Name("Work"), Name("Cost"), Name("BCWS"), Name("BCWP"), Name("FixedCost") };
// LagFormat follows the LinkLag it belongs to, and CrossProjectName follows its flag CrossProject.
constexpr Name PredecessorLinkOrder[] = { Name("PredecessorUID"), Name("Type"), Name("CrossProject"),
    Name("CrossProjectName"), Name("LinkLag"), Name("LagFormat") };
// The record that carries a field's value. ResourceOrder and AssignmentOrder also have an
// ExtendedAttribute child, but there is one kind for it, listed with the task's path.
constexpr Name ExtendedAttributeOrder[] = { Name("FieldID"), Name("Value"), Name("ValueGUID"), Name("DurationFormat") };
// Differs from ExtendedAttributeOrder at both ends: FieldIDInHex goes before FieldID, and there is
// no DurationFormat.
constexpr Name EnterpriseExtendedAttributeOrder[]
    = { Name("FieldIDInHex"), Name("FieldID"), Name("Value"), Name("ValueGUID") };
// Type comes before UID here, whereas calendars, tasks, resources and assignments all begin with
// UID.
constexpr Name TimephasedDataOrder[]
    = { Name("Type"), Name("UID"), Name("Start"), Name("Finish"), Name("Unit"), Name("Value") };

// The records at the end come in another order than a task's: ExtendedAttribute precedes Baseline
// and OutlineCode here, but follows them in TaskOrder. Code that writes these records for both
// must not assume one common sequence.
constexpr Name ResourceOrder[] = { Name("UID"), Name("GUID"), Name("ID"), Name("Name"), Name("Type"), Name("IsNull"),
    Name("Initials"), Name("MaterialLabel"), Name("Code"), Name("Group"), Name("WorkGroup"), Name("EmailAddress"),
    Name("MaxUnits"), Name("PeakUnits"), Name("OverAllocated"), Name("AvailableFrom"), Name("AvailableTo"),
    Name("Start"), Name("Finish"), Name("CanLevel"), Name("AccrueAt"), Name("Work"), Name("RegularWork"),
    Name("OvertimeWork"), Name("ActualWork"), Name("RemainingWork"), Name("ActualOvertimeWork"),
    Name("RemainingOvertimeWork"), Name("PercentWorkComplete"), Name("StandardRate"), Name("StandardRateFormat"),
    Name("Cost"), Name("OvertimeRate"), Name("OvertimeRateFormat"), Name("OvertimeCost"), Name("CostPerUse"),
    Name("ActualCost"), Name("ActualOvertimeCost"), Name("RemainingCost"), Name("RemainingOvertimeCost"),
    Name("WorkVariance"), Name("CostVariance"), Name("SV"), Name("CV"), Name("ACWP"), Name("CalendarUID"),
    Name("Notes"), Name("BCWS"), Name("BCWP"), Name("IsGeneric"), Name("IsInactive"), Name("IsEnterprise"),
    Name("BookingType"), Name("ActualWorkProtected"), Name("ActualOvertimeWorkProtected"), Name("CreationDate"),
    Name("IsCostResource"), Name("IsBudget"), Name("ExtendedAttribute"), Name("AvailabilityPeriods"), Name("Baseline"),
    Name("OutlineCode"), Name("Rates"), Name("TimephasedData") };
// Has no Start or Finish, unlike the baselines of tasks and assignments.
constexpr Name ResourceBaselineOrder[] = { Name("Number"), Name("Work"), Name("Cost"), Name("BCWS"), Name("BCWP") };
// AvailableFrom and AvailableTo are also direct children of the resource itself; these are the
// ones inside each AvailabilityPeriod.
constexpr Name AvailabilityPeriodOrder[] = { Name("AvailableFrom"), Name("AvailableTo"), Name("AvailableUnits") };
// Each rate is followed at once by its format, as in the resource's own StandardRate and
// OvertimeRate.
constexpr Name RateOrder[] = { Name("RatesFrom"), Name("RatesTo"), Name("RateTable"), Name("StandardRate"),
    Name("StandardRateFormat"), Name("OvertimeRate"), Name("OvertimeRateFormat"), Name("CostPerUse") };

// Finish comes long before Start and ActualFinish before ActualStart, the reverse of TaskOrder.
// The spelling differs too: Overallocated here, OverAllocated in tasks and resources. Latin-1
// string views compare case-sensitively, so the names must be kept exactly as they are.
constexpr Name AssignmentOrder[] = { Name("UID"), Name("GUID"), Name("TaskUID"), Name("ResourceUID"),
    Name("PercentWorkComplete"), Name("ActualCost"), Name("ActualFinish"), Name("ActualOvertimeCost"),
    Name("ActualOvertimeWork"), Name("ActualStart"), Name("ActualWork"), Name("ACWP"), Name("Confirmed"), Name("Cost"),
    Name("CostRateTable"), Name("RateScale"), Name("CostVariance"), Name("CV"), Name("Delay"), Name("Finish"),
    Name("FinishVariance"), Name("WorkVariance"), Name("HasFixedRateUnits"), Name("FixedMaterial"), Name("Hyperlink"),
    Name("HyperlinkAddress"), Name("HyperlinkSubAddress"), Name("LevelingDelay"), Name("LevelingDelayFormat"),
    Name("LinkedFields"), Name("Milestone"), Name("Notes"), Name("Overallocated"), Name("OvertimeCost"),
    Name("OvertimeWork"), Name("RegularWork"), Name("RemainingCost"), Name("RemainingOvertimeCost"),
    Name("RemainingOvertimeWork"), Name("RemainingWork"), Name("ResponsePending"), Name("Start"), Name("Stop"),
    Name("Resume"), Name("StartVariance"), Name("Summary"), Name("Units"), Name("UpdateNeeded"), Name("VAC"),
    Name("Work"), Name("WorkContour"), Name("BCWS"), Name("BCWP"), Name("BookingType"), Name("ActualWorkProtected"),
    Name("ActualOvertimeWorkProtected"), Name("CreationDate"), Name("BudgetCost"), Name("BudgetWork"),
    Name("ExtendedAttribute"), Name("EnterpriseExtendedAttribute"), Name("Baseline"), Name("TimephasedData") };
// Start precedes Finish here, although the assignment that contains this baseline has them the
// other way round.
constexpr Name AssignmentBaselineOrder[]
    = { Name("Number"), Name("Start"), Name("Finish"), Name("Work"), Name("Cost"), Name("BCWS"), Name("BCWP") };

// One row of the lookup. It owns nothing: path views a string literal and order views one of the
// arrays above, both of which live as long as the program.
struct KindTable
{
    // The search key of tableOf; it must be unique among the rows, since the first match wins.
    PLMSPDIElement kind;
    // Element names from the root down, joined by slashes. For an element that occurs under
    // several parents it is just one of the places.
    Name path;
    // The array's length travels with the span, so arrays of different sizes fit into the same row
    // type.
    std::span<const Name> order;
};

// Every enumerator of PLMSPDIElement has one row. The rows happen to follow the order of the
// enumeration, but lookups compare the kind and do not index by it. Project has to stay first,
// because tableOf answers the first row when no kind matches.
constexpr KindTable Tables[] = {
    { PLMSPDIElement::Project, Name("Project"), ProjectOrder },
    { PLMSPDIElement::ExtendedAttributeDefinition, Name("Project/ExtendedAttributes/ExtendedAttribute"),
        ExtendedAttributeDefinitionOrder },
    { PLMSPDIElement::OutlineCodeDefinition, Name("Project/OutlineCodes/OutlineCode"), OutlineCodeDefinitionOrder },
    { PLMSPDIElement::OutlineCodeMask, Name("Project/OutlineCodes/OutlineCode/Masks/Mask"), OutlineCodeMaskOrder },
    { PLMSPDIElement::OutlineCodeValue, Name("Project/OutlineCodes/OutlineCode/Values/Value"), OutlineCodeValueOrder },
    { PLMSPDIElement::WBSMasks, Name("Project/WBSMasks"), WBSMasksOrder },
    { PLMSPDIElement::WBSMask, Name("Project/WBSMasks/WBSMask"), WBSMaskOrder },
    { PLMSPDIElement::Calendar, Name("Project/Calendars/Calendar"), CalendarOrder },
    { PLMSPDIElement::WeekDay, Name("Project/Calendars/Calendar/WeekDays/WeekDay"), WeekDayOrder },
    { PLMSPDIElement::WorkWeek, Name("Project/Calendars/Calendar/WorkWeeks/WorkWeek"), WorkWeekOrder },
    { PLMSPDIElement::CalendarException, Name("Project/Calendars/Calendar/Exceptions/Exception"),
        CalendarExceptionOrder },
    { PLMSPDIElement::TimePeriod, Name("Project/Calendars/Calendar/WeekDays/WeekDay/TimePeriod"), TimePeriodOrder },
    { PLMSPDIElement::WorkingTime, Name("Project/Calendars/Calendar/WeekDays/WeekDay/WorkingTimes/WorkingTime"),
        WorkingTimeOrder },
    { PLMSPDIElement::Task, Name("Project/Tasks/Task"), TaskOrder },
    { PLMSPDIElement::TaskBaseline, Name("Project/Tasks/Task/Baseline"), TaskBaselineOrder },
    { PLMSPDIElement::PredecessorLink, Name("Project/Tasks/Task/PredecessorLink"), PredecessorLinkOrder },
    { PLMSPDIElement::ExtendedAttribute, Name("Project/Tasks/Task/ExtendedAttribute"), ExtendedAttributeOrder },
    { PLMSPDIElement::EntryOutlineCode, Name("Project/Tasks/Task/OutlineCode"), EntryOutlineCodeOrder },
    { PLMSPDIElement::EnterpriseExtendedAttribute, Name("Project/Assignments/Assignment/EnterpriseExtendedAttribute"),
        EnterpriseExtendedAttributeOrder },
    { PLMSPDIElement::TimephasedData, Name("Project/Tasks/Task/TimephasedData"), TimephasedDataOrder },
    { PLMSPDIElement::Resource, Name("Project/Resources/Resource"), ResourceOrder },
    { PLMSPDIElement::ResourceBaseline, Name("Project/Resources/Resource/Baseline"), ResourceBaselineOrder },
    { PLMSPDIElement::AvailabilityPeriod, Name("Project/Resources/Resource/AvailabilityPeriods/AvailabilityPeriod"),
        AvailabilityPeriodOrder },
    { PLMSPDIElement::Rate, Name("Project/Resources/Resource/Rates/Rate"), RateOrder },
    { PLMSPDIElement::Assignment, Name("Project/Assignments/Assignment"), AssignmentOrder },
    { PLMSPDIElement::AssignmentBaseline, Name("Project/Assignments/Assignment/Baseline"), AssignmentBaselineOrder },
};

// Collects the kind column of Tables at compile time, so the list cannot drift from the rows. It
// is a constant at namespace scope because mspdiElementKinds returns a span, which would dangle
// over a local array.
constexpr auto Kinds = [] {
    std::array<PLMSPDIElement, std::size(Tables)> kinds {};
    // The array is sized from Tables as well, so each slot is filled and none keeps its zero
    // value.
    for (size_t index = 0; index < std::size(Tables); ++index)
        kinds[index] = Tables[index].kind;
    return kinds;
}();

// Returns a reference into Tables, never a temporary, so callers may pass on the views in the row.
const KindTable& tableOf(PLMSPDIElement kind)
{
    // A linear search is enough for a few dozen rows. For TimePeriod it stops at the row whose
    // order is FromDate, ToDate.
    for (const KindTable& table : Tables) {
        if (table.kind == kind)
            return table;
    }
    // Reached only for a number outside the enumeration; the reference must refer to something, so
    // it is the Project row.
    return Tables[0];
}

} // namespace

// Name is an alias of QLatin1StringView, so the span in the row has exactly this return type and
// is handed out without copying the names.
std::span<const QLatin1StringView> mspdiElementOrder(PLMSPDIElement kind)
{
    return tableOf(kind).order;
}

// The path is a plain view of a literal; for Rate it is "Project/Resources/Resource/Rates/Rate".
QLatin1StringView mspdiElementPath(PLMSPDIElement kind)
{
    return tableOf(kind).path;
}

// The kinds come in the order of the rows in Tables, starting with Project.
std::span<const PLMSPDIElement> mspdiElementKinds()
{
    return Kinds;
}
