#pragma once

// The class keeps its historical spelling (TimePhased, against PLTimephasedData): stored files name it.

#include "foundation/PLDateTime.h"
#include "platform/PLCoding.h"

/// One period of baseline cost (filled by the MPP import).
class PLTimePhasedBaselineCostDataItem : public PLCoding
{
public:
    PLDateTime start() const { return m_start; }
    void setStart(PLDateTime start) { m_start = start; }
    PLDateTime finish() const { return m_finish; }
    void setFinish(PLDateTime finish) { m_finish = finish; }
    PLDuration offset() const { return m_offset; }
    void setOffset(PLDuration offset) { m_offset = offset; }
    PLDuration duration() const { return m_duration; }
    void setDuration(PLDuration duration) { m_duration = duration; }
    double cost() const { return m_cost; }
    void setCost(double cost) { m_cost = cost; }
    double cummulativeCost() const { return m_cummulativeCost; }
    void setCummulativeCost(double cost) { m_cummulativeCost = cost; }

    QString archiveClassName() const override;
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    /// A cost or cumulative cost that is negative or not a number reads as 0.
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    PLDateTime m_start = PLNoDate;
    PLDateTime m_finish = PLNoDate;
    PLDuration m_offset = 0;
    PLDuration m_duration = 0;
    double m_cost = 0;
    double m_cummulativeCost = 0;
};
