// The outline code steps of the task and resource readers.

#include "grid/columns/PLColumnDescription.h"
#include "model/project/PLProject.h"
#include "mpp/PLMppFieldMap.h"
#include "mpp/PLMppOutlineCodes.h"
#include "mpp/PLMppReader.h"
#include "mpp/PLMppVarData.h"

namespace {

// Must agree with the count in PLMppOutlineCodes.cpp, which bounds the field ids accepted there.
constexpr int outlineCodeCount = 10;

} // namespace

// Builds the outline codes on the first call and keeps them; later calls return the same object
// whatever storage and layout they pass.
const PLMppOutlineCodes& PLMppReader::outlineCodesOf(const QByteArray& storage, PLMppCalendarLayout layout)
{
    if (!m_outlineCodes) {
        PLMppOutlineCodeLayout entries = PLMppOutlineCodeLayout::Mpp14;
        if (layout == PLMppCalendarLayout::Mpp9)
            entries = PLMppOutlineCodeLayout::Mpp9;
        else if (layout == PLMppCalendarLayout::Mpp12)
            entries = PLMppOutlineCodeLayout::Mpp12;
        else if (isProject2010File())
            entries = PLMppOutlineCodeLayout::Mpp14Project2010;
        m_outlineCodes = std::make_unique<PLMppOutlineCodes>(m_file, storage, m_projectProps.get(), entries);
    }
    return *m_outlineCodes;
}

void PLMppReader::readOutlineCodeDefinitions(
    const QByteArray& storage, const QByteArray* property, PLMppEntity entity, PLMppCalendarLayout layout)
{
    // Called for its effect of filling m_outlineCodes: the reference it returns is const, and
    // addDefinitions changes the object.
    outlineCodesOf(storage, layout);
    // Has to come before the loop, as tableForFieldId finds a table only for a field already
    // defined. Definitions add up over calls, and the first one for a field stays.
    m_outlineCodes->addDefinitions(property, entity);
    for (int number = 1; number <= outlineCodeCount; ++number) {
        const uint32_t fieldId = PLMppOutlineCodes::fieldIdOfCode(entity, number);
        const PLColumnDescriptionPtr column = entity == PLMppEntity::Resource
            ? m_project.resourceColumnDescriptionWithFieldId(fieldId)
            : m_project.taskColumnDescriptionWithFieldId(fieldId);
        if (!column)
            continue;
        if (const PLOutlineCodeTable table = m_outlineCodes->tableForFieldId(fieldId); !table.isEmpty())
            column->setOutlineCodeTable(table);
    }
}

void PLMppReader::readEntryOutlineCodes(PLEntry& entry, PLMppEntity entity, const PLMppFieldMap& fieldMap,
    const PLMppVarData& varData, int32_t uniqueId) const
{
    // This method is const and builds nothing, so without an earlier outlineCodesOf call the entry
    // gets no codes.
    if (!m_outlineCodes || m_outlineCodes->definedFieldIds().isEmpty())
        return;
    for (int number = 1; number <= outlineCodeCount; ++number) {
        // The value sits in a companion field with its own numbering: task code 3 is looked up as
        // type 623 (621 + 3 - 1), but its table under field id 188744100 (188744096 + 2 × 2).
        const PLMppFieldItem* item = fieldMap.fieldItemWithID(PLMppOutlineCodes::valueFieldTypeOfCode(entity, number));
        if (!item || item->location() != PLMppFieldLocationVarData)
            continue;
        const QString code
            = m_outlineCodes->codeOfEntryValue(varData.byteArrayValueWithId(uniqueId, item->varDataKey()),
                PLMppOutlineCodes::fieldIdOfCode(entity, number));
        // The code is empty when the value is missing or too short, or when its lookup entry is
        // unknown or belongs to another field's table; the column is then left unset.
        if (!code.isEmpty())
            entry.setCustomColumnValue(code, PLMppOutlineCodes::columnIdentifierOfCode(entity, number));
    }
}
