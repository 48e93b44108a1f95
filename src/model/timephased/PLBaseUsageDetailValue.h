/*
 * Keeps a day's baseline duration, work and cost as three plain figures, each 0 until set, and
 * overrides the archive calls of PLCoding so that the record can be stored. The setters take their
 * argument as it comes, without a range check.
 */
#pragma once

#include "foundation/PLDateTime.h"
#include "platform/PLCoding.h"

#include <QString>

/// The baseline figures saved for one day.
class PLBaseUsageDetailValue : public PLCoding
{
public:
    PLDuration duration() const { return m_duration; }
    void setDuration(PLDuration duration) { m_duration = duration; }
    double baseWork() const { return m_baseWork; }
    void setBaseWork(double work) { m_baseWork = work; }
    double baseCost() const { return m_baseCost; }
    void setBaseCost(double cost) { m_baseCost = cost; }

    /// "Duration: %lu, Work: %f, Cost: %f".
    QString description() const;

    QString archiveClassName() const override;
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    PLDuration m_duration = 0;
    double m_baseWork = 0;
    double m_baseCost = 0;
};
