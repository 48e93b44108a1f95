// The project-level part of the Microsoft Project XML writer; the entries write their own elements.

#include "exchange/PLProjectMSPDI.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLTextEscaping.h"
#include "foundation/PLXMLElementWriter.h"
#include "foundation/PLXMLValues.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLWBSMask.h"
#include "model/exchange/PLMSPDIValues.h"
#include "model/exchange/PLOutlineCodesXML.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"

#include <QBuffer>

namespace {

// Entries stand two levels below Project, inside a block such as Tasks, at two blanks a level.
const QString Indentation = QStringLiteral("    ");
// The field id in hexadecimal completes the GUID. Its last group has twelve digits and five are
// given here, so an id of seven hexadecimal digits fills it exactly.
const QString FieldGuidPrefix = QStringLiteral("000039B7-8BBE-4CEB-82C4-FA8C0");

void writeTextIfSet(PLXMLElementWriter& writer, QLatin1StringView name, const QString& text)
{
    if (!text.isEmpty())
        writer.element(name, xmlEscapedString(text));
}

void writeHeader(const PLProject& project, PLXMLElementWriter& writer)
{
    writer.element(QLatin1String("SaveVersion"), 14);
    writeTextIfSet(writer, QLatin1String("Name"), project.name());
    writeTextIfSet(writer, QLatin1String("Title"), project.title());
    writeTextIfSet(writer, QLatin1String("Subject"), project.subject());
    writeTextIfSet(writer, QLatin1String("Company"), project.company());
    writeTextIfSet(writer, QLatin1String("Manager"), project.manager());
    writeTextIfSet(writer, QLatin1String("Author"), project.author());
    writer.date(QLatin1String("CreationDate"), project.creationDate());
    writer.element(QLatin1String("Revision"), project.revision());
    writer.date(QLatin1String("LastSaved"), project.lastSave());
    writer.element(QLatin1String("ScheduleFromStart"), project.scheduleFromStart() ? 1 : 0);
    writer.date(QLatin1String("StartDate"), project.startDate());
    writer.date(QLatin1String("FinishDate"), project.finishDate());
    writer.element(QLatin1String("FYStartDate"), project.fiscalYearStartMonth());
    writer.element(QLatin1String("CriticalSlackLimit"), project.criticalSlackLimit());
    writer.element(QLatin1String("CurrencyDigits"), 2);
    writer.element(QLatin1String("CurrencySymbol"), xmlEscapedString(project.currencySymbol()));
    writer.element(QLatin1String("CurrencySymbolPosition"), 2);
    // The calendar at index 0 is written as 1. writeCalendars gives each project calendar its
    // index as id, and the two numberings must stay in step, or the project would point at another
    // calendar.
    writer.element(QLatin1String("CalendarUID"), int64_t(project.projectCalendarIndex()) + 1);
    writer.element(QLatin1String("MinutesPerDay"), project.minutesPerDay());
    writer.element(QLatin1String("MinutesPerWeek"), project.minutesPerWeek());
    writer.element(QLatin1String("DaysPerMonth"), project.daysPerMonth());
    writer.element(QLatin1String("DefaultTaskType"), storedValue(project.newTaskType()));
    writer.element(QLatin1String("DefaultFixedCostAccrual"), mspdiAccrual(project.defaultFixedCostAccrual()));
    // Times 60 turns a rate per minute into one per hour: 0.5 is written as 30.
    writer.element(QLatin1String("DefaultStandardRate"), mspdiDecimalText(project.defaultStandardRate() * 60));
    writer.element(QLatin1String("DefaultOvertimeRate"), mspdiDecimalText(project.defaultOvertimeRate() * 60));
    writer.element(QLatin1String("DurationFormat"), storedValue(project.durationFormat()));
    writer.element(QLatin1String("WorkFormat"), project.workFormat());
    writer.element(QLatin1String("NewTasksEffortDriven"), project.newTaskEffortDriven() ? 1 : 0);
    writer.element(QLatin1String("NewTasksEstimated"), project.newTasksEstimated() ? 1 : 0);
    writer.element(QLatin1String("WeekStartDay"), int64_t(project.weekStartDay()));
    writer.date(QLatin1String("StatusDate"), project.statusDate());
    writer.date(QLatin1String("CurrentDate"), project.currentDate());
    writer.element(QLatin1String("NewTaskStartDate"), project.newTasksStartDate());
    writer.element(QLatin1String("NewTasksAreManual"), project.newTaskMode() == PLTaskMode::Manual ? 1 : 0);
    writer.element(QLatin1String("ProjectExternallyEdited"), 0);
}

/// One definition per custom value of every entry, as the reader applies them one after another.
void writeExtendedAttributes(const PLProject& project, PLXMLElementWriter& writer)
{
    bool open = false;
    // Opens the block at most once. Tasks and resources share it, so whichever row with custom
    // values comes first opens it, and a project without such rows gets no ExtendedAttributes
    // element.
    const auto openBlock = [&] {
        if (!open)
            writer.open(QLatin1String("ExtendedAttributes"));
        open = true;
    };
    for (const auto& task : project.tasks()) {
        if (task->isNull() || task->customColumnValues().isEmpty())
            continue;
        openBlock();
        for (const QString& key : task->customColumnValues().keys()) {
            // The key is the column's identifier. A value for which no column is found has no
            // field id to write and is passed over.
            const PLColumnDescriptionPtr column = project.taskColumns()->columnWithIdentifier(key);
            // Outline codes are defined in their own block.
            if (!column || column->isOutlineCodeColumn())
                continue;
            writer.open(QLatin1String("ExtendedAttribute"), PLMSPDIElement::ExtendedAttributeDefinition);
            writer.element(QLatin1String("FieldID"), QString::number(column->fieldId()));
            writer.element(QLatin1String("FieldName"), xmlEscapedString(column->localizedName()));
            // FieldID holds the id in decimal, the Guid the same id in hexadecimal: 255 would end
            // it in ff.
            writer.element(QLatin1String("Guid"), FieldGuidPrefix + QString::number(column->fieldId(), 16));
            writeTextIfSet(writer, QLatin1String("Alias"), column->title());
            writer.element(QLatin1String("SecondaryPID"), QString::number(column->secondaryFieldId()));
            writer.element(QLatin1String("SecondaryGuid"),
                FieldGuidPrefix + QString::number(column->secondaryFieldId(), 16).toUpper());
            writer.close(QLatin1String("ExtendedAttribute"));
        }
    }
    for (const auto& resource : project.resources()) {
        if (resource->isNull() || resource->customColumnValues().isEmpty())
            continue;
        openBlock();
        for (const QString& key : resource->customColumnValues().keys()) {
            const PLColumnDescriptionPtr column = project.resourceColumns()->columnWithIdentifier(key);
            if (!column || column->isOutlineCodeColumn())
                continue;
            // The children stand at the level of the tags themselves, as the format has always had them.
            const QString childIndentation = writer.indentation();
            writer.open(QLatin1String("ExtendedAttribute"));
            // A second writer is needed because the open one would indent the children one level
            // deeper. It starts from the indentation read before open, and its finished text is
            // put between the tags.
            PLXMLElementWriter children(childIndentation, PLMSPDIElement::ExtendedAttributeDefinition);
            children.element(QLatin1String("FieldID"), QString::number(column->fieldId()));
            children.element(QLatin1String("FieldName"), xmlEscapedString(column->localizedName()));
            writeTextIfSet(children, QLatin1String("Alias"), column->title());
            children.element(QLatin1String("SecondaryPID"), QString::number(column->secondaryFieldId()));
            writer.append(children.text());
            writer.close(QLatin1String("ExtendedAttribute"));
        }
    }
    if (open)
        writer.close(QLatin1String("ExtendedAttributes"));
}

void writeWBSMasks(const PLWBSMask& mask, PLXMLElementWriter& writer)
{
    // Without levels the block still carries flags other than a new project's: a reader that does not
    // generate codes keeps the tasks' own.
    if (mask.items().isEmpty() && mask.generateCodes() && mask.verifyUniqueCodes())
        return;
    writer.open(QLatin1String("WBSMasks"), PLMSPDIElement::WBSMasks);
    writer.element(QLatin1String("VerifyUniqueCodes"), mask.verifyUniqueCodes() ? 1 : 0);
    writer.element(QLatin1String("GenerateCodes"), mask.generateCodes() ? 1 : 0);
    writeTextIfSet(writer, QLatin1String("Prefix"), mask.prefix());
    // The level written is the item's place in the mask's list, counted from 1, so the order of
    // the items matters.
    int64_t level = 1;
    for (const auto& item : mask.items()) {
        writer.open(QLatin1String("WBSMask"), PLMSPDIElement::WBSMask);
        writer.element(QLatin1String("Level"), level++);
        writer.element(QLatin1String("Type"), item->type());
        writer.element(QLatin1String("Length"), item->length());
        writeTextIfSet(writer, QLatin1String("Separator"), item->separatorString());
        writer.close(QLatin1String("WBSMask"));
    }
    writer.close(QLatin1String("WBSMasks"));
}

// Numbers the calendars and writes them, project calendars first, then those of resources. The ids
// are stored in the calendars and resources themselves, which is why the project is not const. It
// has to run before the resources are written, so that they have their calendar's id by then.
void writeCalendars(PLProject& project, PLXMLElementWriter& writer)
{
    // Without project calendars nothing is numbered or written, resource calendars included.
    if (project.calendars().isEmpty())
        return;
    writer.open(QLatin1String("Calendars"));
    const auto& calendars = project.calendars();
    for (qsizetype index = 0; index < calendars.size(); ++index) {
        // The id must be set before the XML is asked for, since the calendar makes its own element
        // and is not passed the id.
        calendars[index]->setCalendarId(uint64_t(index));
        writer.appendChildren(
            QLatin1String("Calendar"), calendars[index]->xmlRepresentationWithIndentation(Indentation));
    }
    const auto& resources = project.resources();
    for (qsizetype position = 0; position < resources.size(); ++position) {
        PLResource& resource = *resources[position];
        PLCalendar* calendar = resource.calendar();
        if (!calendar)
            continue;
        // Resource calendars follow the project's: UID = project calendars + position + 1.
        const uint64_t calendarId = uint64_t(calendars.size() + position);
        calendar->setName(resource.name());
        calendar->setCalendarId(calendarId);
        resource.setCalendarUID(calendarId);
        writer.appendChildren(QLatin1String("Calendar"), calendar->xmlRepresentationWithIndentation(Indentation));
    }
    writer.close(QLatin1String("Calendars"));
}

} // namespace

// Writes the whole document in one pass and returns false if the device at some point took fewer
// bytes than it was given. The export changes the project: resource ids, calendar ids and the
// names of resource calendars are brought up to date. The header part has to come before the
// resources, and the tasks before the assignments, because the later blocks use what the earlier
// ones set or collect.
bool exportXMLFileToDevice(PLProject& project, QIODevice& device, const QVariantMap& options)
{
    Q_UNUSED(options)
    // A resource's ID is its row; rows added without a filter pass may not have theirs yet.
    project.updateResourceIds();
    // An OutlineCode element names an entry of its field's lookup table: every value needs one.
    const PLCompletedOutlineCodeTables completedTables(project);
    // Each element goes to the device as soon as it is made: a document of a long task's daily records is
    // never held whole.
    bool written = true;
    // After the first short write nothing more is sent, so no later piece can follow a gap. The
    // loops still run to the end, and the failure is reported once, at the return.
    const auto write = [&device, &written](const QByteArray& bytes) {
        if (written && device.write(bytes) != bytes.size())
            written = false;
    };
    write("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
    write(QStringLiteral("<Project xmlns=\"%1\">\r\n").arg(PLMSPDINamespace).toUtf8());
    {
        // The header part is gathered in one string and written at once; the braces free it before
        // the tasks follow.
        PLXMLElementWriter header(QStringLiteral("  "), PLMSPDIElement::Project);
        writeHeader(project, header);
        writeMSPDIOutlineCodes(project, header);
        if (project.wbsMask())
            writeWBSMasks(*project.wbsMask(), header);
        writeExtendedAttributes(project, header);
        writeCalendars(project, header);
        write(header.text().toUtf8());
    }
    const auto openBlock = [&write](const char* name) { write(QByteArray("  <") + name + ">\r\n"); };
    const auto closeBlock = [&write](const char* name) { write(QByteArray("  </") + name + ">\r\n"); };
    // The tasks' own XML calls are handed this list to fill, and the Assignments block reads it
    // afterwards. The pointers are borrowed from the project, so its tasks must stay in place
    // until the end of the export.
    QList<PLTask*> pseudoAssignments;
    if (!project.tasks().isEmpty()) {
        openBlock("Tasks");
        for (const auto& task : project.tasks())
            write(task->xmlRepresentationWithIndentation(Indentation, &pseudoAssignments).toUtf8());
        closeBlock("Tasks");
    }
    if (!project.resources().isEmpty()) {
        openBlock("Resources");
        for (const auto& resource : project.resources())
            write(resource->xmlRepresentationWithIndentation(Indentation).toUtf8());
        closeBlock("Resources");
    }
    // Checked only now because the list is complete once the tasks are written; a project without
    // assignments still needs the block when the list has entries.
    if (!project.assignments().isEmpty() || !pseudoAssignments.isEmpty()) {
        openBlock("Assignments");
        for (const auto& assignment : project.assignments())
            write(assignment->xmlRepresentationWithIndentation(Indentation).toUtf8());
        // Ids go on after the real assignments: with 10 of them, the first pseudo assignment gets
        // 10 and the next 11.
        const int64_t firstId = project.assignments().size();
        for (qsizetype index = 0; index < pseudoAssignments.size(); ++index)
            write(pseudoAssignments[index]
                      ->pseudoProgressAssignmentWithIndentation(Indentation, firstId + index)
                      .toUtf8());
        closeBlock("Assignments");
    }
    write("</Project>\r\n");
    return written;
}

QByteArray exportXMLFileWithOptions(PLProject& project, const QVariantMap& options)
{
    QByteArray document;
    // A rough 2 KB per task and assignment, with 4 shares more for the rest, spares repeated
    // growth: 10 tasks and 5 assignments reserve 19 * 2048 = 38912 bytes. It is no limit.
    document.reserve(qsizetype(2048) * (project.tasks().size() + project.assignments().size() + 4));
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    exportXMLFileToDevice(project, buffer, options);
    return document;
}
