#pragma once

#include <QLatin1StringView>

#include <span>

// Microsoft Project reads a Microsoft Project XML document only when the children of every element come in
// the order of the published schema. These tables give that order for each kind of element we write; the
// element writer follows them and reports a child that comes out of turn.

/// The kinds of element whose children have a fixed order.
enum class PLMSPDIElement : int32_t {
    Project,
    ExtendedAttributeDefinition,
    OutlineCodeDefinition,
    OutlineCodeMask,
    OutlineCodeValue,
    WBSMasks,
    WBSMask,
    Calendar,
    WeekDay,
    WorkWeek,
    CalendarException,
    TimePeriod,
    WorkingTime,
    Task,
    TaskBaseline,
    PredecessorLink,
    ExtendedAttribute,
    EntryOutlineCode,
    EnterpriseExtendedAttribute,
    TimephasedData,
    Resource,
    ResourceBaseline,
    AvailabilityPeriod,
    Rate,
    Assignment,
    AssignmentBaseline,
};

/// The names of the children of an element of that kind, in the schema's order.
std::span<const QLatin1StringView> mspdiElementOrder(PLMSPDIElement kind);

/// The path of the element kind from the document's root, as "Project/Tasks/Task"; the baselines, extended
/// attributes and timephased records of tasks answer the task's path ("Project/Tasks/Task/Baseline").
QLatin1StringView mspdiElementPath(PLMSPDIElement kind);

/// Every kind, for the tests that hold the tables against the schema.
std::span<const PLMSPDIElement> mspdiElementKinds();
