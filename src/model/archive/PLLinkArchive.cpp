/*
 * Stores a link between two tasks in two forms, the keyed archive and a PredecessorLink XML
 * element, and reads both back. The archive holds both tasks as references, and decoding either
 * enters the link in both tasks' lists or queues it for removal from the project. The XML names
 * only the predecessor, by UID, so its handler records a number, and assignPredecessor must run
 * later, when the project knows its tasks, to turn it into a task pointer.
 */
#include "foundation/PLArchiveDecodingContext.h"
#include "foundation/PLDurationFormat.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLScanner.h"
#include "platform/PLXMLDocumentReader.h"
#include "platform/PLXMLEventParser.h"

#include <limits>

// The link in the native archive and in the PredecessorLink element of Microsoft Project XML.

namespace {

// Archives below version 40 are read without a layout type, so writing a lower number here would
// make the reader ignore the stored one.
constexpr int64_t LinkArchiveVersion = 40;
const QString VersionKey = QStringLiteral("PLLinkObjectVersion");

// The task must already be owned by a shared pointer, since shared_from_this throws otherwise.
PLCodingPtr codingTask(PLTask* task)
{
    if (!task)
        return nullptr;
    return std::dynamic_pointer_cast<PLCoding>(task->shared_from_this());
}

/// The leading integer of the text, limited to 32 bits as the exchange format's integers are.
int32_t int32ValueOfText(const QString& text)
{
    // Text that does not start with a number gives 0, so an empty element reads as 0.
    PLScanner scanner(text);
    int value = 0;
    return scanner.scanInt(&value) ? value : 0;
}

} // namespace

void PLLink::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInteger(LinkArchiveVersion, VersionKey);
    // A null GUID is written as nil; the reader accepts only a string here and otherwise leaves
    // its GUID as it was.
    coder.encodeObject(m_guid.isNull() ? QVariant() : QVariant(m_guid), PLLinkGuidKey);
    coder.encodeInt32(storedValue(m_type), PLLinkTypeKey);
    coder.encodeInteger(m_lag, PLLinkLagKey);
    coder.encodeInt32(storedValue(m_lagFormat), PLLinkLagFormatKey);
    coder.encodeInt32(m_layoutType, PLLinkLayoutTypeKey);
    // The link does not own its tasks, so they go in as conditional references, and the reader has
    // to cope with either one being absent.
    coder.encodeConditionalObject(codingTask(m_predecessor), PLLinkPredecessorKey);
    coder.encodeConditionalObject(codingTask(m_successor), PLLinkSuccessorKey);
}

// Succeeds even with damaged values or a missing task: values are replaced by defaults, and an
// incomplete link is left for the project to drop. The link must already be held by a shared
// pointer, because it hands itself to the tasks.
bool PLLink::initWithCoder(PLArchiveReader& coder)
{
    const PLArchiveDecodingContext* context = PLArchiveDecodingContext::fromCoder(coder);
    m_project = context ? context->project() : nullptr;
    const int64_t version = coder.decodeInteger(VersionKey);
    const QVariant guid = coder.decodeObject(PLLinkGuidKey);
    if (guid.typeId() == QMetaType::QString)
        m_guid = guid.toString();
    // Damaged numbers fall back to the values of a new link.
    m_type = enumFromStored<PLLinkType>(coder.decodeInteger(PLLinkTypeKey), PLLinkType::FinishToStart);
    const int64_t lag = coder.decodeInteger(PLLinkLagKey);
    // A lag outside 32 bits is discarded, not clamped: 3000000000 becomes 0.
    m_lag = lag >= std::numeric_limits<int32_t>::min() && lag <= std::numeric_limits<int32_t>::max() ? lag : 0;
    const int64_t format = coder.decodeInteger(PLLinkLagFormatKey);
    // A number that names no duration format is damage: the lag reads as days.
    m_lagFormat = durationFormatFromStored(format, PLDurationFormat::Days);
    const int64_t layout = version >= 40 ? coder.decodeInteger(PLLinkLayoutTypeKey) : 1;
    // Only 0, 1 and 2 are accepted; a stored 5 becomes 1, the same value that older archives get.
    m_layoutType = layout >= 0 && layout <= 2 ? int32_t(layout) : 1;

    auto task = [&coder](const QString& key) {
        // Gives null both for an absent object and for one that is not a task.
        return std::dynamic_pointer_cast<PLTask>(codingObject(coder.decodeObject(key)));
    };
    const std::shared_ptr<PLTask> predecessor = task(PLLinkPredecessorKey);
    const std::shared_ptr<PLTask> successor = task(PLLinkSuccessorKey);
    // These are plain pointers that do not keep the tasks alive. They are set before the link
    // enters the tasks' lists, so the lists receive a connected link.
    m_predecessor = predecessor.get();
    m_successor = successor.get();
    const std::shared_ptr<PLLink> self = shared_from_this();
    // Both tasks are required before either list is touched, so no task ends up with a
    // half-connected link.
    if (predecessor && successor) {
        successor->addPredecessorLink(self);
        predecessor->addSuccessorLink(self);
    } else if (m_project) {
        // A link archived without one of its tasks is dropped by the loader once the archive is read.
        m_project->linksToRemove().append(self);
    }
    return true;
}

void PLLink::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLLink>(className());
}

QString PLLink::xmlRepresentationWithIndentation(const QString& indentation) const
{
    const QString inner = indentation + QStringLiteral("  ");
    // The XML holds ten times the lag, so 480 is written as 4800. The limits are tested before
    // multiplying, because signed overflow is undefined; a lag too large for the product is
    // written as the nearest 64-bit limit.
    const int64_t tenths = m_lag > std::numeric_limits<int64_t>::max() / 10 ? std::numeric_limits<int64_t>::max()
        : m_lag < std::numeric_limits<int64_t>::min() / 10                  ? std::numeric_limits<int64_t>::min()
                                                                            : m_lag * 10;
    QString xml;
    xml += indentation + QStringLiteral("<PredecessorLink>\r\n");
    // A link without a predecessor is written with UID 0.
    xml += inner
        + QStringLiteral("<PredecessorUID>%1</PredecessorUID>\r\n").arg(m_predecessor ? m_predecessor->uid() : 0);
    xml += inner + QStringLiteral("<Type>%1</Type>\r\n").arg(storedValue(m_type));
    xml += inner + QStringLiteral("<LinkLag>%1</LinkLag>\r\n").arg(tenths);
    xml += inner + QStringLiteral("<LagFormat>%1</LagFormat>\r\n").arg(storedValue(m_lagFormat));
    xml += indentation + QStringLiteral("</PredecessorLink>\r\n");
    return xml;
}

namespace {

/// Reads one PredecessorLink element into its link; unknown elements are passed over.
class LinkElementHandler : public PLXMLElementHandler
{
public:
    explicit LinkElementHandler(std::shared_ptr<PLLink> link)
        : m_link(std::move(link))
    { }

    void didStartElement(PLXMLDocumentReader&, const QString&, const PLXMLAttributes&) override { m_text.clear(); }
    void foundCharacters(const QString& string) override
    {
        // The text is null after each element starts or ends, so space is reserved once, at the
        // first piece. Pieces are appended because a parser may deliver one text in several calls.
        if (m_text.isNull())
            m_text.reserve(20);
        m_text += string;
    }
    void didEndElement(PLXMLDocumentReader&, const QString& name) override
    {
        const QString text = m_text.trimmed();
        m_text = QString();
        if (!m_link)
            return;
        if (isXMLElement(name, QLatin1String("PredecessorUID"))) {
            // Only the number is kept here; the task it names may not have been read yet.
            m_link->setPredecessorId(int32ValueOfText(text));
        } else if (isXMLElement(name, QLatin1String("Type"))) {
            // A type the format does not know keeps the link finish-to-start.
            if (const auto type = enumFromStored<PLLinkType>(int32ValueOfText(text)))
                m_link->setType(*type);
        } else if (isXMLElement(name, QLatin1String("LinkLag"))) {
            // Undoes the tenfold lag of the XML. Integer division drops the remainder towards
            // zero: 4805 gives 480 and -15 gives -1.
            m_link->setLag(int32ValueOfText(text) / 10);
        } else if (isXMLElement(name, QLatin1String("LagFormat"))) {
            // A number that names no duration format keeps the link's days.
            if (const auto format = durationFormatFromStored(int32ValueOfText(text)))
                m_link->setLagFormat(*format);
        }
    }

private:
    std::shared_ptr<PLLink> m_link;
    QString m_text;
};

} // namespace

std::unique_ptr<PLXMLElementHandler> PLLink::xmlElementHandler(std::shared_ptr<PLLink> link)
{
    return std::make_unique<LinkElementHandler>(std::move(link));
}

// Resolves the UID read from XML. If the project has no such task the link is removed from it;
// without a project the link stays unresolved.
void PLLink::assignPredecessor()
{
    PLTask* task = m_project ? m_project->taskWithUID(uint64_t(m_predecessorId)).get() : nullptr;
    if (!task) {
        if (m_project)
            m_project->removeLink(shared_from_this(), false, false);
        return;
    }
    setPredecessor(task);
    // Only the predecessor's list is extended here; the successor's side is not touched.
    task->addSuccessorLink(shared_from_this());
}
