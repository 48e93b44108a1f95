/*
 * Reads keyed archives produced outside this code and checks that the values, object graph and
 * class restrictions come out as stored. It also writes one archive for a later outside check.
 * Fixture bytes go either to `unarchivedObject`, which answers the archive's single root value, or
 * to a `PLArchiveReader` whose top-level keys are decoded one by one. The test classes are
 * registered before each test, because the graph tests expect records to become `PLTestNode`
 * objects. The last test runs the other way: it fills a writer, finishes it and stores the bytes
 * in the test output folder.
 */
#include "KeyedArchiveTestClasses.h"
#include "platform/PLArchivedColor.h"
#include "platform/PLArchivedFont.h"
#include "platform/PLArchivedObject.h"
#include "platform/PLArchivedSet.h"
#include "platform/PLIndexSet.h"
#include "platform/PLNull.h"
#include "support/TestImages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Archives made by Python's plistlib in the keyed-archiver layout (tests/platform/make_archives.py), and
// an archive of ours that tests/platform/check_archive.py reads back with plistlib.

namespace {

// Answers the whole file as bytes. A file that cannot be opened is recorded as a failure without
// stopping the test, so the caller then goes on with an empty array.
QByteArray fixture(const QString& name)
{
    QFile file(testDataPath(QStringLiteral("archives/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

class KeyedArchiveFixtureTest : public ::testing::Test
{
protected:
    void SetUp() override { registerTestArchiveClasses(); }
};

} // namespace

TEST_F(KeyedArchiveFixtureTest, ReadsStandardClassesWrittenByPlistlib)
{
    PLError error;
    const QVariantMap map
        = PLArchiveReader::unarchivedObject(fixture(QStringLiteral("standard_values.plist")), &error).toMap();
    // Stops the test here on a failed read: every lookup below would otherwise run on an empty map
    // and bury the real reason under many failures.
    ASSERT_TRUE(error.isNull()) << error.localizedFailureReason().toStdString();

    EXPECT_EQ(map.value(QStringLiteral("string")), QVariant(QStringLiteral("Plan \u00fc\u4e2d")));
    EXPECT_EQ(map.value(QStringLiteral("integer")), QVariant(qint64(42)));
    // Needs more than 32 bits (the smallest 32-bit value is -2147483648), so the sign and the
    // width are both checked.
    EXPECT_EQ(map.value(QStringLiteral("negative")), QVariant(qint64(-5000000000LL)));
    EXPECT_EQ(map.value(QStringLiteral("real")), QVariant(2.5));
    EXPECT_EQ(map.value(QStringLiteral("bool")), QVariant(true));
    // The length is given because the data starts with a zero byte; measured as a C string it
    // would be empty.
    EXPECT_EQ(map.value(QStringLiteral("data")), QVariant(QByteArray("\x00\x01\x02", 3)));
    // Keyed archives count dates in seconds from the start of 2001 in UTC, so this date lies
    // exactly one day, 86400 seconds, after the zero point.
    EXPECT_EQ(map.value(QStringLiteral("date")).toDateTime(),
        QDateTime::fromString(QStringLiteral("2001-01-02T00:00:00Z"), Qt::ISODate));
    EXPECT_EQ(map.value(QStringLiteral("array")), QVariant(QVariantList { QStringLiteral("one"), qint64(2) }));
    EXPECT_EQ(
        map.value(QStringLiteral("nested")).toMap().value(QStringLiteral("inner")), QVariant(QStringLiteral("value")));
    EXPECT_TRUE(PLNull::isNull(map.value(QStringLiteral("null"))));
    EXPECT_EQ(map.value(QStringLiteral("mutableString")), QVariant(QStringLiteral("mutable")));
    EXPECT_EQ(map.value(QStringLiteral("mutableData")), QVariant(QByteArray("abc")));
    const auto set = map.value(QStringLiteral("set")).value<PLArchivedSet>();
    EXPECT_TRUE(set.contains(QStringLiteral("x")) && set.contains(QStringLiteral("y")));

    const auto indexes = map.value(QStringLiteral("indexes")).value<PLIndexSet>();
    // Two separate runs, 1 to 2 and 200 to 202, come back as one ascending list of five indexes.
    EXPECT_EQ(indexes.indexes(), (QList<uint64_t> { 1, 2, 200, 201, 202 }));
    EXPECT_EQ(map.value(QStringLiteral("oneRange")).value<PLIndexSet>().indexes(), (QList<uint64_t> { 7, 8, 9 }));
    EXPECT_TRUE(map.value(QStringLiteral("noIndexes")).value<PLIndexSet>().isEmpty());

    const auto rgb = map.value(QStringLiteral("rgb")).value<PLArchivedColor>();
    EXPECT_EQ(rgb.space(), PLArchivedColor::CalibratedRGB);
    EXPECT_EQ(rgb.components(), (QList<double> { 0.1, 0.2, 0.3, 1.0 }));
    EXPECT_EQ(map.value(QStringLiteral("rgba")).value<PLArchivedColor>().toColor(), QColor::fromRgbF(1, 0, 0, 0.5));
    const auto white = map.value(QStringLiteral("white")).value<PLArchivedColor>();
    EXPECT_TRUE(white.isGray());
    // A gray colour has one brightness, which `toColor` must repeat for red, green and blue.
    EXPECT_EQ(white.toColor(), QColor::fromRgbF(0.25f, 0.25f, 0.25f));
    const auto catalog = map.value(QStringLiteral("catalog")).value<PLArchivedColor>();
    EXPECT_EQ(catalog.catalogName(), QStringLiteral("System"));
    EXPECT_EQ(catalog.colorName(), QStringLiteral("controlColor"));
    // A catalog colour is known by its two names, yet it must also give a concrete colour for
    // drawing.
    EXPECT_EQ(catalog.toColor(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));

    const auto generic = map.value(QStringLiteral("generic")).value<PLArchivedColor>();
    EXPECT_EQ(generic.space(), PLArchivedColor::ComponentBased);
    EXPECT_EQ(generic.toColor(), QColor::fromRgbF(0, 0.5f, 1));

    const auto font = map.value(QStringLiteral("font")).value<PLArchivedFont>();
    EXPECT_EQ(font.name, QStringLiteral("Helvetica-Bold"));
    EXPECT_EQ(font.size, 13.0);
    EXPECT_EQ(font.flags, 16);
    EXPECT_TRUE(font.toFont().bold());
}

TEST_F(KeyedArchiveFixtureTest, ReadsTopLevelKeysObjectGraphAndUnknownClass)
{
    PLArchiveReader reader(fixture(QStringLiteral("object_graph.plist")));
    EXPECT_EQ(reader.decodeString(QStringLiteral("FileVersion")), QStringLiteral("6.0"));
    EXPECT_EQ(reader.decodeInt32(QStringLiteral("PLProjectSaveVersion")), 60);
    EXPECT_TRUE(reader.decodeBool(QStringLiteral("ScheduleFromStart")));
    EXPECT_EQ(reader.decodeDouble(QStringLiteral("Buget")), 1234.5);
    const auto tasks = reader.decodeArrayOfObjects<PLTestNode>(QStringLiteral("Tasks"));
    const auto favourite = reader.decodeObjectOfClass<PLTestNode>(QStringLiteral("Favourite"));
    const auto future = reader.decodeObjectOfClass<PLArchivedObject>(QStringLiteral("Future"));
    // One check covers the seven decodes above, because a reader that has met damage stays
    // invalid. It must come before `tasks` and `future` are used.
    ASSERT_TRUE(reader.isValid()) << reader.error().localizedFailureReason().toStdString();

    ASSERT_EQ(tasks.size(), 3);
    const auto& root = tasks[0];
    EXPECT_EQ(root->value, int64_t(1) << 40);
    ASSERT_EQ(root->children.size(), 2);
    // Comparing shared pointers compares addresses, so these lines demand the very same objects
    // and not equal copies.
    EXPECT_EQ(root->children[0], tasks[1]);
    EXPECT_EQ(root->children[1], tasks[2]);
    // The parent is a plain pointer that does not own its target; `tasks` keeps the root alive
    // while it is compared.
    EXPECT_EQ(tasks[1]->parent, root.get());
    EXPECT_EQ(tasks[2]->partner, tasks[1]);
    EXPECT_EQ(favourite, tasks[2]);

    ASSERT_TRUE(future);
    // No class is registered for this record, so it is read as a `PLArchivedObject`. The hierarchy
    // runs from the object's own class up to the base class.
    EXPECT_EQ(future->archiveClassHierarchy(),
        (QStringList { QStringLiteral("PLFutureWidget"), QStringLiteral("PLWidget"), QStringLiteral("NSObject") }));
    EXPECT_EQ(codingObject<PLTestNode>(future->field(QStringLiteral("Target"))->value), tasks[2]);
    const PLArchivedField* items = future->field(QStringLiteral("Items"));
    // The pointer is tested first, so an absent field fails the assertion before `kind` or `items`
    // is touched. The size is part of the condition because three items are indexed below.
    ASSERT_TRUE(items && items->kind == PLArchivedField::Kind::Array && items->items.size() == 3);
    EXPECT_EQ(items->items[0].value, QVariant(QStringLiteral("i1")));
    EXPECT_EQ(codingObject<PLTestNode>(items->items[1].value), tasks[1]);
    // A nil item keeps its place in the list as an invalid variant, which is why the size above is
    // three and not two.
    EXPECT_FALSE(items->items[2].value.isValid());
    const PLArchivedField* options = future->field(QStringLiteral("Options"));
    ASSERT_TRUE(options && options->kind == PLArchivedField::Kind::Dictionary);
    EXPECT_TRUE(options->keys.contains(QStringLiteral("Mode")));
}

TEST_F(KeyedArchiveFixtureTest, PropertiesArchiveReadsWithItsAllowedClassesOnly)
{
    // The list holds class names as archives record them. Text, numbers and data count as classes
    // too, so they have to be named here for their values to pass.
    const QStringList allowed = { QStringLiteral("NSMutableDictionary"), QStringLiteral("NSMutableArray"),
        QStringLiteral("NSMutableData"), QStringLiteral("NSDictionary"), QStringLiteral("NSData"),
        QStringLiteral("NSArray"), QStringLiteral("NSDate"), QStringLiteral("NSString"), QStringLiteral("NSNumber") };
    PLError error;
    const QVariantMap properties
        = PLArchiveReader::unarchivedObject(fixture(QStringLiteral("properties.plist")), &error, &allowed).toMap();
    ASSERT_TRUE(error.isNull());
    EXPECT_EQ(properties.value(QStringLiteral("com_plenko_title")), QVariant(QStringLiteral("Bridge")));
    EXPECT_EQ(properties.value(QStringLiteral("com_plenko_numberOfTasks")), QVariant(qint64(12)));
    EXPECT_EQ(properties.value(QStringLiteral("com_plenko_taskNames")).toStringList(),
        (QStringList { QStringLiteral("Design"), QStringLiteral("Build") }));

    // One value of a class outside the list refuses the whole archive: the result is invalid and
    // nothing of the dictionary is handed out. `error` was null until here, so what is checked
    // below comes from this call.
    EXPECT_FALSE(
        PLArchiveReader::unarchivedObject(fixture(QStringLiteral("properties_with_colour.plist")), &error, &allowed)
            .isValid());
    EXPECT_FALSE(error.isNull());
}

// Writes the archive that check_archive.py reads with plistlib (CTest runs the two in order).
TEST_F(KeyedArchiveFixtureTest, WritesArchiveForPlistlib)
{
    auto root = PLTestNode::make(QStringLiteral("root"), 1);
    auto a = PLTestNode::make(QStringLiteral("a"), -2);
    auto b = PLTestNode::make(QStringLiteral("b \u00e9\u4e2d"), int64_t(1) << 40);
    root->addChild(a);
    root->addChild(b);
    b->partner = a;
    a->ratio = 0.1f;

    PLArchiveWriter writer;
    writer.encodeObject(QStringLiteral("6.0"), QStringLiteral("FileVersion"));
    writer.encodeInt64(60, QStringLiteral("PLProjectSaveVersion"));
    // The smallest 64-bit value has no positive counterpart, so it would break a writer that
    // stores a magnitude and a sign.
    writer.encodeInt64(std::numeric_limits<int64_t>::min(), QStringLiteral("Smallest"));
    writer.encodeDouble(1234.5, QStringLiteral("Buget"));
    writer.encodeFloat(0.1f, QStringLiteral("Float"));
    writer.encodeBool(true, QStringLiteral("ScheduleFromStart"));
    writer.encodeObjects(QList<std::shared_ptr<PLTestNode>> { root, a, b }, QStringLiteral("Tasks"));
    // Nothing else writes this node, so the conditional reference has no object to point to and is
    // stored as nil.
    writer.encodeConditionalObject(PLTestNode::make(QStringLiteral("stray")), QStringLiteral("Stray"));
    writer.encodeObject(
        QDateTime::fromString(QStringLiteral("2001-01-02T00:00:00.500Z"), Qt::ISODateWithMs), QStringLiteral("Date"));
    writer.encodeObject(
        QVariantMap { { QStringLiteral("k"), QStringLiteral("v") }, { QStringLiteral("n"), qint64(3) } },
        QStringLiteral("Map"));
    // Makes two runs, 1 to 3 and the single index 300, so the form with several ranges is written.
    writer.encodeObject(QVariant::fromValue(PLIndexSet { 1, 2, 3, 300 }), QStringLiteral("Indexes"));
    writer.encodeObject(QVariant::fromValue(PLArchivedColor::rgb(0.5, 0.25, 0, 0.5)), QStringLiteral("Colour"));
    writer.encodeObject(
        QVariant::fromValue(PLArchivedFont { QStringLiteral("Helvetica"), 12, 16 }), QStringLiteral("Font"));
    writer.encodeObject(PLNull::variant(), QStringLiteral("Null"));
    writer.encodeObject(QVariant::fromValue(PLArchivedSet { { QStringLiteral("s") }, false }), QStringLiteral("Set"));
    // This text equals the placeholder that stands for nil at the head of the object list; it has
    // to be stored as a string of its own to read back as text.
    writer.encodeObject(QStringLiteral("$null"), QStringLiteral("NullText"));
    // Enough objects for four-byte references.
    QVariantList many;
    // The values are distinct, so they need 70000 objects, more than the 65536 that two-byte
    // references can number.
    for (qint64 i = 0; i < 70000; ++i)
        many.append(i);
    writer.encodeObject(many, QStringLiteral("Many"));
    const QByteArray data = writer.finishEncoding();

    // The macro is joined to the literal beside it at compile time, so it must itself be defined
    // as a string literal.
    const QString folder = QStringLiteral(PLENKO_TEST_OUTPUT_DIR "/archives");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/writer_output.plist"));
    // Truncating matters when the file is left from an earlier run: a shorter archive would
    // otherwise keep the old tail, and a binary property list is read from its trailer at the end.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(data), data.size());
}
