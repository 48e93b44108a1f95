#pragma once

#include <QString>

#include <cstdint>

/// The assignment fields that column identifiers name. An assignment row also answers the task's and the
/// resource's identifiers of the same field ("PLTaskWork" and "PLResourceWork" both name Work).
enum class PLAssignmentField : uint8_t {
    Id,
    EntryId,
    Uid,
    Info,
    Name,
    NameForDisclosure,
    TaskName,
    ResourceName,
    Guid,
    ProjectGuid,
    TaskGuid,
    ResourceGuid,
    ActualCost,
    ActualFinish,
    ActualOvertimeCost,
    ActualOvertimeWork,
    ActualStart,
    ActualWork,
    BaseCost,
    BaseFinish,
    BaseStart,
    BaseWork,
    BaseWorkBudget,
    BaseCostBudget,
    Cost,
    CostPerUse,
    CostRateTable,
    CostVariance,
    DurationString,
    Finish,
    FinishVariance,
    OverAllocated,
    OvertimeCost,
    OvertimeWork,
    PeakUnits,
    PercentWorkComplete,
    RegularWork,
    RemainingCost,
    RemainingOvertimeCost,
    RemainingOvertimeWork,
    RemainingWork,
    Resume,
    Start,
    Stop,
    StartVariance,
    Units,
    UnitAccrual,
    Work,
    WorkVariance,
    WorkContour,
    Notes,
    Image,
    Tags,
    Type,
    WorkBudget,
    CostBudget,
    ACWP,
    BCWP,
    BCWS,
    CPI,
    CV,
    CVPercent,
    EAC,
    SPI,
    SV,
    SVPercent,
    TCPI,
    VAC,
    DefaultResourceName,
    DefaultStart,
    DefaultFinish,
    DefaultWork,
    DefaultOvertimeWork,
    DefaultUnits,
    DefaultCost,
    EditedResourceName,
    EditedStart,
    EditedFinish,
    EditedWork,
    EditedOvertimeWork,
    EditedRemainingWork,
    EditedUnits,
    EditedCost,
};

/// A resolved column identifier: the field and the assignment's own identifier of it (the task's and the
/// resource's identifiers read with "PLAssignment" in place of "PLTask" or "PLResource"), under which undo
/// records and action names go.
struct PLAssignmentFieldKey
{
    PLAssignmentField field;
    QString column;
};

/// The field an identifier names on an assignment row; null for custom fields and identifiers that name no
/// assignment field. One hash look-up: the rewriting of task and resource identifiers is done once, when the
/// table is built.
const PLAssignmentFieldKey* assignmentFieldKeyForColumn(const QString& column);
/// The identifier names a custom field of the task or the resource catalogue; an assignment keeps its own
/// value under it.
bool isAssignmentCustomColumn(const QString& column);
