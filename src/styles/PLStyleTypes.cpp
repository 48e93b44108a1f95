/*
 * Supplies three fixed lists of type names, each built on its first call and then shared by
 * reference for the rest of the run.
 */
#include "styles/PLStyleTypes.h"

const QStringList& styleTypes()
{
    // The two types known to cell styles only are left out.
    static const QStringList types { PLTaskTypeNormal, PLTaskTypeMilestone, PLTaskTypeSummary, PLTaskTypeProjectSummary,
        PLTaskTypeTrackingNormal, PLTaskTypeTrackingMilestone, PLTaskTypeTrackingSummary,
        PLTaskTypeTrackingProjectSummary, PLResourceTypeMaterial, PLResourceTypeWork, PLResourceTypeCost,
        PLAssignmentType, PLHeaderStyleType, PLSummaryTitleStyleType, PLSummaryLabelStyleType, PLKanbanHeaderStyleType,
        PLKanbanBoxStyleType };
    return types;
}

const QStringList& taskStyleTypes()
{
    static const QStringList types { PLTaskTypeNormal, PLTaskTypeMilestone, PLTaskTypeSummary,
        PLTaskTypeProjectSummary };
    return types;
}

const QStringList& barStyleTypes()
{
    // Begins with the entries of taskStyleTypes in the same order; keep both in step.
    static const QStringList types { PLTaskTypeNormal, PLTaskTypeMilestone, PLTaskTypeSummary, PLTaskTypeProjectSummary,
        PLTaskTypeTrackingNormal, PLTaskTypeTrackingMilestone, PLTaskTypeTrackingSummary,
        PLTaskTypeTrackingProjectSummary };
    return types;
}
