/*
 * Stores the settings of an appointment share and builds an event title from them. The title
 * layout is a list of strings, each a three-character marker followed by a column identifier or
 * literal text, and titleForTask joins what they yield. The archive methods write and read the
 * same six keys, so a key added to one belongs in the other as well.
 */
#include "model/project/PLShareAppointmentsOptions.h"

#include "model/tasks/PLTask.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <algorithm>

namespace {

// These strings are the stored names of the values: after a change, values in existing archives
// are no longer found.
const QString CalIndexKey = QStringLiteral("PLShareAppointmentsOptionsCalIndex");
const QString ResIndexKey = QStringLiteral("PLShareAppointmentsOptionsResIndex");
const QString EventIndexKey = QStringLiteral("PLShareAppointmentsOptionsEventIndex");
const QString IncludeNotesKey = QStringLiteral("PLShareAppointmentsOptionsIncludeNotes");
const QString ClearCalendarKey = QStringLiteral("PLShareAppointmentsOptionsClearCalendar");
const QString TitleFieldsKey = QStringLiteral("PLShareAppointmentsOptionsTitleFields");

// Clamping comes before the cast, since -1 converted directly would become the largest unsigned
// index; -1 gives 0 and 5 stays 5.
uint64_t storedIndex(int64_t value)
{
    // A negative number in a damaged archive selects the first item, as a missing one does.
    return uint64_t(std::max<int64_t>(value, 0));
}

} // namespace

QStringList PLShareAppointmentsOptions::defaultTitleFields()
{
    return { taskFieldMarker() + QStringLiteral("PLTaskNameForDisclosure") };
}

PLShareAppointmentsOptions::PLShareAppointmentsOptions()
    : m_titleFields(defaultTitleFields())
{ }

QString PLShareAppointmentsOptions::titleForTask(const PLTask& task) const
{
    if (m_titleFields.isEmpty())
        return task.name();
    QString title;
    // The three markers are equally long, so one length cuts off any of them.
    const qsizetype markerLength = textMarker().size();
    // With the fields "%1%A" and "%3%: " and a task whose column A reads "Dig", the title is "Dig:
    // ". A field with none of the markers adds nothing.
    for (const QString& field : m_titleFields) {
        const QString content = field.mid(markerLength);
        if (field.startsWith(taskFieldMarker())) {
            title += task.stringValueForColumn(content, 0);
        } else if (field.startsWith(summaryFieldMarker())) {
            // A task without a summary task adds nothing for this field, while text fields around
            // it still appear.
            if (const PLTask* summary = task.summaryTask())
                title += summary->stringValueForColumn(content, 0);
        } else if (field.startsWith(textMarker())) {
            title += content;
        }
    }
    return title;
}

void PLShareAppointmentsOptions::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInteger(int64_t(m_calendarIndex), CalIndexKey);
    coder.encodeInteger(int64_t(m_resourceIndex), ResIndexKey);
    coder.encodeInteger(int64_t(m_eventIndex), EventIndexKey);
    coder.encodeBool(m_includeNotes, IncludeNotesKey);
    coder.encodeBool(m_clearCalendar, ClearCalendarKey);
    coder.encodeObject(QVariant(m_titleFields), TitleFieldsKey);
}

bool PLShareAppointmentsOptions::initWithCoder(PLArchiveReader& coder)
{
    m_calendarIndex = storedIndex(coder.decodeInteger(CalIndexKey));
    m_resourceIndex = storedIndex(coder.decodeInteger(ResIndexKey));
    m_eventIndex = storedIndex(coder.decodeInteger(EventIndexKey));
    // Archives without the key were written before notes could be shared: they keep sharing none.
    m_includeNotes = coder.decodeBool(IncludeNotesKey);
    m_clearCalendar = coder.decodeBool(ClearCalendarKey);
    // A missing key and a stored empty list differ: the first gives the default layout, the second
    // stays empty and makes titleForTask use the task's name.
    if (coder.containsValueForKey(TitleFieldsKey)) {
        m_titleFields.clear();
        for (const QVariant& field : coder.decodeArray(TitleFieldsKey)) {
            // Entries that are not strings are skipped, and the rest keep their order.
            if (field.typeId() == QMetaType::QString)
                m_titleFields.append(field.toString());
        }
    } else {
        m_titleFields = defaultTitleFields();
    }
    return true;
}

void PLShareAppointmentsOptions::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLShareAppointmentsOptions>(className());
}
