#pragma once

#include <QString>

#include <cstdint>

/// The resource fields that column identifiers name; identifiers that name one field share it.
enum class PLResourceField : uint8_t {
    Guid,
    Id,
    Uid,
    Info,
    AccrueAt,
    ActualCost,
    ActualOvertimeCost,
    ActualOvertimeWork,
    ActualWork,
    BaseCost,
    BaseWork,
    Calendar,
    Code,
    Group,
    EmailAddress,
    Initials,
    MaterialLabel,
    Cost,
    CostVariance,
    CostBudget,
    BaseCostBudget,
    CostPerUse,
    Start,
    Finish,
    MaxUnits,
    PeakUnits,
    Name,
    TaskName,
    ResourceName,
    OverAllocated,
    Budget,
    Generic,
    OvertimeCost,
    RemainingOvertimeCost,
    OvertimeWork,
    RemainingOvertimeWork,
    RegularWork,
    RemainingWork,
    Work,
    WorkVariance,
    WorkBudget,
    BaseWorkBudget,
    OvertimeRate,
    StandardRate,
    PercentWorkComplete,
    RemainingCost,
    Type,
    Tags,
    Notes,
    EntryNotes,
    Image,
    Country,
    State,
    City,
    Zip,
    Street,
    Phone,
    ACWP,
    BCWP,
    BCWS,
    CV,
    SV,
    VAC,
};

/// The field a resource column identifier names; null for an identifier that names none (custom fields
/// included). One hash look-up.
const PLResourceField* resourceFieldForColumn(const QString& column);
/// The identifier names a resource custom field.
bool isResourceCustomColumn(const QString& column);
/// Assignment columns on a resource row name the resource's field.
QString resourceColumnForIdentifier(const QString& column);
