/*
 * Reads one TimephasedData element into a record and hands it to a callback, and formats such
 * records for debug streams and standard streams. The handler gathers the text of a child element
 * between its tags, converts it at the child's end tag and stores it in the matching field. The
 * callback runs at the end tag of the element itself, so it gets the record with the fields read
 * up to then.
 */
#include "model/exchange/PLXMLTimephaseDataItem.h"

#include "foundation/PLXMLValues.h"
#include "platform/PLXMLElementHandler.h"

#include <QDebug>

#include <ostream>

namespace {

class RecordHandler : public PLXMLElementHandler
{
public:
    explicit RecordHandler(std::function<void(const PLXMLTimephaseDataItem&)> didRead)
        : m_didRead(std::move(didRead))
    { }

    void didStartElement(PLXMLDocumentReader&, const QString&, const PLXMLAttributes&) override { m_text.clear(); }
    // Appends, because a parser may deliver the text of one element in several pieces.
    void foundCharacters(const QString& string) override { m_text += string; }
    // Children with other names are ignored. A missing child leaves the record's default, such as
    // PLNoDate or 0, and a repeated one overwrites the earlier value.
    void didEndElement(PLXMLDocumentReader&, const QString& name) override
    {
        const QString value = m_text.trimmed();
        m_text.clear();
        if (isXMLElement(name, QLatin1String("Type")))
            m_record.setType(xmlIntegerValue(value));
        else if (isXMLElement(name, QLatin1String("UID")))
            m_record.setUid(xmlIntegerValue(value));
        else if (isXMLElement(name, QLatin1String("Start")))
            m_record.setStart(dateTimeFromXMLString(value));
        else if (isXMLElement(name, QLatin1String("Finish")))
            m_record.setFinish(dateTimeFromXMLString(value));
        else if (isXMLElement(name, QLatin1String("Unit")))
            m_record.setUnit(xmlIntegerValue(value));
        else if (isXMLElement(name, QLatin1String("Value")))
            m_record.setValue(value);
    }
    // The callback gets a reference to the handler's own member, so a receiver that keeps the
    // record must copy it.
    void didEndOwnElement(PLXMLDocumentReader&, const QString&) override
    {
        if (m_didRead)
            m_didRead(m_record);
    }

private:
    std::function<void(const PLXMLTimephaseDataItem&)> m_didRead;
    PLXMLTimephaseDataItem m_record;
    QString m_text;
};

} // namespace

std::unique_ptr<PLXMLElementHandler> PLXMLTimephaseDataItem::xmlElementHandler(
    std::function<void(const PLXMLTimephaseDataItem&)> didRead)
{
    return std::make_unique<RecordHandler>(std::move(didRead));
}

QDebug operator<<(QDebug debug, const PLXMLTimephaseDataItem& item)
{
    // Restores the caller's spacing and quoting settings on return.
    QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "TimephasedData(type " << item.type() << ", uid " << item.uid() << ", "
                              << xmlStringFromDateTime(item.start()) << " to " << xmlStringFromDateTime(item.finish())
                              << ", unit " << item.unit() << ", value " << item.value() << ')';
    return debug;
}

void PrintTo(const PLXMLTimephaseDataItem& item, std::ostream* os)
{
    QString text;
    QDebug(&text) << item;
    *os << text.toStdString();
}
