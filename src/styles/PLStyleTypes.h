#pragma once

#include <QString>
#include <QStringList>

// The style types: the kinds of row that styles and cell styles are made for.

inline const QString PLTaskTypeNormal = QStringLiteral("PLTaskTypeNormal");
inline const QString PLTaskTypeMilestone = QStringLiteral("PLTaskTypeMilestone");
inline const QString PLTaskTypeSummary = QStringLiteral("PLTaskTypeSummary");
inline const QString PLTaskTypeProjectSummary = QStringLiteral("PLTaskTypeProjectSummary");
inline const QString PLTaskTypeTrackingNormal = QStringLiteral("PLTaskTypeTrackingNormal");
inline const QString PLTaskTypeTrackingMilestone = QStringLiteral("PLTaskTypeTrackingMilestone");
inline const QString PLTaskTypeTrackingSummary = QStringLiteral("PLTaskTypeTrackingSummary");
inline const QString PLTaskTypeTrackingProjectSummary = QStringLiteral("PLTaskTypeTrackingProjectSummary");
inline const QString PLResourceTypeMaterial = QStringLiteral("PLResourceTypeMaterial");
inline const QString PLResourceTypeWork = QStringLiteral("PLResourceTypeWork");
inline const QString PLResourceTypeCost = QStringLiteral("PLResourceTypeCost");
inline const QString PLAssignmentType = QStringLiteral("PLAssignmentType");
inline const QString PLHeaderStyleType = QStringLiteral("PLHeaderStyleType");
inline const QString PLSummaryTitleStyleType = QStringLiteral("PLSummaryTitleStyleType");
inline const QString PLSummaryLabelStyleType = QStringLiteral("PLSummaryLabelStyleType");
inline const QString PLKanbanHeaderStyleType = QStringLiteral("PLKanbanHeaderStyleType");
inline const QString PLKanbanBoxStyleType = QStringLiteral("PLKanbanBoxStyleType");
// Known to cell styles only.
inline const QString PLTaskAssignmentsStyleType = QStringLiteral("PLTaskAssignmentsStyleType");
inline const QString PLResourceAssignmentsStyleType = QStringLiteral("PLResourceAssignmentsStyleType");

/// The seventeen style types in their order.
const QStringList& styleTypes();
/// The four task types of the sheets: normal, milestone, summary, project summary.
const QStringList& taskStyleTypes();
/// The eight task types that have bars: the four task types, then their tracking forms.
const QStringList& barStyleTypes();
