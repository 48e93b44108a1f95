/*
 * Reads and writes the outline code fields of a project as XML: each field's flags, mask levels
 * and lookup values. On import a handler gathers one definition at a time from the parser's events
 * and hands the finished table to the matching column, found through the project. On export the
 * lookup tables are first completed from the codes that tasks and resources hold, then written,
 * and put back when the completing object is destroyed. That object therefore has to be alive
 * before the definitions are written and until everything that refers to their values is done.
 */
#include "model/exchange/PLOutlineCodesXML.h"

#include "foundation/PLTextEscaping.h"
#include "foundation/PLXMLElementWriter.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/exchange/PLMSPDIValues.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLXMLElementHandler.h"

#include <QSet>

#include <optional>

namespace {

// Outline code fields are named by a GUID that ends in their field id.
const QString fieldGuidPrefix = QStringLiteral("000039B7-8BBE-4CEB-82C4-FA8C0");
// The value type Microsoft Project gives lookup entries of text codes.
constexpr int textValueType = 21;

// The id follows the prefix as upper-case hex without padding: 188744588 gives a GUID ending in
// FA8C0B40038C. The last group has its usual twelve digits only when the id has seven hex digits.
QString fieldGuid(uint64_t fieldId)
{
    return fieldGuidPrefix + QString::number(fieldId, 16).toUpper();
}

/// The field id a definition's Guid names; 0 for a GUID of another form.
uint64_t fieldIdOfGuid(const QString& guid)
{
    if (!guid.startsWith(fieldGuidPrefix, Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    // A tail that is empty, not hex or too large for 64 bits leaves ok false, so the caller gets
    // 0, which stands for no field.
    const uint64_t fieldId = guid.mid(fieldGuidPrefix.size()).toULongLong(&ok, 16);
    return ok ? fieldId : 0;
}

PLColumnDescriptionPtr outlineCodeColumn(const PLProject& project, uint64_t fieldId)
{
    // Task columns are asked first and resource columns only when no task column has the id. A
    // column that is found but is not an outline code column gives null, so its table is never
    // touched.
    PLColumnDescriptionPtr column = project.taskColumnDescriptionWithFieldId(int64_t(fieldId));
    if (!column)
        column = project.resourceColumnDescriptionWithFieldId(int64_t(fieldId));
    return column && column->isOutlineCodeColumn() ? column : nullptr;
}

// The optionals record the position in the document: table is set inside a definition, level
// inside a Mask, and value inside a lookup entry. The handler keeps a reference to the project,
// which must outlive it.
struct OutlineCodesHandler : PLXMLElementHandler
{
    explicit OutlineCodesHandler(PLProject& p)
        : project(p)
    { }

    PLProject& project;
    QString text;
    // The definition being read.
    uint64_t fieldId = 0;
    QString guid;
    QString alias;
    std::optional<PLOutlineCodeTable> table;
    std::optional<PLOutlineCodeMaskLevel> level;
    std::optional<PLOutlineCodeValue> value;
    QList<PLOutlineCodeMaskLevel> levels;
    QList<PLOutlineCodeValue> values;

    void didStartElement(PLXMLDocumentReader&, const QString& name, const PLXMLAttributes&) override
    {
        // Drops the blanks between elements, so that a leaf's text starts at its own start tag.
        text.clear();
        if (isXMLElement(name, "OutlineCode")) {
            fieldId = 0;
            guid.clear();
            alias.clear();
            table.emplace();
            levels.clear();
            values.clear();
        } else if (isXMLElement(name, "Mask") && table) {
            level.emplace();
            // A mask without a Separator element must end up with an empty separator, which is
            // also how the writer expresses one by leaving the element out.
            level->separator.clear();
        } else if (isXMLElement(name, "Value") && table) {
            // A lookup entry's Value element holds a Value leaf of its own.
            if (!value)
                value.emplace();
            else
                inValueLeaf = true;
        }
    }
    void foundCharacters(const QString& string) override { text += string; }

    void didEndElement(PLXMLDocumentReader&, const QString& name) override
    {
        const QString trimmed = text.trimmed();
        // The innermost open element is tested first, because table stays set while a level or a
        // value is being read. Testing table first would send their leaves to the definition.
        if (level) {
            readMaskLeaf(name, trimmed);
        } else if (value) {
            readValueLeaf(name, trimmed);
        } else if (table) {
            readDefinitionLeaf(name, trimmed);
        }
        // Without this, the text of the last child would still be there when its parent ends.
        text.clear();
    }

    void readMaskLeaf(const QString& name, const QString& trimmed)
    {
        if (isXMLElement(name, "Mask")) {
            // Levels are kept in document order; the Level number in the file is not read.
            levels.append(*level);
            level.reset();
        } else if (isXMLElement(name, "Type")) {
            level->type = enumFromStored(mspdiInteger(trimmed), PLOutlineCodeLevelType::Characters);
        } else if (isXMLElement(name, "Length")) {
            level->length = std::max<int64_t>(0, mspdiInteger(trimmed));
        } else if (isXMLElement(name, "Separator")) {
            // Separators, codes, descriptions and aliases take the untrimmed text, since blanks
            // can belong to them; numbers and flags use the trimmed one.
            level->separator = text;
        }
    }

    void readValueLeaf(const QString& name, const QString& trimmed)
    {
        // Take an entry with ValueID 3 and text A. The outer start tag creates value and the inner
        // one sets inValueLeaf; the first end tag then stores A and clears the flag, and the
        // second appends the entry. The flag must be tested first, or the inner end tag would
        // finish the entry too early.
        if (isXMLElement(name, "Value") && inValueLeaf) {
            value->value = text;
            inValueLeaf = false;
        } else if (isXMLElement(name, "Value")) {
            // An entry whose ValueID reads as 0 is dropped.
            if (value->uid != 0)
                values.append(*value);
            value.reset();
        } else if (isXMLElement(name, "ValueID")) {
            value->uid = mspdiInteger(trimmed);
        } else if (isXMLElement(name, "ParentValueID")) {
            value->parentUid = mspdiInteger(trimmed);
        } else if (isXMLElement(name, "Description")) {
            value->description = text;
        }
    }
    bool inValueLeaf = false;

    void readDefinitionLeaf(const QString& name, const QString& trimmed)
    {
        if (isXMLElement(name, "OutlineCode")) {
            finishDefinition();
        } else if (isXMLElement(name, "FieldID")) {
            // A negative or unreadable id becomes 0, which makes finishDefinition fall back on the
            // Guid.
            fieldId = uint64_t(std::max<int64_t>(0, mspdiInteger(trimmed)));
        } else if (isXMLElement(name, "Guid")) {
            guid = trimmed;
        } else if (isXMLElement(name, "Alias")) {
            alias = text;
        } else if (isXMLElement(name, "OnlyTableValuesAllowed")) {
            table->setOnlyTableValuesAllowed(trimmed == QLatin1String("1"));
        } else if (isXMLElement(name, "LeafOnly")) {
            table->setLeafOnly(trimmed == QLatin1String("1"));
        } else if (isXMLElement(name, "AllLevelsRequired")) {
            table->setAllLevelsRequired(trimmed == QLatin1String("1"));
        }
    }

    void finishDefinition()
    {
        // FieldID wins over the Guid whenever it is above 0. If neither leads to an outline code
        // column, the whole definition is discarded.
        const uint64_t id = fieldId != 0 ? fieldId : fieldIdOfGuid(guid);
        if (const PLColumnDescriptionPtr column = id != 0 ? outlineCodeColumn(project, id) : nullptr) {
            table->setLevels(levels);
            table->setValues(values);
            // The column gets its table only here, when the definition has been read to its end,
            // so it never holds a half-read one.
            column->setOutlineCodeTable(*table);
            if (!alias.isEmpty())
                column->setTitle(alias);
        }
        table.reset();
    }
};

template <class Entries>
void completeTables(const Entries& entries, const PLGridColumn* catalogue,
    QList<std::pair<PLColumnDescriptionPtr, PLOutlineCodeTable>>& tablesBefore)
{
    if (!catalogue)
        return;
    for (const PLColumnDescriptionPtr& column : catalogue->sortedCustomColumns()) {
        if (!column->isOutlineCodeColumn())
            continue;
        // Works on a copy, so that the column's own table is still there to compare with and to
        // save.
        PLOutlineCodeTable table = column->outlineCodeTable();
        // Each code once: many entries hold the same few codes.
        QSet<QString> added;
        for (const auto& entry : entries) {
            if (entry->isNull())
                continue;
            const QString code = entry->customColumnValueForKey(column->identifier()).toString();
            if (!code.isEmpty() && !added.contains(code)) {
                added.insert(code);
                table.addCode(code);
            }
        }
        // Only tables that gained something are recorded and replaced. The old table has to be
        // saved before the new one is set, as the destructor restores from that list.
        if (table != column->outlineCodeTable()) {
            tablesBefore.append({ column, column->outlineCodeTable() });
            column->setOutlineCodeTable(table);
        }
    }
}

void writeDefinition(const PLColumnDescription& column, PLXMLElementWriter& writer)
{
    const PLOutlineCodeTable& table = column.outlineCodeTable();
    // The same GUID names the field and is repeated in each of its values as FieldGUID.
    const QString guid = fieldGuid(column.fieldId());
    writer.open(QLatin1String("OutlineCode"), PLMSPDIElement::OutlineCodeDefinition);
    writer.element(QLatin1String("Guid"), guid);
    writer.element(QLatin1String("FieldID"), QString::number(column.fieldId()));
    writer.element(QLatin1String("FieldName"), xmlEscapedString(column.localizedName()));
    if (!column.title().isEmpty())
        writer.element(QLatin1String("Alias"), xmlEscapedString(column.title()));
    writer.element(QLatin1String("Enterprise"), 0);
    writer.element(QLatin1String("ResourceSubstitutionEnabled"), 0);
    writer.element(QLatin1String("LeafOnly"), table.leafOnly() ? 1 : 0);
    writer.element(QLatin1String("AllLevelsRequired"), table.allLevelsRequired() ? 1 : 0);
    writer.element(QLatin1String("OnlyTableValuesAllowed"), table.onlyTableValuesAllowed() ? 1 : 0);
    if (!table.levels().isEmpty()) {
        writer.open(QLatin1String("Masks"));
        int64_t number = 1;
        for (const PLOutlineCodeMaskLevel& level : table.levels()) {
            writer.open(QLatin1String("Mask"), PLMSPDIElement::OutlineCodeMask);
            // Levels are numbered from 1 in table order.
            writer.element(QLatin1String("Level"), number++);
            writer.element(QLatin1String("Type"), storedValue(level.type));
            writer.element(QLatin1String("Length"), level.length);
            if (!level.separator.isEmpty())
                writer.element(QLatin1String("Separator"), xmlEscapedString(level.separator));
            writer.close(QLatin1String("Mask"));
        }
        writer.close(QLatin1String("Masks"));
    }
    if (!table.values().isEmpty()) {
        writer.open(QLatin1String("Values"));
        for (const PLOutlineCodeValue& value : table.values()) {
            writer.open(QLatin1String("Value"), PLMSPDIElement::OutlineCodeValue);
            writer.element(QLatin1String("ValueID"), value.uid);
            writer.element(QLatin1String("FieldGUID"), guid);
            writer.element(QLatin1String("ParentValueID"), value.parentUid);
            writer.element(QLatin1String("Type"), textValueType);
            writer.element(QLatin1String("Value"), xmlEscapedString(value.value));
            if (!value.description.isEmpty())
                writer.element(QLatin1String("Description"), xmlEscapedString(value.description));
            writer.close(QLatin1String("Value"));
        }
        writer.close(QLatin1String("Values"));
    }
    writer.close(QLatin1String("OutlineCode"));
}

} // namespace

std::unique_ptr<PLXMLElementHandler> mspdiOutlineCodesHandler(PLProject& project)
{
    return std::make_unique<OutlineCodesHandler>(project);
}

PLCompletedOutlineCodeTables::PLCompletedOutlineCodeTables(PLProject& project)
{
    completeTables(project.tasks(), project.taskColumns().get(), m_tablesBefore);
    completeTables(project.resources(), project.resourceColumns().get(), m_tablesBefore);
}

// Puts back the recorded tables, so a change made to one of them during the object's lifetime is
// lost.
PLCompletedOutlineCodeTables::~PLCompletedOutlineCodeTables()
{
    for (const auto& [column, table] : m_tablesBefore)
        column->setOutlineCodeTable(table);
}

void writeMSPDIOutlineCodes(const PLProject& project, PLXMLElementWriter& writer)
{
    bool open = false;
    // The casts give both catalogues one pointer type, so that one loop can handle task fields
    // before resource fields.
    for (const PLGridColumn* catalogue : { static_cast<const PLGridColumn*>(project.taskColumns().get()),
             static_cast<const PLGridColumn*>(project.resourceColumns().get()) }) {
        if (!catalogue)
            continue;
        for (const PLColumnDescriptionPtr& column : catalogue->sortedCustomColumns()) {
            if (!column->isOutlineCodeColumn() || column->outlineCodeTable().isEmpty())
                continue;
            // The enclosing element is opened at the first field that has something to write, so a
            // project without such fields gets no empty block.
            if (!open)
                writer.open(QLatin1String("OutlineCodes"));
            open = true;
            writeDefinition(*column, writer);
        }
    }
    if (open)
        writer.close(QLatin1String("OutlineCodes"));
}
