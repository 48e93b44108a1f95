#pragma once

#include <QString>

// The lines of the usage views (also read by printing and the graphs): each names one value of an entry in
// a period. Work values are answered as text, costs as numbers, the over-allocation as a boolean.

inline const QString PLUsageDetailWork = QStringLiteral("PLUsageDetailWork");
inline const QString PLUsageDetailRegularWork = QStringLiteral("PLUsageDetailRegularWork");
inline const QString PLUsageDetailOvertimeWork = QStringLiteral("PLUsageDetailOvertimeWork");
inline const QString PLUsageDetailActualWork = QStringLiteral("PLUsageDetailActualWork");
inline const QString PLUsageDetailActualOvertimeWork = QStringLiteral("PLUsageDetailActualOvertimeWork");
inline const QString PLUsageDetailBaseWork = QStringLiteral("PLUsageDetailBaseWork");
inline const QString PLUsageDetailWorkVariance = QStringLiteral("PLUsageDetailWorkVariance");
inline const QString PLUsageDetailPeakUnits = QStringLiteral("PLUsageDetailPeakUnits");
inline const QString PLUsageDetailCost = QStringLiteral("PLUsageDetailCost");
inline const QString PLUsageDetailActualCost = QStringLiteral("PLUsageDetailActualCost");
inline const QString PLUsageDetailBaseCost = QStringLiteral("PLUsageDetailBaseCost");
inline const QString PLUsageDetailCostVariance = QStringLiteral("PLUsageDetailCostVariance");
inline const QString PLUsageDetailOverallocated = QStringLiteral("PLUsageDetailOverallocated");
