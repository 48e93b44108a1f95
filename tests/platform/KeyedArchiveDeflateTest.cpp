#include "KeyedArchiveTestClasses.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLBinaryPlist.h"
#include "platform/PLDeflateStream.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <vector>
#include <zlib.h>

namespace {

QByteArray inflated(const QByteArray& stream, size_t size)
{
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    uLongf length = uLongf(size);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(stream.constData()),
            uLong(stream.size()))
            != Z_OK
        || length != size)
        return {};
    return out;
}

/// The number of archived objects (the items of `$objects`), 0 when the archive has none.
uint64_t archivedObjectCount(const QByteArray& archive)
{
    PLBinaryPlist plist;
    if (!plist.open(archive))
        return 0;
    const PLBinaryPlist::Object top = plist.object(plist.topObject());
    for (uint64_t i = 0; i < top.count; ++i) {
        if (plist.isString(plist.reference(top, i), QLatin1StringView("$objects")))
            return plist.object(plist.reference(top, top.count + i)).count;
    }
    return 0;
}

struct Nodes
{
    std::vector<std::shared_ptr<PLTestNode>> all;
    std::shared_ptr<PLTestNode> outsider = PLTestNode::make(QStringLiteral("never written"));
};

/// `count` nodes in one list. Their parents are set as `parentAhead` says: a node `parentAhead` places
/// further on (a reference settled only when that node is written, long after, often in a block already
/// deflated), or, for every seventh node, one never written (a reference that stays nil).
Nodes makeNodes(int count, int parentAhead)
{
    Nodes nodes;
    for (int i = 0; i < count; ++i) {
        nodes.all.push_back(PLTestNode::make(QStringLiteral("node %1").arg(i), i * 7919));
        nodes.all.back()->ratio = i / 3.0;
    }
    for (int i = 0; i < count; ++i) {
        if (parentAhead && i % 7 == 3)
            nodes.all[size_t(i)]->parent = nodes.outsider.get();
        else if (parentAhead && i + parentAhead < count)
            nodes.all[size_t(i)]->parent = nodes.all[size_t(i + parentAhead)].get();
    }
    return nodes;
}

void encode(PLArchiveWriter& writer, const Nodes& nodes, bool earlyReference = true)
{
    // Settled at the very end: a reference in the first block.
    if (earlyReference)
        writer.encodeConditionalObject(nodes.all.back(), QStringLiteral("Last"));
    writer.encodeConditionalObject(nodes.outsider, QStringLiteral("Outsider"));
    QList<std::shared_ptr<PLTestNode>> list(nodes.all.begin(), nodes.all.end());
    writer.encodeObjects(list, QStringLiteral("Nodes"));
}

// The archive deflated while it is written is, inflated, the archive written whole, and its zlib bytes
// are the same whatever the threads.
TEST(KeyedArchiveDeflate, DeflatedWhileWrittenInflatesToTheArchiveWrittenWhole)
{
    struct Case
    {
        const char* what;
        int count;
        int parentAhead;
        bool earlyReference = true;
        // More archived objects than a block of the list holds references to: `$objects` spans blocks.
        bool objectsBeyondABlock = false;
    };
    const Case cases[] = {
        { "few objects: made whole, then deflated", 300, 0 },
        { "many objects, every reference known when written", 60000, 0 },
        { "many objects, nothing to settle: blocks let go as they are deflated", 120000, 0, false },
        { "many objects, references settled in blocks already handed over", 60000, 9000 },
        { "many objects, references settled in the next block's window", 60000, 150 },
        { "many objects, references settled late, none in the first block", 120000, 9000, false },
        { "more objects than one block of the list refers to", 280000, 0, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Nodes nodes = makeNodes(c.count, c.parentAhead);
        PLArchiveWriter whole;
        encode(whole, nodes, c.earlyReference);
        const QByteArray archive = whole.finishEncoding();
        ASSERT_FALSE(archive.isNull());
        if (c.objectsBeyondABlock) {
            ASSERT_GT(archivedObjectCount(archive) * 4, uint64_t(2) << 20);
        }

        QByteArray first;
        for (const unsigned workers : { 0u, 7u }) {
            PLDeflateStream stream(1, workers);
            PLArchiveWriter writer;
            writer.deflateInto(&stream);
            encode(writer, nodes, c.earlyReference);
            const QByteArray deflated = writer.finishEncodingDeflated();
            ASSERT_FALSE(deflated.isNull()) << workers << " workers";
            EXPECT_EQ(stream.size(), uint64_t(archive.size()));
            EXPECT_EQ(inflated(deflated, size_t(archive.size())), archive) << workers << " workers";
            if (first.isNull())
                first = deflated;
            EXPECT_EQ(deflated, first) << workers << " workers";

            // Streamed out as it is made, its blocks let go on the way: the same bytes.
            PLDeflateStream outputStream(1, workers);
            QByteArray streamed;
            outputStream.setOutput([&streamed](const char* bytes, size_t size) {
                streamed.append(bytes, qsizetype(size));
                return true;
            });
            PLArchiveWriter streamingWriter;
            streamingWriter.deflateInto(&outputStream);
            encode(streamingWriter, nodes, c.earlyReference);
            ASSERT_TRUE(streamingWriter.finishEncodingStreamed()) << workers << " workers";
            EXPECT_EQ(streamed, first) << workers << " workers";
        }
    }
}

} // namespace
