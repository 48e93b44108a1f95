#pragma once

// The class keeps its historical spelling (TimePhased, against PLTimephasedData): stored files name it.

#include "foundation/PLDateTime.h"
#include "platform/PLCoding.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <iosfwd>

class QDebug;

/// The fields of a period in their stored order, so that a period is built by naming what it holds:
/// PLTimePhasedDataItem({ .start = s, .finish = f, .duration = 480, .regularWork = 240 }).
struct PLTimePhasedDataItemValues
{
    /// First minute of the period.
    PLDateTime start = PLNoDate;
    PLDateTime finish = PLNoDate;
    /// Working minutes from the start of the whole data to the start of this period, splits included.
    PLDuration offset = 0;
    /// Working minutes between start and finish.
    PLDuration duration = 0;
    double regularWork = 0;
    double overtimeWork = 0;
    /// Work of this and all earlier periods.
    double cummulativeWork = 0;
    /// Set by an edit of the usage grid or a split; such a period never merges with a neighbour.
    bool modified = false;
    /// An interruption: its duration counts as split duration.
    bool isSplit = false;
    /// Actual work, regular and overtime together.
    double actualWork = 0;
    double actualOvertimeWork = 0;
};

/// One period of a timephased distribution: a stretch of working time with the regular, overtime,
/// actual and actual overtime work that falls into it. A value: copies share nothing.
class PLTimePhasedDataItem : public PLCoding
{
public:
    PLTimePhasedDataItem() = default;
    explicit PLTimePhasedDataItem(const PLTimePhasedDataItemValues& values)
        : m_values(values)
    { }
    PLTimePhasedDataItem(const PLTimePhasedDataItem&) = default;
    PLTimePhasedDataItem& operator=(const PLTimePhasedDataItem&) = default;

    const PLTimePhasedDataItemValues& values() const { return m_values; }

    PLDateTime start() const { return m_values.start; }
    void setStart(PLDateTime start) { m_values.start = start; }
    PLDateTime finish() const { return m_values.finish; }
    void setFinish(PLDateTime finish) { m_values.finish = finish; }
    PLDuration offset() const { return m_values.offset; }
    void setOffset(PLDuration offset) { m_values.offset = offset; }
    PLDuration duration() const { return m_values.duration; }
    void setDuration(PLDuration duration) { m_values.duration = duration; }
    double regularWork() const { return m_values.regularWork; }
    void setRegularWork(double work) { m_values.regularWork = work; }
    double overtimeWork() const { return m_values.overtimeWork; }
    void setOvertimeWork(double work) { m_values.overtimeWork = work; }
    double cummulativeWork() const { return m_values.cummulativeWork; }
    void setCummulativeWork(double work) { m_values.cummulativeWork = work; }
    bool modified() const { return m_values.modified; }
    void setModified(bool modified) { m_values.modified = modified; }
    bool isSplit() const { return m_values.isSplit; }
    void setIsSplit(bool isSplit) { m_values.isSplit = isSplit; }
    double actualWork() const { return m_values.actualWork; }
    void setActualWork(double work) { m_values.actualWork = work; }
    double actualOvertimeWork() const { return m_values.actualOvertimeWork; }
    void setActualOvertimeWork(double work) { m_values.actualOvertimeWork = work; }

    double work() const { return m_values.regularWork + m_values.overtimeWork; }
    double remainingWork() const { return work() - m_values.actualWork; }
    /// The whole duration when all work is done, else the working minutes the done regular work covers.
    PLDuration actualDuration() const;
    /// actualDuration before truncation to whole minutes.
    double actualMinutes() const;
    PLDuration remainingDuration() const { return m_values.duration - actualDuration(); }
    /// Regular work per minute; 0 for a period without duration.
    double peakUnits() const { return regularRate(); }
    double regularRate() const { return rate(m_values.regularWork); }
    double overtimeRate() const { return rate(m_values.overtimeWork); }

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
    double rate(double work) const { return m_values.duration != 0 ? work / double(m_values.duration) : 0.0; }

    PLTimePhasedDataItemValues m_values;
};

using PLTimePhasedDataItemList = QList<PLTimePhasedDataItem>;

Q_DECLARE_METATYPE(PLTimePhasedDataItemList)

/// The working minutes of the done work of the periods that have actual work, truncated once for all.
PLDuration summedActualDuration(const PLTimePhasedDataItemList& items);

QDebug operator<<(QDebug debug, const PLTimePhasedDataItem& item);
void PrintTo(const PLTimePhasedDataItem& item, std::ostream* os);
