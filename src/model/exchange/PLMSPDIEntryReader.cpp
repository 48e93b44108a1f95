/*
 * Collects what arrives between the start and end tags of an entry element and hands it to the
 * entry when the parts are complete. Text gathers until dropText; a baseline or an attribute is
 * held from its begin or push call to the matching take or end call. Timephased records are sorted
 * by baseline number as they are read and wait for takeBaselineRecords. The read context supplies
 * the columns and the calendar figures, and may be null.
 */
#include "model/exchange/PLMSPDIEntryReader.h"

#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntry.h"
#include "model/exchange/PLTimephasedXMLContext.h"
#include "model/exchange/PLXMLTimephaseDataItem.h"
#include "platform/PLXMLDocumentReader.h"

// Clears only the text state. The open attribute, the baseline being read and the collected
// records survive, as they span several child elements.
void PLMSPDIEntryReader::dropText()
{
    m_text.clear();
    m_cdata.clear();
    m_textAfterCDATA.clear();
    m_hadCDATA = false;
}

void PLMSPDIEntryReader::pushBaseline(PLXMLDocumentReader& reader, std::shared_ptr<PLBaseline> baseline)
{
    // The pointer is shared with the pushed handler, which fills the baseline while this reader
    // keeps it for takeReadBaseline.
    m_readBaseline = std::move(baseline);
    reader.push(PLBaseline::xmlElementHandler(m_readBaseline));
}

void PLMSPDIEntryReader::takeReadBaseline(const PLEntry& entry)
{
    if (m_readBaseline && m_readBaseline->ID() <= 10) {
        if (const auto baseline = entry.baselineAtIndex(int64_t(m_readBaseline->ID())))
            baseline->updateValues(*m_readBaseline);
    }
    // Released even when the number was out of range, so that a later end tag cannot apply the
    // same values again.
    m_readBaseline.reset();
}

void PLMSPDIEntryReader::pushTimephasedData(PLXMLDocumentReader& reader, int64_t firstWork, int64_t laterOffset,
    std::function<bool(const PLXMLTimephaseDataItem&)> ownRecord)
{
    // The handler captures this, so the reader must outlive it.
    reader.push(PLXMLTimephaseDataItem::xmlElementHandler(
        [this, firstWork, laterOffset, ownRecord = std::move(ownRecord)](const PLXMLTimephaseDataItem& record) {
            if (ownRecord && ownRecord(record))
                return;
            const PLMSPDIBaselineRecordType kind = mspdiBaselineRecordType(record.type(), firstWork, laterOffset);
            if (kind.baseline < 0)
                return;
            // The index fits the array of 11: mspdiBaselineRecordType answers at most 61 / 6 = 10.
            PLTimephasedXMLRecords& records = m_baselineRecords[size_t(kind.baseline)];
            kind.cost ? records.addXMLCostDataItem(record) : records.addXMLWorkDataItem(record);
        }));
}

void PLMSPDIEntryReader::takeBaselineRecords(const PLEntry& entry) const
{
    const PLTimephasedXMLContext timephased = m_context ? m_context->timephasedContext() : PLTimephasedXMLContext();
    // Only baselines with records are made: most entries of a file have none.
    for (size_t index = 0; index < m_baselineRecords.size(); ++index) {
        const PLTimephasedXMLRecords& records = m_baselineRecords[index];
        if (records.workItems().isEmpty() && records.costItems().isEmpty())
            continue;
        if (const auto baseline = entry.baselineAtIndex(int64_t(index)))
            baseline->takeXMLRecords(records, timephased);
    }
}

void PLMSPDIEntryReader::beginAttribute(QLatin1StringView valueElement)
{
    // A fresh value replaces one left open. readAttributeLeaf dereferences it without a check, so
    // this call must come first.
    m_attribute.emplace();
    m_valueElement = valueElement;
}

void PLMSPDIEntryReader::readAttributeLeaf(const QString& name)
{
    if (isXMLElement(name, QLatin1String("FieldID")))
        m_attribute->fieldId = value();
    else if (isXMLElement(name, m_valueElement))
        m_attribute->value = untrimmedText();
    else if (isXMLElement(name, QLatin1String("DurationFormat")))
        m_attribute->durationFormat = value();
}

void PLMSPDIEntryReader::endAttribute(PLEntry& entry, ColumnLookup columns)
{
    endValueElement(entry, columns, &storeMSPDIExtendedAttribute);
}

void PLMSPDIEntryReader::endOutlineCode(PLEntry& entry, ColumnLookup columns)
{
    endValueElement(entry, columns, &storeMSPDIOutlineCode);
}

void PLMSPDIEntryReader::endValueElement(PLEntry& entry, ColumnLookup columns, StoreValue store)
{
    if (m_attribute && m_context) {
        // Zero and negative numbers are dropped before the cast, which would turn -1 into a huge
        // key. A number the look-up lacks gives a null column, which both store functions ignore.
        const int64_t fieldId = mspdiInteger(m_attribute->fieldId);
        if (fieldId > 0)
            store(entry, (m_context->*columns).value(uint64_t(fieldId)), *m_attribute);
    }
    m_attribute.reset();
}
