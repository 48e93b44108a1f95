#pragma once

#include "foundation/PLDateTime.h"
#include "platform/PLCoding.h"

#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>

class PLTask;

/// A location and a length (NSRange).
struct PLRange
{
    uint64_t location = 0;
    uint64_t length = 0;
    bool operator==(const PLRange&) const = default;
};

/// One segment of a task's bar, or one split (interruption) of it: working minutes from the task's start,
/// its own working minutes and dates, and the place a chart gave it.
class PLTaskSection : public PLCoding
{
public:
    PLTaskSection() = default;

    static QString className() { return QStringLiteral("PLTaskSection"); }
    static void registerArchiveClass();

    /// The owning task (not owned).
    PLTask* task() const { return m_task; }
    void setTask(PLTask* task) { m_task = task; }
    uint64_t offset() const { return m_offset; }
    void setOffset(uint64_t offset) { m_offset = offset; }
    uint64_t duration() const { return m_duration; }
    void setDuration(uint64_t duration) { m_duration = duration; }
    uint64_t actualDuration() const { return m_actualDuration; }
    void setActualDuration(uint64_t duration) { m_actualDuration = duration; }
    PLDateTime start() const { return m_start; }
    void setStart(PLDateTime start) { m_start = start; }
    PLDateTime finish() const { return m_finish; }
    void setFinish(PLDateTime finish) { m_finish = finish; }
    PLDateTime completeThrough() const { return m_completeThrough; }
    void setCompleteThrough(PLDateTime date) { m_completeThrough = date; }
    /// A split (no work) rather than a piece of work.
    bool isSplit() const { return m_isSplit; }
    void setIsSplit(bool split) { m_isSplit = split; }
    int64_t tooltipTag() const { return m_tooltipTag; }
    void setTooltipTag(int64_t tag) { m_tooltipTag = tag; }
    const QRectF& rect() const { return m_rect; }
    void setRect(const QRectF& rect) { m_rect = rect; }

    /// (offset, duration).
    PLRange range() const { return PLRange { m_offset, m_duration }; }
    /// Touching sections intersect.
    bool intersectsWithSection(const PLTaskSection& other) const;
    /// -1, 0 or 1 by offset.
    int compare(const PLTaskSection& other) const;
    /// -1, 0 or 1 by start.
    int compareStart(const PLTaskSection& other) const;
    /// A new section with every field copied (the task shared).
    std::shared_ptr<PLTaskSection> copy() const;
    QString description() const;

    /// The section as a dictionary (the task by GUID); read back by loadDictionaryRepresentation.
    QVariantMap dictionaryRepresentation() const;
    /// Reads every known key but the task; keys without a value are skipped.
    void loadDictionaryRepresentation(const QVariantMap& dictionary);

    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    uint64_t m_offset = 0;
    uint64_t m_duration = 0;
    uint64_t m_actualDuration = 0;
    PLDateTime m_start = PLNoDate;
    PLDateTime m_finish = PLNoDate;
    PLDateTime m_completeThrough = PLNoDate;
    bool m_isSplit = false;
    int64_t m_tooltipTag = 0;
    QRectF m_rect;
    PLTask* m_task = nullptr;
};
