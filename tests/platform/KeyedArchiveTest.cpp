/*
 * Checks the keyed-archive writer and reader against each other, from single typed keys to large
 * graphs and many threads. Most tests fill a `PLArchiveWriter`, take its finished bytes and decode
 * them with a `PLArchiveReader`; layout tests instead parse the bytes with libplist, so that an
 * error made alike by writer and reader still shows. Classes have to be registered before
 * decoding, or their records come back as generic `PLArchivedObject` records. A reader that meets
 * damage stays failed, so tests that provoke an error do it last or take a new reader. The index
 * set behind one archived type is tested on its own.
 */
#include "KeyedArchiveTestClasses.h"
#include "platform/PLArchivedColor.h"
#include "platform/PLArchivedFont.h"
#include "platform/PLArchivedObject.h"
#include "platform/PLArchivedSet.h"
#include "platform/PLIndexSet.h"
#include "platform/PLNull.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <plist/plist.h>
#include <thread>
#include <vector>

namespace {

class KeyedArchiveTest : public ::testing::Test
{
protected:
    // Registers before each test, so a test run alone finds the same classes as one run after
    // others.
    void SetUp() override { registerTestArchiveClasses(); }
};

// Writes the value as the root object and reads it back. An error is recorded without stopping, so
// the caller may get an invalid variant and its own comparison then fails as well.
QVariant roundTrip(const QVariant& value)
{
    PLError error;
    const QVariant result = PLArchiveReader::unarchivedObject(PLArchiveWriter::archivedData(value), &error);
    EXPECT_TRUE(error.isNull()) << error.localizedFailureReason().toStdString();
    return result;
}

// The archive as a plain property list, for checks of the stored layout.
struct Plist
{
    // Stays null when the bytes cannot be parsed, so tests assert on it before they look inside.
    plist_t root = nullptr;
    explicit Plist(const QByteArray& data) { plist_from_bin(data.constData(), uint32_t(data.size()), &root); }
    // Frees the whole tree. The nodes answered by the methods below belong to it and must be
    // neither freed singly nor used after this object is gone.
    ~Plist() { plist_free(root); }
    plist_t objects() const { return plist_dict_get_item(root, "$objects"); }
    plist_t top() const { return plist_dict_get_item(root, "$top"); }
    QString string(plist_t node) const
    {
        // The pointer answered by libplist points into the node, so the text is copied into a
        // `QString` before it is handed out. The length is passed on so that the text need not be
        // measured up to a zero byte.
        uint64_t length = 0;
        const char* s = plist_get_string_ptr(node, &length);
        return QString::fromUtf8(s, qsizetype(length));
    }
};

} // namespace

TEST_F(KeyedArchiveTest, LayoutHasHeaderNullObjectAndSharedClassRecords)
{
    auto root = PLTestNode::make(QStringLiteral("root"));
    root->addChild(PLTestNode::make(QStringLiteral("a")));
    root->addChild(PLTestNode::make(QStringLiteral("b")));
    const QByteArray data = PLArchiveWriter::archivedData(codingVariant(root));
    // These eight bytes open every binary property list: the format's name followed by its
    // version.
    ASSERT_TRUE(data.startsWith("bplist00"));

    Plist plist(data);
    ASSERT_NE(plist.root, nullptr);
    EXPECT_EQ(plist.string(plist_dict_get_item(plist.root, "$archiver")), QStringLiteral("NSKeyedArchiver"));
    uint64_t version = 0;
    plist_get_uint_val(plist_dict_get_item(plist.root, "$version"), &version);
    EXPECT_EQ(version, 100000u);
    // Index 0 is kept for the placeholder, so a reference with UID 0 means nil and real objects
    // start at 1.
    EXPECT_EQ(plist.string(plist_array_get_item(plist.objects(), 0)), QStringLiteral("$null"));
    // The top dictionary holds a reference to the root and not the object itself; the node's
    // record lies in the object list.
    ASSERT_EQ(plist_get_node_type(plist_dict_get_item(plist.top(), "root")), PLIST_UID);

    // Three nodes, one class record for all of them.
    int nodeRecords = 0;
    // Walks the whole object list, since the place of a class record depends on the order of
    // writing. Strings and other plain values are passed over before any key is looked up.
    for (uint32_t i = 0; i < plist_array_get_size(plist.objects()); ++i) {
        plist_t item = plist_array_get_item(plist.objects(), i);
        if (plist_get_node_type(item) != PLIST_DICT)
            continue;
        // Only class records have this key. For the record of an instance the lookup gives null,
        // which the next condition tests before reading the text.
        plist_t name = plist_dict_get_item(item, "$classname");
        if (name && plist.string(name) == QStringLiteral("PLTestNode")) {
            ++nodeRecords;
            plist_t classes = plist_dict_get_item(item, "$classes");
            // The class itself and its base; the size is asserted because the second entry is read
            // next.
            ASSERT_EQ(plist_array_get_size(classes), 2u);
            EXPECT_EQ(plist.string(plist_array_get_item(classes, 1)), QStringLiteral("NSObject"));
        }
    }
    EXPECT_EQ(nodeRecords, 1);
}

TEST_F(KeyedArchiveTest, TypedKeysRoundTripAndReadAcrossWidths)
{
    PLArchiveWriter writer;
    writer.encodeBool(true, QStringLiteral("bool"));
    // Negative, so that reading it as 64 bits below shows whether the sign is carried into the
    // wider type.
    writer.encodeInt32(-7, QStringLiteral("int32"));
    writer.encodeInt64(std::numeric_limits<int64_t>::min(), QStringLiteral("int64min"));
    writer.encodeInt64(int64_t(1) << 40, QStringLiteral("wide"));
    writer.encodeInt64(60, QStringLiteral("small64"));
    writer.encodeFloat(0.1f, QStringLiteral("float"));
    writer.encodeDouble(-2.75, QStringLiteral("double"));
    writer.encodeObject(QVariant(), QStringLiteral("nil"));
    writer.encodeBytes(QByteArray("\x00\x01", 2), QStringLiteral("bytes"));
    PLArchiveReader reader(writer.finishEncoding());
    ASSERT_TRUE(reader.isValid());

    EXPECT_TRUE(reader.decodeBool(QStringLiteral("bool")));
    EXPECT_EQ(reader.decodeInt32(QStringLiteral("int32")), -7);
    EXPECT_EQ(reader.decodeInt64(QStringLiteral("int32")), -7);
    EXPECT_EQ(reader.decodeInt64(QStringLiteral("int64min")), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(reader.decodeInt32(QStringLiteral("small64")), 60);
    // A stored truth value answers as 1 when read as a number, and in the next line a number other
    // than zero, 60, answers as true.
    EXPECT_EQ(reader.decodeInt64(QStringLiteral("bool")), 1);
    EXPECT_TRUE(reader.decodeBool(QStringLiteral("small64")));
    // A float passes through single precision and reads back widened.
    EXPECT_EQ(reader.decodeDouble(QStringLiteral("float")), double(0.1f));
    // The double read above is 0.1f widened, which differs from the double 0.1. Narrowing it again
    // loses nothing, so exact equality is right here.
    EXPECT_EQ(reader.decodeFloat(QStringLiteral("float")), 0.1f);
    EXPECT_EQ(reader.decodeDouble(QStringLiteral("double")), -2.75);
    // Whole numbers may be read as floating point. This is a conversion, not a wrong type, and it
    // leaves the reader valid.
    EXPECT_EQ(reader.decodeDouble(QStringLiteral("small64")), 60.0);
    EXPECT_EQ(reader.decodeBytes(QStringLiteral("bytes")), QByteArray("\x00\x01", 2));

    // nil is stored (the key exists) and reads as nil.
    EXPECT_TRUE(reader.containsValueForKey(QStringLiteral("nil")));
    // An invalid variant alone cannot tell a stored nil from an absent key; `containsValueForKey`
    // is what separates them.
    EXPECT_FALSE(reader.decodeObject(QStringLiteral("nil")).isValid());

    // Missing keys read as zero, NO or nil, and are not errors.
    EXPECT_FALSE(reader.containsValueForKey(QStringLiteral("missing")));
    EXPECT_EQ(reader.decodeInt64(QStringLiteral("missing")), 0);
    EXPECT_EQ(reader.decodeInt32(QStringLiteral("missing")), 0);
    EXPECT_FALSE(reader.decodeBool(QStringLiteral("missing")));
    EXPECT_EQ(reader.decodeDouble(QStringLiteral("missing")), 0.0);
    EXPECT_FALSE(reader.decodeObject(QStringLiteral("missing")).isValid());
    EXPECT_TRUE(reader.decodeString(QStringLiteral("missing")).isNull());
    EXPECT_TRUE(reader.decodeArray(QStringLiteral("missing")).isEmpty());
    // Confirms that nothing so far counted as damage. The failing decode has to come after this
    // line, since it spoils the reader for good.
    EXPECT_TRUE(reader.isValid());

    // A value that does not fit 32 bits is damage, and every later decode answers nothing.
    EXPECT_EQ(reader.decodeInt32(QStringLiteral("wide")), 0);
    EXPECT_FALSE(reader.isValid());
    EXPECT_EQ(reader.error().domain(), PlenkoErrorDomain);
    EXPECT_EQ(reader.error().code(), PLCoderReadCorruptError);
    // The same key answered -7 above. Now it gives 0, because the failure is kept and not limited
    // to the key that caused it.
    EXPECT_EQ(reader.decodeInt32(QStringLiteral("int32")), 0);
}

TEST_F(KeyedArchiveTest, WrongTypesUnderKeysFailTheArchive)
{
    // Each decode names a key whose stored value has another type. The answers are ignored; what
    // counts is the state the reader is left in.
    const QList<std::pair<const char*, std::function<void(PLArchiveReader&)>>> cases = {
        { "integer from a string", [](PLArchiveReader& r) { r.decodeInt64(QStringLiteral("string")); } },
        { "bool from an object", [](PLArchiveReader& r) { r.decodeBool(QStringLiteral("string")); } },
        { "double from data", [](PLArchiveReader& r) { r.decodeDouble(QStringLiteral("bytes")); } },
        { "object from an integer", [](PLArchiveReader& r) { r.decodeObject(QStringLiteral("number")); } },
        { "string from an array", [](PLArchiveReader& r) { r.decodeString(QStringLiteral("array")); } },
        { "array from a string", [](PLArchiveReader& r) { r.decodeArray(QStringLiteral("string")); } },
        { "dictionary from an array", [](PLArchiveReader& r) { r.decodeDictionary(QStringLiteral("array")); } },
        { "bytes from an integer", [](PLArchiveReader& r) { r.decodeBytes(QStringLiteral("number")); } },
        { "node from a string",
            [](PLArchiveReader& r) { r.decodeObjectOfClass<PLTestNode>(QStringLiteral("string")); } },
        { "nodes from strings",
            [](PLArchiveReader& r) { r.decodeArrayOfObjects<PLTestNode>(QStringLiteral("array")); } },
    };
    PLArchiveWriter writer;
    writer.encodeObject(QStringLiteral("text"), QStringLiteral("string"));
    // Stored as a number directly under its key, while strings and arrays are stored as references
    // to objects. Both kinds of mismatch are therefore covered by the cases.
    writer.encodeInt64(5, QStringLiteral("number"));
    writer.encodeBytes("xy", QStringLiteral("bytes"));
    writer.encodeObject(QVariantList { QStringLiteral("a") }, QStringLiteral("array"));
    const QByteArray data = writer.finishEncoding();
    for (const auto& [name, decode] : cases) {
        // A new reader for each case: with a shared one, the first failure would leave it invalid
        // and every later case would pass without being tested.
        PLArchiveReader reader(data);
        decode(reader);
        EXPECT_FALSE(reader.isValid()) << name;
    }
}

TEST_F(KeyedArchiveTest, StandardValuesRoundTrip)
{
    const QDateTime date = QDateTime::fromString(QStringLiteral("2024-02-29T13:45:30.250Z"), Qt::ISODateWithMs);
    // Archived dates count from the start of 2001, so this one is stored as a negative offset: 366
    // days and one second, -31622401 seconds.
    const QDateTime beforeReference = QDateTime::fromString(QStringLiteral("1999-12-31T23:59:59Z"), Qt::ISODate);
    const QVariantList values = {
        QStringLiteral("plain"),
        QString(),
        QStringLiteral("$null"), // must not read back as nil
        QStringLiteral("Stra\u00dfe \u4e2d \U0001F600"),
        QVariant(true),
        QVariant(qint64(-5000000000LL)),
        QVariant(3.25),
        QByteArray("\x00\xff", 2),
        date,
        beforeReference,
        QVariantList { QStringLiteral("x"), qint64(1), QVariantList { false } },
        QVariantMap { { QStringLiteral("k"), QStringLiteral("v") }, { QStringLiteral("n"), qint64(2) } },
        QVariant::fromValue(PLArchivedSet { { QStringLiteral("a"), qint64(1) }, true }),
        PLNull::variant(),
        QVariant::fromValue(PLIndexSet()),
        QVariant::fromValue(PLIndexSet { 4 }),
        QVariant::fromValue(PLIndexSet { 1, 2, 3, 10, 500, 501, 100000 }),
        QVariant::fromValue(PLArchivedColor::rgb(0.1, 0.2, 0.3, 0.5)),
        QVariant::fromValue(PLArchivedColor::white(0.25)),
        QVariant::fromValue(PLArchivedColor::catalog(
            QStringLiteral("System"), QStringLiteral("textColor"), PLArchivedColor::white(0.0))),
        QVariant::fromValue(PLArchivedFont { QStringLiteral("Helvetica"), 12.5, 16 }),
    };
    for (const QVariant& value : values) {
        const QVariant back = roundTrip(value);
        // The types are compared separately because variants holding different number types can
        // compare equal: a truth value read back as the integer 1 would pass the comparison of
        // values alone.
        EXPECT_EQ(back.metaType(), value.metaType()) << value.typeName();
        EXPECT_EQ(back, value) << value.typeName() << " " << value.toString().toStdString();
    }
}

TEST_F(KeyedArchiveTest, ColourComponentsSurviveTheTextForm)
{
    // Components are stored as text; 17 digits keep every double exactly.
    const PLArchivedColor colour = PLArchivedColor::rgb(1.0 / 3.0, 0.1, 2.0 / 7.0);
    const auto back = roundTrip(QVariant::fromValue(colour)).value<PLArchivedColor>();
    ASSERT_EQ(back.components().size(), 4); // stored without alpha (opaque), read back with it
    EXPECT_EQ(back.components()[3], 1.0);
    // One third has no finite decimal or binary form, so exact equality holds only if the text
    // carries enough digits to find the same double again.
    EXPECT_EQ(back.components()[0], 1.0 / 3.0);
    EXPECT_EQ(back.components()[2], 2.0 / 7.0);
    EXPECT_EQ(back.toColor().alphaF(), 1.0f);

    // QColor and QFont are written as colour and font records.
    const auto fromQColor = roundTrip(QColor(255, 0, 0)).value<PLArchivedColor>();
    EXPECT_EQ(fromQColor.toColor(), QColor(255, 0, 0));
}

TEST_F(KeyedArchiveTest, ProgramObjectsKeepIdentityCyclesAndConditionalReferences)
{
    // The value needs 41 bits, so it would be damaged by any step that goes through 32 bits.
    auto root = PLTestNode::make(QStringLiteral("root"), int64_t(1) << 40);
    auto a = PLTestNode::make(QStringLiteral("a"), 1);
    auto b = PLTestNode::make(QStringLiteral("b"), 2);
    root->addChild(a);
    root->addChild(b);
    // `a` is now reachable as a child of the root, as the partner of `b` and under its own
    // top-level key, and must still be one object.
    b->partner = a;
    b->ratio = 0.5;
    a->narrow = -3;

    PLArchiveWriter writer;
    writer.encodeObject(root, QStringLiteral("Root"));
    writer.encodeObject(a, QStringLiteral("Favourite")); // the same object again
    auto stray = PLTestNode::make(QStringLiteral("stray"));
    writer.encodeConditionalObject(stray, QStringLiteral("Stray")); // never written unconditionally
    auto late = PLTestNode::make(QStringLiteral("late"));
    // When this line runs, the object has not been written, so the reference is left open. The
    // next line writes the object, and the finished archive must point both keys at it.
    writer.encodeConditionalObject(late, QStringLiteral("Late")); // written unconditionally afterwards
    writer.encodeObject(late, QStringLiteral("LateStrong"));

    PLArchiveReader reader(writer.finishEncoding());
    auto root2 = reader.decodeObjectOfClass<PLTestNode>(QStringLiteral("Root"));
    auto favourite = reader.decodeObjectOfClass<PLTestNode>(QStringLiteral("Favourite"));
    // Asserted before the root is used, since a failed decode answers null.
    ASSERT_TRUE(reader.isValid()) << reader.error().localizedFailureReason().toStdString();
    ASSERT_TRUE(root2);
    EXPECT_EQ(root2->value, int64_t(1) << 40);
    ASSERT_EQ(root2->children.size(), 2);
    auto a2 = root2->children[0];
    auto b2 = root2->children[1];
    EXPECT_EQ(a2->name, QStringLiteral("a"));
    EXPECT_EQ(a2->narrow, -3);
    EXPECT_EQ(b2->ratio, 0.5);
    // Cycle through the conditional parent: children point at the very object being decoded.
    EXPECT_EQ(a2->parent, root2.get());
    EXPECT_EQ(b2->parent, root2.get());
    // The root was given no parent, so its own conditional reference must read as nil.
    EXPECT_EQ(root2->parent, nullptr);
    // One object per identity.
    EXPECT_EQ(favourite, a2);
    EXPECT_EQ(b2->partner, a2);

    // A conditional reference that was never settled still leaves its key in the archive, with nil
    // as the value.
    EXPECT_TRUE(reader.containsValueForKey(QStringLiteral("Stray")));
    EXPECT_FALSE(reader.decodeObject(QStringLiteral("Stray")).isValid());
    auto late2 = reader.decodeObjectOfClass<PLTestNode>(QStringLiteral("Late"));
    ASSERT_TRUE(late2);
    // Equal pointers show that the reference settled late leads to the same object as the
    // unconditional one, not to a second copy.
    EXPECT_EQ(late2, reader.decodeObjectOfClass<PLTestNode>(QStringLiteral("LateStrong")));
    EXPECT_TRUE(reader.isValid());
}

// Objects met again while the writer's table of identities grows (in steps, across several doublings) are
// written once: each node's partner, parent and second mention read back as the very node of the list.
TEST_F(KeyedArchiveTest, ObjectsMetAgainWhileTheIdentitiesGrowKeepTheirIdentity)
{
    // The sizes lie far apart so that the table is met at several stages of its growth; the trace
    // names the size that failed.
    for (const int count : { 600, 5000, 40000 }) {
        SCOPED_TRACE(count);
        QList<std::shared_ptr<PLTestNode>> nodes;
        for (int i = 0; i < count; ++i)
            nodes.append(PLTestNode::make(QStringLiteral("n%1").arg(i), i));
        // Each node refers to two written before it, held strongly and as its conditional parent: both are
        // looked up, maybe while they are still in the smaller table.
        for (int i = 1; i < count; ++i) {
            // The remainder keeps the index below `i`: 8 % 1 is 0 for node 1, and 36 % 5 is 1 for
            // node 5. As 7 * i leaves no remainder, each node from 2 on has node 1 as its partner.
            // The loop starts at 1 because a remainder by 0 is undefined.
            nodes[i]->partner = nodes[(i * 7 + 1) % i];
            // Halving also gives an earlier node, but a different one for each pair: nodes 10 and
            // 11 both get node 5. The pointer does not own it; `nodes` keeps it alive.
            nodes[i]->parent = nodes[i / 2].get();
        }
        PLArchiveWriter writer;
        writer.encodeObjects(nodes, QStringLiteral("Nodes"));
        // Every node here has already been written, so this list holds references alone. The
        // reversed order makes the lookups run from the newest identity to the oldest.
        writer.encodeObjects(QList<std::shared_ptr<PLTestNode>>(nodes.rbegin(), nodes.rend()), QStringLiteral("Again"));
        PLArchiveReader reader(writer.finishEncoding());
        const auto read = reader.decodeArrayOfObjects<PLTestNode>(QStringLiteral("Nodes"));
        const auto again = reader.decodeArrayOfObjects<PLTestNode>(QStringLiteral("Again"));
        ASSERT_TRUE(reader.isValid()) << reader.error().localizedFailureReason().toStdString();
        ASSERT_EQ(read.size(), count);
        ASSERT_EQ(again.size(), count);
        for (int i = 1; i < count; ++i) {
            ASSERT_EQ(read[i]->value, i);
            ASSERT_EQ(read[i]->partner, read[(i * 7 + 1) % i]) << "node " << i;
            ASSERT_EQ(read[i]->parent, read[i / 2].get()) << "node " << i;
            // Undoes the reversal: with 600 nodes, node 1 stands at index 598 of the second list.
            ASSERT_EQ(again[count - 1 - i], read[i]) << "node " << i;
        }
    }
}

TEST_F(KeyedArchiveTest, ObjectsReferencedOnceAreLetGoWhileSharedOnesKeepTheirIdentity)
{
    auto root = PLTestNode::make(QStringLiteral("root"));
    auto x = PLTestNode::make(QStringLiteral("x"));
    auto y = PLTestNode::make(QStringLiteral("y"));
    auto z = PLTestNode::make(QStringLiteral("z"));
    root->addChild(x);
    root->addChild(y);
    root->addChild(z);
    // Gives `z` a second reference besides its place among the children, which is what makes the
    // reader hold on to it later.
    y->partner = z; // referenced twice
    PLArchiveWriter writer;
    writer.encodeObject(root, QStringLiteral("Root"));
    const QByteArray data = writer.finishEncoding();
    // The source nodes are let go before decoding so that `liveCount` counts decoded nodes alone.
    // The zero below also shows that the finished writer, still in scope, holds none of them.
    root.reset();
    x.reset();
    y.reset();
    z.reset();
    ASSERT_EQ(PLTestNode::liveCount, 0);

    PLArchiveReader reader(data);
    auto root2 = reader.decodeObjectOfClass<PLTestNode>(QStringLiteral("Root"));
    ASSERT_TRUE(reader.isValid()) << reader.error().localizedFailureReason().toStdString();
    ASSERT_EQ(root2->children.size(), 3);
    EXPECT_EQ(root2->children[1]->partner, root2->children[2]);
    // The root and its three children.
    EXPECT_EQ(PLTestNode::liveCount, 4);
    // While the reader lives it keeps only what may be reached again: the top-level object and the one
    // referenced twice. The others die with their last holder.
    root2->children.clear();
    // Clearing the list frees `x` and `y`, each referenced once. The root is still held by
    // `root2`, and `z` survives through the reader, although `y`, its last user in the graph, is
    // gone.
    EXPECT_EQ(PLTestNode::liveCount, 2);
    // The same key read again still answers the same object.
    EXPECT_EQ(reader.decodeObjectOfClass<PLTestNode>(QStringLiteral("Root")), root2);
    EXPECT_TRUE(reader.isValid());
}

TEST_F(KeyedArchiveTest, DeclinedObjectsReadAsNilAndLeaveCollections)
{
    auto kept = std::make_shared<PLTestOptional>();
    auto declined = std::make_shared<PLTestOptional>();
    // An object with this flag off turns itself down when it is read, although it is written like
    // the other.
    declined->keep = false;
    PLArchiveWriter writer;
    writer.encodeObject(declined, QStringLiteral("One"));
    writer.encodeObjects(QList<std::shared_ptr<PLTestOptional>> { kept, declined, kept }, QStringLiteral("List"));
    PLArchiveReader reader(writer.finishEncoding());
    // Being declined gives nil for a single object and is no error: the reader must go on to read
    // the list.
    EXPECT_FALSE(reader.decodeObject(QStringLiteral("One")).isValid());
    const auto list = reader.decodeArrayOfObjects<PLTestOptional>(QStringLiteral("List"));
    EXPECT_TRUE(reader.isValid());
    // The declined entry leaves no nil gap, so three entries become two. Both are the same object,
    // since `kept` was written once and referenced twice.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], list[1]);
}

TEST_F(KeyedArchiveTest, AllowedClassesRestrictWhatIsBuilt)
{
    const QStringList propertyClasses = { QStringLiteral("NSMutableDictionary"), QStringLiteral("NSMutableArray"),
        QStringLiteral("NSMutableData"), QStringLiteral("NSDictionary"), QStringLiteral("NSData"),
        QStringLiteral("NSArray"), QStringLiteral("NSDate"), QStringLiteral("NSString"), QStringLiteral("NSNumber") };
    // One value of each permitted kind: text, a number, a list, a date and data, all inside a
    // dictionary.
    const QVariantMap properties = { { QStringLiteral("title"), QStringLiteral("T") },
        { QStringLiteral("count"), qint64(3) }, { QStringLiteral("names"), QStringList { QStringLiteral("a") } },
        { QStringLiteral("start"), QDateTime::fromSecsSinceEpoch(0, Qt::UTC) },
        { QStringLiteral("preview"), QByteArray("png") } };
    PLError error;
    const QVariant ok
        = PLArchiveReader::unarchivedObject(PLArchiveWriter::archivedData(properties), &error, &propertyClasses);
    EXPECT_TRUE(error.isNull());
    EXPECT_EQ(ok.toMap().value(QStringLiteral("count")), QVariant(qint64(3)));

    // Each forbidden value sits inside a permitted dictionary, so the restriction must reach
    // nested values and not stop at the root. Even the null object needs its class on the list.
    const QList<QVariant> refused = {
        QVariantMap { { QStringLiteral("c"), QVariant::fromValue(PLArchivedColor::white(1)) } },
        QVariantMap { { QStringLiteral("n"), codingVariant(PLTestNode::make(QStringLiteral("n"))) } },
        QVariantMap { { QStringLiteral("null"), PLNull::variant() } },
    };
    for (const QVariant& value : refused) {
        // Declared inside the loop so that an error left by one value cannot stand in for the
        // next.
        PLError refusal;
        EXPECT_FALSE(PLArchiveReader::unarchivedObject(PLArchiveWriter::archivedData(value), &refusal, &propertyClasses)
                         .isValid());
        EXPECT_FALSE(refusal.isNull());
    }
    // Plain values count as their classes: a bare number is refused when only strings are allowed.
    const QStringList stringsOnly = { QStringLiteral("NSString") };
    // The caller may leave out the error; the refusal then shows only as an invalid result.
    EXPECT_FALSE(
        PLArchiveReader::unarchivedObject(PLArchiveWriter::archivedData(qint64(1)), nullptr, &stringsOnly).isValid());
    EXPECT_EQ(
        PLArchiveReader::unarchivedObject(PLArchiveWriter::archivedData(QStringLiteral("s")), nullptr, &stringsOnly),
        QVariant(QStringLiteral("s")));
}

TEST_F(KeyedArchiveTest, UnknownClassesAreKeptAndWrittenBackUnchanged)
{
    // A record of a class that only exists while writing; then the reader no longer knows it.
    class Future : public PLCoding
    {
    public:
        std::shared_ptr<PLTestNode> target;
        QString archiveClassName() const override { return QStringLiteral("PLFutureThing"); }
        // Names a class between this one and the base, so the test can see that the whole chain is
        // kept and not just the two ends.
        QStringList archiveClassHierarchy() const override
        {
            return { QStringLiteral("PLFutureThing"), QStringLiteral("PLThing"), QStringLiteral("NSObject") };
        }
        void encodeWithCoder(PLArchiveWriter& coder) const override
        {
            coder.encodeInt64(7, QStringLiteral("Size"));
            coder.encodeDouble(1.5, QStringLiteral("Scale"));
            coder.encodeObject(QStringLiteral("kept"), QStringLiteral("Title"));
            // A reference from a record of unknown class to a node of a known one: the reader has
            // to build a real `PLTestNode` inside the generic record.
            coder.encodeObject(target, QStringLiteral("Target"));
            coder.encodeObject(QVariantList { QStringLiteral("x"), qint64(2) }, QStringLiteral("List"));
        }
        // Required by the base class, but not reached here: the class is not registered, so the
        // reader never creates one.
        bool initWithCoder(PLArchiveReader&) override { return false; }
    };
    auto node = PLTestNode::make(QStringLiteral("target"), 9);
    auto future = std::make_shared<Future>();
    future->target = node;

    PLArchiveWriter writer;
    writer.encodeObject(future, QStringLiteral("Future"));
    // The node was already written as the target above, so this adds another reference to it and
    // lets the test compare identities after reading.
    writer.encodeObject(node, QStringLiteral("Node"));
    const QByteArray first = writer.finishEncoding();

    PLArchiveReader reader(first);
    auto opaque = reader.decodeObjectOfClass<PLArchivedObject>(QStringLiteral("Future"));
    auto node2 = reader.decodeObjectOfClass<PLTestNode>(QStringLiteral("Node"));
    ASSERT_TRUE(reader.isValid());
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->archiveClassName(), QStringLiteral("PLFutureThing"));
    EXPECT_EQ(opaque->archiveClassHierarchy().value(1), QStringLiteral("PLThing"));
    ASSERT_NE(opaque->field(QStringLiteral("Target")), nullptr);
    // The generic record and the top-level key must share one node, so unknown classes take part
    // in the object graph like known ones.
    EXPECT_EQ(codingObject<PLTestNode>(opaque->field(QStringLiteral("Target"))->value), node2);

    // Written back, and read by a reader that knows the class again: every key is there.
    PLArchiveWriter again;
    again.encodeObject(opaque, QStringLiteral("Future"));
    again.encodeObject(node2, QStringLiteral("Node"));
    PLArchiveReader second(again.finishEncoding());
    // The second read also answers a generic record, since nothing has registered the class in
    // between. What is compared is therefore the record after two trips through an archive.
    auto opaque2 = second.decodeObjectOfClass<PLArchivedObject>(QStringLiteral("Future"));
    ASSERT_TRUE(opaque2);
    PLArchivedObject* o = opaque2.get();
    // Size, Scale, Title, Target and List: the five keys written by `encodeWithCoder`.
    EXPECT_EQ(o->keys().size(), 5);
    EXPECT_EQ(o->field(QStringLiteral("Size"))->value, QVariant(qint64(7)));
    EXPECT_EQ(o->field(QStringLiteral("Scale"))->value, QVariant(1.5));
    EXPECT_EQ(o->field(QStringLiteral("Title"))->value, QVariant(QStringLiteral("kept")));
    EXPECT_EQ(o->field(QStringLiteral("List"))->value, QVariant(QVariantList { QStringLiteral("x"), qint64(2) }));
    // The target was written as part of the record and again under its own key, and the copy must
    // keep the two joined.
    EXPECT_EQ(codingObject<PLTestNode>(o->field(QStringLiteral("Target"))->value),
        second.decodeObjectOfClass<PLTestNode>(QStringLiteral("Node")));
    EXPECT_TRUE(second.isValid());
}

TEST_F(KeyedArchiveTest, TopLevelKeysAndOneObjectForm)
{
    PLArchiveWriter writer;
    writer.encodeObject(QStringLiteral("6.0"), QStringLiteral("FileVersion"));
    writer.encodeInt64(60, QStringLiteral("PLProjectSaveVersion"));
    writer.encodeBool(true, QStringLiteral("ScheduleFromStart"));
    const QByteArray data = writer.finishEncoding();
    EXPECT_EQ(writer.finishEncoding(), data); // finishing twice answers the same archive

    Plist plist(data);
    // Plain numbers lie directly in the top dictionary, while a string is stored there as a
    // reference into the object list.
    EXPECT_EQ(plist_get_node_type(plist_dict_get_item(plist.top(), "PLProjectSaveVersion")), PLIST_UINT);
    EXPECT_EQ(plist_get_node_type(plist_dict_get_item(plist.top(), "FileVersion")), PLIST_UID);

    PLArchiveReader reader(data);
    EXPECT_EQ(reader.decodeString(QStringLiteral("FileVersion")), QStringLiteral("6.0"));
    EXPECT_EQ(reader.decodeInt32(QStringLiteral("PLProjectSaveVersion")), 60);
    // `unarchivedObject` looks for its value under this key. An archive made of named keys has
    // none, so the call below reports a value not found and not a corrupt archive.
    EXPECT_FALSE(reader.containsValueForKey(QStringLiteral("root")));
    PLError error;
    EXPECT_FALSE(PLArchiveReader::unarchivedObject(data, &error).isValid());
    EXPECT_EQ(error.code(), PLCoderValueNotFoundError);
}

// Empty arrays and dictionaries are one record each, as the system's empty singletons are; sets (which
// may be mutable) and filled collections keep records of their own, and everything reads back as written.
TEST_F(KeyedArchiveTest, EmptyArraysAndDictionariesAreWrittenOnce)
{
    PLArchiveWriter writer;
    writer.encodeObject(QVariantList(), QStringLiteral("A"));
    writer.encodeObject(QVariantList(), QStringLiteral("B"));
    writer.encodeObject(QVariantMap(), QStringLiteral("C"));
    writer.encodeObject(QVariantMap(), QStringLiteral("D"));
    writer.encodeObject(QVariantList { 1 }, QStringLiteral("E"));
    writer.encodeObject(QVariantList { 1 }, QStringLiteral("F"));
    writer.encodeObject(QVariant::fromValue(PLArchivedSet { {}, true }), QStringLiteral("G"));
    writer.encodeObject(QVariant::fromValue(PLArchivedSet { {}, true }), QStringLiteral("H"));
    // The empty collections must also be found and shared when they are met inside another
    // collection, not just under top-level keys.
    writer.encodeObject(QVariantList { QVariantList(), QVariantMap() }, QStringLiteral("I"));
    const QByteArray data = writer.finishEncoding();

    Plist plist(data);
    // A UID is an index into the object list, so two keys with equal UIDs refer to one stored
    // record.
    const auto uidOf = [&](const char* key) {
        uint64_t uid = 0;
        plist_get_uid_val(plist_dict_get_item(plist.top(), key), &uid);
        return uid;
    };
    EXPECT_EQ(uidOf("A"), uidOf("B"));
    EXPECT_EQ(uidOf("C"), uidOf("D"));
    // An empty array and an empty dictionary differ in class, so each kind needs its own shared
    // record.
    EXPECT_NE(uidOf("A"), uidOf("C"));
    EXPECT_NE(uidOf("E"), uidOf("F"));
    EXPECT_NE(uidOf("G"), uidOf("H"));

    PLArchiveReader reader(data);
    EXPECT_EQ(reader.decodeObject(QStringLiteral("A")), QVariant(QVariantList()));
    EXPECT_EQ(reader.decodeObject(QStringLiteral("B")), QVariant(QVariantList()));
    EXPECT_EQ(reader.decodeObject(QStringLiteral("D")), QVariant(QVariantMap()));
    // The literal is an `int`, while the reader answers 64-bit integers; variants compare numbers
    // by value, so the two lists are equal.
    EXPECT_EQ(reader.decodeObject(QStringLiteral("F")), QVariant(QVariantList { 1 }));
    EXPECT_EQ(reader.decodeObject(QStringLiteral("I")), QVariant(QVariantList { QVariantList(), QVariantMap() }));
    EXPECT_TRUE(reader.isValid());
}

// Writers take the memory of earlier writers of the thread: archives written after a large one, and two
// writers at work at once, must come out as a writer with new memory writes them.
TEST_F(KeyedArchiveTest, WritersReusingMemoryWriteTheSameArchives)
{
    auto root = PLTestNode::make(QStringLiteral("root"));
    for (int i = 0; i < 20000; ++i) {
        auto child = PLTestNode::make(QStringLiteral("Node %1").arg(i), i);
        // Quarters are exact in binary, so the ratios add many floating-point values without
        // rounding.
        child->ratio = i * 0.25;
        root->addChild(child);
    }
    const auto small = PLTestNode::make(QStringLiteral("small"), 7);
    const QByteArray large = PLArchiveWriter::archivedData(codingVariant(root));
    // Written just after the large archive, so leftovers in reused memory would show up in it. The
    // last line of the test writes it again, after two writers have run side by side.
    const QByteArray smallFirst = PLArchiveWriter::archivedData(codingVariant(small));
    EXPECT_EQ(PLArchiveWriter::archivedData(codingVariant(root)), large);

    PLArchiveWriter first;
    PLArchiveWriter second;
    // Both writers are filled before either is finished, so each must hold memory of its own even
    // though both may draw on what earlier writers returned.
    first.encodeRootObject(codingVariant(root));
    second.encodeRootObject(codingVariant(small));
    second.encodeObject(codingVariant(root), QStringLiteral("Again"));
    EXPECT_EQ(first.finishEncoding(), large);
    // This archive holds an extra key, so there are no earlier bytes to compare it with; it is
    // checked by reading it back.
    PLArchiveReader reader(second.finishEncoding());
    const auto again = reader.decodeObjectOfClass<PLTestNode>(QStringLiteral("Again"));
    ASSERT_TRUE(reader.isValid());
    ASSERT_TRUE(again);
    ASSERT_EQ(again->children.size(), 20000);
    EXPECT_EQ(again->children.last()->name, QStringLiteral("Node 19999"));
    EXPECT_EQ(again->children.last()->parent, again.get());
    // `encodeRootObject` stores its object under the key `root`, so the small node with value 7 is
    // found there beside the large graph.
    EXPECT_EQ(reader.decodeObjectOfClass<PLTestNode>(QStringLiteral("root"))->value, 7);
    EXPECT_EQ(PLArchiveWriter::archivedData(codingVariant(small)), smallFirst);
}

// The memory writers give back is shared by every thread: writers at work at once on several threads, each
// taking and giving back blocks and tables while the others do, must write what one writer alone writes.
TEST_F(KeyedArchiveTest, WritersOnSeveralThreadsAtOnceWriteTheSameArchives)
{
    auto root = PLTestNode::make(QStringLiteral("root"));
    for (int i = 0; i < 20000; ++i)
        root->addChild(PLTestNode::make(QStringLiteral("Node %1").arg(i), i));
    const QByteArray expected = PLArchiveWriter::archivedData(codingVariant(root));
    constexpr int threads = 4;
    // Sized in advance so that no thread makes the vector move. Each result has a slot of its own:
    // thread 2 in round 1 writes slot 7, so no lock is needed.
    std::vector<QByteArray> written(threads * 3);
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        // The thread number is captured by value because the loop goes on changing `t` while the
        // thread runs. The rest is captured by reference and must outlive the threads, which the
        // joins below ensure.
        writers.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                written[size_t(t * 3 + round)] = PLArchiveWriter::archivedData(codingVariant(root));
        });
    }
    // Joining comes before the comparison, so all results are complete and visible to this thread.
    // A `std::thread` destroyed while still joinable would end the program.
    for (std::thread& writer : writers)
        writer.join();
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(written[i], expected);
    }
    // Memory given back by threads that have ended serves this one.
    EXPECT_EQ(PLArchiveWriter::archivedData(codingVariant(root)), expected);
}

// Large archives lie in many blocks of the writer, with objects larger than a block between them: strings
// written blocks earlier are still found and shared, and every value reads back, in new memory and in the
// memory of the writer before.
TEST_F(KeyedArchiveTest, ArchivesOverManyBlocksShareStringsAndReadBack)
{
    QVariantList names;
    for (int i = 0; i < 150000; ++i)
        names.append(QStringLiteral("Name %1").arg(i));
    // Three mebibytes, 3145728 bytes. The memory starts uninitialized, so the loop below has to
    // set each byte before the data is compared.
    QByteArray bulk(3 << 20, Qt::Uninitialized);
    // The first term alone would repeat every 256 bytes; the second shifts the pattern by one
    // every 4099 bytes, so a block copied to the wrong place is likely to be noticed.
    for (qsizetype i = 0; i < bulk.size(); ++i)
        bulk[i] = char(i * 7 + i / 4099);
    // `again` adds the same names after the bulk data, so the strings of the first list have to be
    // found across the large object lying between.
    const auto write = [&](bool again) {
        PLArchiveWriter writer;
        writer.encodeObject(names, QStringLiteral("A"));
        writer.encodeObject(bulk, QStringLiteral("D"));
        if (again)
            writer.encodeObject(names, QStringLiteral("B"));
        return writer.finishEncoding();
    };
    const QByteArray once = write(false);
    // The margin below is 8 bytes a name, 1200000 in all. The names hold about 1.5 million
    // characters, so writing them a second time would exceed it, while references alone fit.
    const QByteArray twice = write(true);
    // The second list refers to the strings of the first: a reference each, no text again.
    EXPECT_LT(twice.size(), once.size() + 150000 * 8);
    // Writes the same content in memory the earlier writers have used; the bytes must not depend
    // on it.
    EXPECT_EQ(write(true), twice);

    PLArchiveReader reader(twice);
    EXPECT_EQ(reader.decodeArray(QStringLiteral("A")), names);
    EXPECT_EQ(reader.decodeArray(QStringLiteral("B")), names);
    EXPECT_EQ(reader.decodeObject(QStringLiteral("D")).toByteArray(), bulk);
    EXPECT_TRUE(reader.isValid());
}

TEST(IndexSetTest, RangesMergeSplitAndAnswer)
{
    PLIndexSet set;
    // The second argument is a length, not an end: three indexes from 5 on.
    set.addRange(5, 3); // 5 6 7
    set.add(9);
    set.add(8); // joins both ranges
    set.add(1);
    // Each range is a first index and a length, so { 5, 5 } stands for 5 to 9. Ranges that touch
    // are merged, and the list stays sorted although 1 was added last.
    EXPECT_EQ(set.ranges(), (QList<PLIndexSet::Range> { { 1, 1 }, { 5, 5 } }));
    EXPECT_EQ(set.count(), 6u);
    EXPECT_EQ(set.firstIndex(), 1u);
    EXPECT_EQ(set.lastIndex(), 9u);
    // Taking an index out of the middle splits 5 to 9 into 5 to 6 and 8 to 9.
    set.remove(7);
    EXPECT_EQ(set.indexes(), (QList<uint64_t> { 1, 5, 6, 8, 9 }));
    EXPECT_TRUE(set.contains(8));
    EXPECT_FALSE(set.contains(7));
    EXPECT_FALSE(set.contains(0));
    // Covers 0 to 19, which swallows the existing ranges and fills the gaps between them, leaving
    // a single range.
    set.addRange(0, 20);
    EXPECT_EQ(set.ranges().size(), 1);
    // Reaches far beyond the last index, 19; removing indexes that are not in the set is allowed.
    set.removeRange(0, 100);
    EXPECT_TRUE(set.isEmpty());
    // An empty set has no first index, and the largest 64-bit value stands for that answer.
    EXPECT_EQ(set.firstIndex(), std::numeric_limits<uint64_t>::max());
}

namespace {

// A record of many keys, some written only by some objects, read back in the reverse order.
class PLTestWide : public PLCoding
{
public:
    static constexpr int keyCount = 24;
    // Already holds `keyCount` zeros, because decoding assigns by position and does not append.
    QList<int64_t> values = QList<int64_t>(keyCount, 0);
    bool withExtra = false;
    QStringList missingRead; // keys read back that were not found

    // The keys share a long beginning and differ in their last digits, so a lookup has to compare
    // them to the end.
    static QString key(int i) { return QStringLiteral("PLTestWideValueNumber%1").arg(i); }
    QString archiveClassName() const override { return QStringLiteral("PLTestWide"); }
    void encodeWithCoder(PLArchiveWriter& coder) const override
    {
        for (int i = 0; i < keyCount; ++i)
            coder.encodeInt64(values[i], key(i));
        // The optional key is written last but asked for first when reading, so the very first
        // lookup is already out of order.
        if (withExtra)
            coder.encodeBool(true, QStringLiteral("PLTestWideExtra"));
    }
    bool initWithCoder(PLArchiveReader& coder) override
    {
        withExtra = coder.decodeBool(QStringLiteral("PLTestWideExtra"));
        // Takes the odd keys downwards, 23, 21 and so on to 1; the next loop takes the even ones
        // upwards, 0 to 22. Together they read each of the 24 keys once, in an order unlike the
        // written one.
        for (int i = keyCount - 1; i >= 0; i -= 2)
            values[i] = coder.decodeInt64(key(i));
        for (int i = 0; i < keyCount; i += 2)
            values[i] = coder.decodeInt64(key(i));
        // Neither key is ever written: one is a name of its own, the other follows the numbered
        // pattern just past the last index, 23. A key is noted when it is both reported absent and
        // read as 0.
        for (const QString& name : { QStringLiteral("PLTestWideMissing"), key(keyCount) }) {
            if (!coder.containsValueForKey(name) && coder.decodeInt64(name) == 0)
                missingRead.append(name);
        }
        return true;
    }
};

} // namespace

// Records of many keys read out of their written order find each key, and that a key is missing, whether or not
// the records before them had the same keys.
TEST_F(KeyedArchiveTest, RecordsOfManyKeysReadInAnyOrder)
{
    // The class is declared in this file, so the shared registration cannot know it. It has to be
    // registered before the reader meets its records.
    PLArchiveClassRegistry::registerClass<PLTestWide>(QStringLiteral("PLTestWide"));
    QList<std::shared_ptr<PLTestWide>> written;
    for (int n = 0; n < 4; ++n) {
        auto wide = std::make_shared<PLTestWide>();
        // Steps of 100 exceed the 24 keys, so no value occurs twice: record 2 holds 205 under key
        // 5. A value taken from the wrong key or record is therefore noticed.
        for (int i = 0; i < PLTestWide::keyCount; ++i)
            wide->values[i] = n * 100 + i;
        // The third record alone has the extra key, so the set of keys changes on entering it and
        // changes back for the fourth.
        wide->withExtra = n == 2;
        written.append(wide);
    }
    PLArchiveWriter writer;
    writer.encodeObjects(written, QStringLiteral("Wide"));
    PLArchiveReader reader(writer.finishEncoding());
    const auto read = reader.decodeArrayOfObjects<PLTestWide>(QStringLiteral("Wide"));
    ASSERT_TRUE(reader.isValid());
    ASSERT_EQ(read.size(), written.size());
    for (qsizetype n = 0; n < read.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(read[n]->values, written[n]->values);
        EXPECT_EQ(read[n]->withExtra, n == 2);
        // Both absent keys must be noted for each record, including those that follow a record
        // with other keys.
        EXPECT_EQ(read[n]->missingRead.size(), 2);
    }
}
