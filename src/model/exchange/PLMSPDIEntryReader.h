#pragma once

#include "model/exchange/PLMSPDIValues.h"
#include "model/exchange/PLTimephasedXMLRecords.h"
#include "platform/PLXMLElementHandler.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class PLBaseline;
class PLColumnDescription;
class PLEntry;
class PLXMLTimephaseDataItem;

/// What the readers of the Task, Resource and Assignment elements share: the text and CDATA of the current
/// element, the ExtendedAttribute value being read, the Baseline elements and the TimephasedData records of
/// the baselines, collected until the element ends.
class PLMSPDIEntryReader : public PLXMLElementHandler
{
public:
    explicit PLMSPDIEntryReader(PLMSPDIReadContext* context)
        : m_context(context)
    { }

    void foundCharacters(const QString& string) override
    {
        m_text += string;
        if (m_hadCDATA)
            m_textAfterCDATA += string;
    }
    void foundCDATA(const QByteArray& data) override
    {
        // Text between two sections belongs to the value (a carriage return is written so); text before the
        // first and after the last is the document's layout.
        m_cdata += m_textAfterCDATA.toUtf8();
        m_textAfterCDATA.clear();
        m_cdata += data;
        m_hadCDATA = true;
    }

protected:
    void dropText();
    /// The trimmed text of the element that ended.
    QString value() const { return m_text.trimmed(); }
    /// Name and Notes: the CDATA when the element had some, else the text as it stands.
    QString longText() const { return mspdiLongText(m_text, m_cdata, m_hadCDATA); }
    /// The text of a text field as it stands: blanks around it are the value's own.
    const QString& untrimmedText() const { return m_text; }

    /// Starts reading a Baseline element into a new baseline of the entry.
    void pushBaseline(PLXMLDocumentReader& reader, std::shared_ptr<PLBaseline> baseline);
    /// At the Baseline end tag: the entry's baseline of the number read (0 to 10) takes the values.
    void takeReadBaseline(const PLEntry& entry);
    /// Starts reading a TimephasedData element. ownRecord takes the entry's own records first (answering
    /// true); baseline records by the entry's type codes (see mspdiBaselineRecordType) are kept for the end.
    void pushTimephasedData(PLXMLDocumentReader& reader, int64_t firstWork, int64_t laterOffset,
        std::function<bool(const PLXMLTimephaseDataItem&)> ownRecord = {});
    /// At the entry's end tag: every baseline takes the records read for it.
    void takeBaselineRecords(const PLEntry& entry) const;

    /// Starts an ExtendedAttribute (or EnterpriseExtendedAttribute) value; valueElement names its value.
    void beginAttribute(QLatin1StringView valueElement);
    bool inAttribute() const { return m_attribute.has_value(); }
    /// A leaf inside the attribute: FieldID, the value element and DurationFormat.
    void readAttributeLeaf(const QString& name);
    using ColumnLookup = QHash<uint64_t, std::shared_ptr<PLColumnDescription>> PLMSPDIReadContext::*;
    /// At the attribute's end tag: stores the value in the entry under the column of its FieldID, looked up
    /// in that look-up of the context.
    void endAttribute(PLEntry& entry, ColumnLookup columns);
    /// The same for an OutlineCode element (begun with ValueID as its value element): the entry takes the
    /// whole code of the lookup entry it names.
    void endOutlineCode(PLEntry& entry, ColumnLookup columns);

    PLMSPDIReadContext* m_context = nullptr;

private:
    using StoreValue = void (*)(PLEntry&, const std::shared_ptr<PLColumnDescription>&, const PLMSPDIExtendedAttribute&);
    void endValueElement(PLEntry& entry, ColumnLookup columns, StoreValue store);

    QString m_text;
    QByteArray m_cdata;
    QString m_textAfterCDATA;
    bool m_hadCDATA = false;
    std::optional<PLMSPDIExtendedAttribute> m_attribute;
    QLatin1StringView m_valueElement { "Value" };
    std::shared_ptr<PLBaseline> m_readBaseline;
    std::array<PLTimephasedXMLRecords, 11> m_baselineRecords;
};
