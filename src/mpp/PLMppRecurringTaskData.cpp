/*
 * Turns the bytes of a task's recurrence block into a new definition object. Each value is read at
 * its own fixed offset, so a missing one shifts no other. Two small lambdas carry most of the
 * work: one bounds-checks a 16-bit word before handing it to a setter, the other builds on it for
 * flags. Dates and the duration take four bytes and are checked in place.
 */
#include "mpp/PLMppRecurringTaskData.h"

#include "foundation/PLDurationFormat.h"
#include "model/tasks/PLRecurringTaskData.h"
#include "mpp/PLMppUtility.h"

std::shared_ptr<PLRecurringTaskData> mppRecurringTaskData(const QByteArray* bytes)
{
    // Only a null pointer gives null; an empty array still gives a definition, with no field set
    // from the file.
    if (!bytes)
        return nullptr;
    const PLMppBytes block = *bytes;
    auto data = std::make_shared<PLRecurringTaskData>();
    const auto word = [&block](int64_t offset, auto apply) {
        if (block.contains(offset, 2))
            apply(int64_t(getShort(block, offset)));
    };
    // Only a word of 1 sets a flag.
    const auto flag = [&word](int64_t offset, auto apply) { word(offset, [&apply](int64_t w) { apply(w == 1); }); };
    if (block.contains(4, 4))
        data->setStart(getTimeStamp(block, 4));
    if (block.contains(8, 4))
        data->setFinish(getTimeStamp(block, 8));
    // The stored number is ten times the duration set, and integer division drops the rest: 4800
    // and 4805 both give 480.
    if (block.contains(12, 4))
        data->setDuration(int32_t(getInt(block, 12)) / 10);
    // A word that maps to no known format leaves the definition's own format in place.
    word(16, [&](int64_t w) {
        if (const auto format = durationFormatFromStored(w))
            data->setDurationFormat(*format);
    });
    word(18, [&](int64_t w) { data->setOccurrences(w); });
    word(20, [&](int64_t w) {
        switch (w) {
        case 1:
            data->setRecurrenceType(PLRecurrenceType::Daily);
            break;
        case 4:
            data->setRecurrenceType(PLRecurrenceType::Weekly);
            break;
        case 8:
            data->setRecurrenceType(PLRecurrenceType::Monthly);
            break;
        case 16:
            data->setRecurrenceType(PLRecurrenceType::Yearly);
            break;
        // Any other word, 2 included, sets None explicitly, whereas a block ending before offset
        // 22 leaves the type untouched.
        default:
            data->setRecurrenceType(PLRecurrenceType::None);
            break;
        }
    });
    flag(24, [&](bool f) { data->setUseEndDate(f); });
    flag(26, [&](bool f) { data->setDailyWorkday(f); });
    flag(28, [&](bool f) { data->setWeeklySunday(f); });
    flag(30, [&](bool f) { data->setWeeklyMonday(f); });
    flag(32, [&](bool f) { data->setWeeklyTuesday(f); });
    flag(34, [&](bool f) { data->setWeeklyWendsday(f); });
    flag(36, [&](bool f) { data->setWeeklyThursday(f); });
    flag(38, [&](bool f) { data->setWeeklyFriday(f); });
    flag(40, [&](bool f) { data->setWeeklySaturday(f); });
    flag(42, [&](bool f) { data->setMonthlyRelative(f); });
    flag(44, [&](bool f) { data->setYearlyAbsolute(f); });
    word(46, [&](int64_t w) { data->setDailyFrequency(w); });
    word(48, [&](int64_t w) { data->setWeeklyFrequency(w); });
    // Ordinals are stored from 1 and kept from 0, so a stored 1 becomes 0; the day beside it is
    // passed on unchanged.
    word(50, [&](int64_t w) { data->setMonthlyRelativeOrdinal(w - 1); });
    word(52, [&](int64_t w) { data->setMonthlyRelativeDay(w); });
    word(54, [&](int64_t w) { data->setMonthlyAbsoluteFrequency(w); });
    word(56, [&](int64_t w) { data->setMonthlyAbsoluteDay(w); });
    word(58, [&](int64_t w) { data->setMonthlyRelativeFrequency(w); });
    word(60, [&](int64_t w) { data->setYearlyRelativeOrdinal(w - 1); });
    word(62, [&](int64_t w) { data->setYearlyRelativeDay(w); });
    word(64, [&](int64_t w) { data->setYearlyRelativeMonth(w); });
    // The last field ends at byte 72, so a block of 70 bytes keeps everything above but sets no
    // yearly date.
    if (block.contains(68, 4))
        data->setYearlyAbsoluteDate(getTimeStamp(block, 68));
    return data;
}
