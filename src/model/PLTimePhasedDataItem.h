#pragma once

#include "foundation/PLDateTime.h"
#include "platform/PLCoding.h"

#include <QList>
#include <QMetaType>
#include <QString>

/// One period of a timephased distribution: a stretch of working time with the regular, overtime,
/// actual and actual overtime work that falls into it. A value: copies share nothing.
class PLTimePhasedDataItem : public PLCoding
{
public:
    PLTimePhasedDataItem() = default;
    PLTimePhasedDataItem(const PLTimePhasedDataItem&) = default;
    PLTimePhasedDataItem& operator=(const PLTimePhasedDataItem&) = default;

    PLDateTime start() const { return m_start; }
    void setStart(PLDateTime start) { m_start = start; }
    PLDateTime finish() const { return m_finish; }
    void setFinish(PLDateTime finish) { m_finish = finish; }
    /// Working minutes from the start of the whole data to the start of this period, splits included.
    PLDuration offset() const { return m_offset; }
    void setOffset(PLDuration offset) { m_offset = offset; }
    /// Working minutes between start and finish.
    PLDuration duration() const { return m_duration; }
    void setDuration(PLDuration duration) { m_duration = duration; }
    double regularWork() const { return m_regularWork; }
    void setRegularWork(double work) { m_regularWork = work; }
    double overtimeWork() const { return m_overtimeWork; }
    void setOvertimeWork(double work) { m_overtimeWork = work; }
    /// Work of this and all earlier periods.
    double cummulativeWork() const { return m_cummulativeWork; }
    void setCummulativeWork(double work) { m_cummulativeWork = work; }
    /// Set by an edit of the usage grid or a split; such a period never merges with a neighbour.
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    /// An interruption: its duration counts as split duration.
    bool isSplit() const { return m_isSplit; }
    void setIsSplit(bool isSplit) { m_isSplit = isSplit; }
    /// Actual work, regular and overtime together.
    double actualWork() const { return m_actualWork; }
    void setActualWork(double work) { m_actualWork = work; }
    double actualOvertimeWork() const { return m_actualOvertimeWork; }
    void setActualOvertimeWork(double work) { m_actualOvertimeWork = work; }

    double work() const { return m_regularWork + m_overtimeWork; }
    double remainingWork() const { return work() - m_actualWork; }
    /// The whole duration when all work is done, else the working minutes the done regular work covers.
    PLDuration actualDuration() const;
    /// actualDuration before truncation to whole minutes.
    double actualMinutes() const;
    PLDuration remainingDuration() const { return m_duration - actualDuration(); }
    /// Regular work per minute; 0 for a period without duration.
    double peakUnits() const { return regularRate(); }
    double regularRate() const { return m_duration != 0 ? m_regularWork / double(m_duration) : 0.0; }
    double overtimeRate() const { return m_duration != 0 ? m_overtimeWork / double(m_duration) : 0.0; }

    /// Whether a neighbour carries work at the same rates, so that the two can be merged.
    bool areUnitsEqual(const PLTimePhasedDataItem& other) const;
    /// Cuts the period to a new duration, keeping its rates; actuals are capped at the new work. A period
    /// without duration keeps its work.
    void scaleToDuration(PLDuration duration);

    /// A diagnostic text of the period's fields.
    QString description() const;

    QString archiveClassName() const override;
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    /// Reads a period; values that are not numbers read as 0.
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    PLDateTime m_start = PLNoDate;
    PLDateTime m_finish = PLNoDate;
    PLDuration m_offset = 0;
    PLDuration m_duration = 0;
    double m_regularWork = 0;
    double m_overtimeWork = 0;
    double m_cummulativeWork = 0;
    bool m_modified = false;
    bool m_isSplit = false;
    double m_actualWork = 0;
    double m_actualOvertimeWork = 0;
};

using PLTimePhasedDataItemList = QList<PLTimePhasedDataItem>;

/// The working minutes of the done work of the periods that have actual work, truncated once for all.
PLDuration summedActualDuration(const PLTimePhasedDataItemList& items);

Q_DECLARE_METATYPE(PLTimePhasedDataItemList)
