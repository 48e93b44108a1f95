#include "KeyedArchiveTestClasses.h"
#include "platform/PLArchivedObject.h"
#include "platform/PLArchivedSet.h"
#include "platform/PLBinaryPlistWriter.h"
#include "support/TestImages.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

// Archives built to hurt the reader: object graphs that loop back into objects still being read, and keys
// that hold what a C string cannot. The files under tests/data/fuzz were found by fuzzing.

namespace {

QByteArray readFile(const QString& relativePath)
{
    QFile file(testDataPath(relativePath));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relativePath.toStdString();
    return file.readAll();
}

PLBinaryPlistWriter::Ref plistValue(PLBinaryPlistWriter& plist, const QJsonValue& value)
{
    if (value.isObject() && value.toObject().size() == 1 && value.toObject().contains(QLatin1String("CF$UID")))
        return plist.uid(uint64_t(value.toObject().value(QLatin1String("CF$UID")).toInteger()));
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        std::vector<std::pair<PLBinaryPlistWriter::Ref, PLBinaryPlistWriter::Ref>> entries;
        for (auto it = object.begin(); it != object.end(); ++it)
            entries.emplace_back(plist.string(it.key()), plistValue(plist, it.value()));
        plist.beginDictionary();
        for (const auto& [key, item] : entries)
            plist.insert(key, item);
        return plist.end();
    }
    if (value.isArray()) {
        std::vector<PLBinaryPlistWriter::Ref> items;
        for (const QJsonValue& item : value.toArray())
            items.push_back(plistValue(plist, item));
        plist.beginArray();
        for (PLBinaryPlistWriter::Ref item : items)
            plist.append(item);
        return plist.end();
    }
    if (value.isString())
        return plist.string(value.toString());
    if (value.isBool())
        return plist.boolean(value.toBool());
    const double number = value.toDouble();
    return number == double(int64_t(number)) ? plist.integer(int64_t(number)) : plist.real(number);
}

// The binary property list of an archive in its readable form: JSON with {"CF$UID": n} for references.
QByteArray plistFromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    PLBinaryPlistWriter plist;
    return plist.write(plistValue(plist, document.object()));
}

// An archive whose $top holds "root" and whose $objects are `objects` (after "$null"), with the class
// records of test nodes (UID 1), arrays (2), dictionaries (3), sets (4) and an unknown class (5) first.
QByteArray archive(const char* objects)
{
    return plistFromJson(QByteArrayLiteral(R"({"$archiver": "NSKeyedArchiver", "$version": 100000,
        "$top": {"root": {"CF$UID": 6}},
        "$objects": ["$null",
            {"$classname": "PLTestNode", "$classes": ["PLTestNode", "NSObject"]},
            {"$classname": "NSArray", "$classes": ["NSArray", "NSObject"]},
            {"$classname": "NSDictionary", "$classes": ["NSDictionary", "NSObject"]},
            {"$classname": "NSSet", "$classes": ["NSSet", "NSObject"]},
            {"$classname": "PLFutureNode", "$classes": ["PLFutureNode", "NSObject"]},)")
        + objects + "]}");
}

class KeyedArchiveHostileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestArchiveClasses();
        m_liveNodes = PLTestNode::liveCount;
    }
    void TearDown() override { EXPECT_EQ(PLTestNode::liveCount, m_liveNodes) << "nodes leaked"; }

private:
    int m_liveNodes = 0;
};

} // namespace

// A reference back into an object that is still being read must not own it: objects owning each other
// would never be freed. Each case loops back to the root in another way; the root and every node must be
// freed once the caller lets go, and the loops still lead to the very same objects.
TEST_F(KeyedArchiveHostileTest, ReferencesBackIntoObjectsBeingReadDoNotOwnThem)
{
    struct Case
    {
        const char* name;
        QByteArray data;
        std::function<void(const PLCodingPtr& root)> check;
    };
    const std::array cases = {
        Case { "a node among its own children", archive(R"({"$class": {"CF$UID": 1}, "Children": {"CF$UID": 7}},
                       {"$class": {"CF$UID": 2}, "NS.objects": [{"CF$UID": 6}]})"),
            [](const PLCodingPtr& root) {
                auto node = std::dynamic_pointer_cast<PLTestNode>(root);
                ASSERT_TRUE(node && node->children.size() == 1);
                EXPECT_EQ(node->children[0].get(), node.get());
            } },
        Case { "two nodes, each the other's child", archive(R"({"$class": {"CF$UID": 1}, "Children": {"CF$UID": 7}},
                       {"$class": {"CF$UID": 2}, "NS.objects": [{"CF$UID": 8}]},
                       {"$class": {"CF$UID": 1}, "Children": {"CF$UID": 9}},
                       {"$class": {"CF$UID": 2}, "NS.objects": [{"CF$UID": 6}]})"),
            [](const PLCodingPtr& root) {
                auto node = std::dynamic_pointer_cast<PLTestNode>(root);
                ASSERT_TRUE(node && node->children.size() == 1 && node->children[0]->children.size() == 1);
                EXPECT_EQ(node->children[0]->children[0].get(), node.get());
            } },
        Case { "two nodes, each the other's partner", archive(R"({"$class": {"CF$UID": 1}, "Partner": {"CF$UID": 7}},
                       {"$class": {"CF$UID": 1}, "Partner": {"CF$UID": 6}})"),
            [](const PLCodingPtr& root) {
                auto node = std::dynamic_pointer_cast<PLTestNode>(root);
                ASSERT_TRUE(node && node->partner);
                EXPECT_EQ(node->partner->partner.get(), node.get());
            } },
        Case { "an unknown record inside its own dictionary and set",
            archive(R"({"$class": {"CF$UID": 5}, "Map": {"CF$UID": 7}, "Set": {"CF$UID": 9}},
                       {"$class": {"CF$UID": 3}, "NS.keys": [{"CF$UID": 8}], "NS.objects": [{"CF$UID": 6}]},
                       "self",
                       {"$class": {"CF$UID": 4}, "NS.objects": [{"CF$UID": 6}]})"),
            [](const PLCodingPtr& root) {
                auto record = std::dynamic_pointer_cast<PLArchivedObject>(root);
                ASSERT_TRUE(record && record->field(QStringLiteral("Map")) && record->field(QStringLiteral("Set")));
                const QVariantMap map = record->field(QStringLiteral("Map"))->value.toMap();
                EXPECT_EQ(codingObject(map.value(QStringLiteral("self"))), root);
                const auto set = record->field(QStringLiteral("Set"))->value.value<PLArchivedSet>();
                ASSERT_EQ(set.count(), 1);
                EXPECT_EQ(codingObject(set.objects.first()), root);
            } },
        Case { "an unknown record inside its own array (found by fuzzing)",
            readFile(QStringLiteral("fuzz/archive_bin/leak-cycle-through-array.plist")),
            [](const PLCodingPtr& root) {
                auto record = std::dynamic_pointer_cast<PLArchivedObject>(root);
                ASSERT_TRUE(record && record->field(QStringLiteral("items")));
                const QVariantList items = record->field(QStringLiteral("items"))->value.toList();
                ASSERT_EQ(items.size(), 1);
                EXPECT_EQ(codingObject(items.first()), root);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::weak_ptr<PLCoding> watched;
        {
            PLError error;
            const PLCodingPtr root = codingObject(PLArchiveReader::unarchivedObject(c.data, &error));
            ASSERT_TRUE(root) << error.localizedFailureReason().toStdString();
            c.check(root);
            watched = root;

            // Written back, the loop is kept: the copy reads the same way.
            const PLCodingPtr again = codingObject(
                PLArchiveReader::unarchivedObject(PLArchiveWriter::archivedData(QVariant::fromValue(root)), &error));
            ASSERT_TRUE(again) << error.localizedFailureReason().toStdString();
            c.check(again);
        }
        EXPECT_TRUE(watched.expired()) << "the root keeps itself alive";
    }
}

// The fixture's objects refer to each other both ways (children and their conditional parent, partners);
// whatever order the keys are decoded in, the same graph comes out and nothing owns itself.
TEST_F(KeyedArchiveHostileTest, ObjectGraphIsTheSameInEveryDecodingOrder)
{
    const QByteArray data = readFile(QStringLiteral("archives/object_graph.plist"));
    QStringList order = { QStringLiteral("Favourite"), QStringLiteral("Future"), QStringLiteral("Tasks") };
    std::sort(order.begin(), order.end());
    do {
        SCOPED_TRACE(order.join(QLatin1Char(' ')).toStdString());
        std::weak_ptr<PLCoding> watchedFuture;
        {
            PLArchiveReader reader(data);
            QList<std::shared_ptr<PLTestNode>> tasks;
            std::shared_ptr<PLTestNode> favourite;
            std::shared_ptr<PLArchivedObject> future;
            for (const QString& key : order) {
                if (key == QLatin1String("Tasks"))
                    tasks = reader.decodeArrayOfObjects<PLTestNode>(key);
                else if (key == QLatin1String("Favourite"))
                    favourite = reader.decodeObjectOfClass<PLTestNode>(key);
                else
                    future = reader.decodeObjectOfClass<PLArchivedObject>(key);
            }
            ASSERT_TRUE(reader.isValid()) << reader.error().localizedFailureReason().toStdString();
            ASSERT_EQ(tasks.size(), 3);
            ASSERT_TRUE(future);
            const auto& root = tasks[0];
            EXPECT_EQ(root->children, (QList<std::shared_ptr<PLTestNode>> { tasks[1], tasks[2] }));
            EXPECT_EQ(tasks[1]->parent, root.get());
            EXPECT_EQ(tasks[2]->parent, root.get());
            EXPECT_EQ(tasks[2]->partner, tasks[1]);
            EXPECT_EQ(favourite, tasks[2]);
            EXPECT_EQ(codingObject<PLTestNode>(future->field(QStringLiteral("Target"))->value), tasks[2]);
            watchedFuture = future;
        }
        EXPECT_TRUE(watchedFuture.expired());
    } while (std::next_permutation(order.begin(), order.end()));
}

// A key may hold U+0000 (stored as UTF-16): it is an ordinary key, read, listed and written back as it is.
TEST_F(KeyedArchiveHostileTest, KeysHoldingNulAreOrdinaryKeys)
{
    PLError error;
    const auto record = codingObject<PLArchivedObject>(
        PLArchiveReader::unarchivedObject(readFile(QStringLiteral("fuzz/archive_bin/abort-nul-in-key.plist")), &error));
    ASSERT_TRUE(record) << error.localizedFailureReason().toStdString();
    const QString key = QStringLiteral("\u00e9") + QChar(0) + QStringLiteral("b");
    EXPECT_EQ(record->keys(), QStringList { key });
    ASSERT_TRUE(record->field(key));
    EXPECT_EQ(record->field(key)->value, QVariant(qint64(1)));

    const auto again = codingObject<PLArchivedObject>(
        PLArchiveReader::unarchivedObject(PLArchiveWriter::archivedData(QVariant::fromValue(PLCodingPtr(record)))));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->keys(), QStringList { key });
    EXPECT_EQ(again->field(key)->value, QVariant(qint64(1)));

    // The fuzzer's smallest form: a top-level key "\0" + U+0633 whose value is not a reference.
    PLArchiveReader reader(plistFromJson(readFile(QStringLiteral("fuzz/archive_json/fuzzer-abort-nul-key.min.json"))));
    const QString topKey = QChar(0) + QStringLiteral("\u0633");
    EXPECT_EQ(reader.allKeys(), QStringList { topKey });
    EXPECT_TRUE(reader.containsValueForKey(topKey));
    EXPECT_FALSE(reader.decodeObject(topKey).isValid());
    EXPECT_FALSE(reader.isValid());
}

// Strings are shared by their text, never by where their characters lie: a buffer that holds another text by the
// next call (a key put together on the stack) is another string, and equal texts anywhere are one string.
TEST(BinaryPlistStrings, AreSharedByTheirTextNotByTheirAddress)
{
    PLBinaryPlistWriter plist;
    char16_t buffer[8] = {};
    const auto inBuffer = [&buffer](const char* text) {
        const qsizetype length = qsizetype(std::strlen(text));
        std::copy(text, text + length, buffer);
        return QString::fromRawData(reinterpret_cast<const QChar*>(buffer), length);
    };
    struct Case
    {
        const char* text;
        bool sameAsFirst;
    };
    const Case cases[]
        = { { "alpha", true }, { "bravo", false }, { "alpha", true }, { "alphb", false }, { "alph", false } };
    const PLBinaryPlistWriter::Ref first = plist.string(inBuffer("alpha"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PLBinaryPlistWriter::Ref ref = plist.string(inBuffer(c.text));
        EXPECT_EQ(ref == first, c.sameAsFirst);
        EXPECT_EQ(plist.string(QString::fromLatin1(c.text)), ref) << "an equal text elsewhere";
    }
    EXPECT_EQ(plist.string(QStringLiteral("alpha")), first);
}
