/*
 * Checks that arrays of records written from a pattern match, byte for byte, the same records
 * written as objects, and that the reader recognises such arrays without decoding them. The stamps
 * encode exactly the fields that stampPattern() describes, so the two have to change together. The
 * fixture registers the classes and surrounds each test's arrays with other entries of the
 * archive. Most cases alter one thing in an otherwise matching array and compare the reader's
 * answer with the expected one.
 */
#include "KeyedArchiveTestClasses.h"
#include "platform/PLArchivedRecordPattern.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A record of every kind of field a pattern describes, written the ordinary way.
class PLTestStamp : public PLCoding
{
public:
    // A raw pointer that does not keep the node alive. The node must be held by a shared_ptr when
    // the stamp is encoded, because encodeWithCoder calls shared_from_this() on it.
    PLTestNode* owner = nullptr;
    quint64 index = 0;
    // This default and the one of ratio are the constants in stampPattern(), so an untouched stamp
    // matches the pattern.
    int64_t value = -5;
    double ratio = 0.25;
    QVariant nothing;
    QVariantList list;
    // When set, the stamp writes a key that the pattern does not have, which alone must stop it
    // from being a copy.
    bool extraKey = false;

    QString archiveClassName() const override { return QStringLiteral("PLTestStamp"); }
    QStringList archiveClassHierarchy() const override
    {
        // The middle name lets the tests of allowed classes admit a stamp by an ancestor instead
        // of by its own name.
        return { QStringLiteral("PLTestStamp"), QStringLiteral("PLTestMark"), QStringLiteral("NSObject") };
    }
    void encodeWithCoder(PLArchiveWriter& coder) const override
    {
        // Without an owner the key is left out altogether, and the stamp still counts as a copy.
        // The calls from here on follow the order in which stampPattern() adds its fields.
        if (owner)
            coder.encodeConditionalObject(owner->shared_from_this(), QStringLiteral("Owner"));
        // Encoded as an object and not through a typed call like Value and Ratio, which is why the
        // index brings NSNumber into the checks of allowed classes.
        coder.encodeObject(QVariant::fromValue(index), QStringLiteral("Index"));
        coder.encodeInt64(value, QStringLiteral("Value"));
        coder.encodeDouble(ratio, QStringLiteral("Ratio"));
        coder.encodeObject(nothing, QStringLiteral("Nothing"));
        coder.encodeObject(list, QStringLiteral("List"));
        if (extraKey)
            coder.encodeBool(true, QStringLiteral("Extra"));
    }
    bool initWithCoder(PLArchiveReader& coder) override
    {
        // The owner is not decoded, so a stamp that was read back has a null owner whatever the
        // archive holds.
        index = coder.decodeObject(QStringLiteral("Index")).toULongLong();
        value = coder.decodeInt64(QStringLiteral("Value"));
        ratio = coder.decodeDouble(QStringLiteral("Ratio"));
        nothing = coder.decodeObject(QStringLiteral("Nothing"));
        list = coder.decodeArray(QStringLiteral("List"));
        return true;
    }
};

// Writes the same keys and values as its base under another class chain, so nothing but the class
// tells it from a stamp of the pattern.
class PLTestOtherStamp : public PLTestStamp
{
public:
    QString archiveClassName() const override { return QStringLiteral("PLTestOtherStamp"); }
    QStringList archiveClassHierarchy() const override
    {
        return { QStringLiteral("PLTestOtherStamp"), QStringLiteral("NSObject") };
    }
};

// The class chain comes from a real stamp, but -5 and 0.25 repeat the defaults of PLTestStamp by
// hand; changing one side alone makes untouched stamps stop matching.
PLArchivedRecordPattern stampPattern()
{
    using Kind = PLArchivedRecordPattern::Kind;
    PLArchivedRecordPattern pattern;
    pattern.classes = PLTestStamp().archiveClassHierarchy();
    pattern.add(QStringLiteral("Owner"), Kind::Owner);
    pattern.add(QStringLiteral("Index"), Kind::Index);
    pattern.addInteger(QStringLiteral("Value"), -5);
    pattern.addReal(QStringLiteral("Ratio"), 0.25);
    pattern.add(QStringLiteral("Nothing"), Kind::Nil);
    pattern.add(QStringLiteral("List"), Kind::EmptyArray);
    return pattern;
}

using Stamps = QList<std::shared_ptr<PLTestStamp>>;

// Each index equals the position in the list, as the pattern's Index field requires: a count of 3
// gives 0, 1 and 2. A null owner is allowed, and a count of 0 gives an empty list.
Stamps makeStamps(int count, PLTestNode* owner)
{
    Stamps stamps;
    for (int i = 0; i < count; ++i) {
        stamps.append(std::make_shared<PLTestStamp>());
        stamps.last()->owner = owner;
        stamps.last()->index = quint64(i);
    }
    return stamps;
}

/// A change to the stamps of an array, and whether they are still copies of the pattern after it.
struct StampChange
{
    const char* name;
    // Runs on fresh stamps before they are encoded, and may alter, replace or remove elements.
    std::function<void(Stamps&)> change;
    bool copies;
};

class ArchivedRecordCopies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ties the archived class names to the C++ types for decoding. The differing class is
        // registered as well, because arrays that contain it are decoded too.
        registerTestArchiveClasses();
        PLArchiveClassRegistry::registerClass<PLTestStamp>(QStringLiteral("PLTestStamp"));
        PLArchiveClassRegistry::registerClass<PLTestOtherStamp>(QStringLiteral("PLTestOtherStamp"));
    }

    // An archive of the owner and a few arrays of stamps around the one under test, written by `write`.
    QByteArray archive(const std::function<void(PLArchiveWriter&)>& write) const
    {
        PLArchiveWriter writer;
        // The owner and an empty array go in first, so the records under test meet objects the
        // archive already holds. The integer written last repeats the pattern's Value, and reading
        // it back shows that what follows the arrays is intact.
        writer.encodeObject(owner, QStringLiteral("Owner"));
        writer.encodeObject(QVariantList(), QStringLiteral("Empty"));
        write(writer);
        writer.encodeInt64(-5, QStringLiteral("After"));
        return writer.finishEncoding();
    }

    // Keeps the node alive for the whole test, since the stamps only point to it.
    std::shared_ptr<PLTestNode> owner = PLTestNode::make(QStringLiteral("owner"));
    PLArchivedRecordPattern pattern = stampPattern();
};

} // namespace

// Records written from the pattern are the bytes the objects write, whatever came before in the archive
// (the shared empty array, keys and numbers written or not) and however many there are.
TEST_F(ArchivedRecordCopies, CopiesAreWrittenAsTheObjectsWouldBe)
{
    // A count of 0 makes the arrays under test empty too, after the fixture has already written an
    // empty one.
    for (int count : { 0, 1, 11 }) {
        SCOPED_TRACE(count);
        const QByteArray expected = archive([&](PLArchiveWriter& writer) {
            writer.encodeObjects(makeStamps(count, owner.get()), QStringLiteral("First"));
            writer.encodeObjects(makeStamps(count, owner.get()), QStringLiteral("Second"));
            writer.encodeObjects(makeStamps(count, nullptr), QStringLiteral("Unowned"));
        });
        const QByteArray copies = archive([&](PLArchiveWriter& writer) {
            writer.encodeRecordCopies(pattern, count, owner, QStringLiteral("First"));
            writer.encodeRecordCopies(pattern, count, owner, QStringLiteral("Second"));
            writer.encodeRecordCopies(pattern, count, nullptr, QStringLiteral("Unowned"));
        });
        EXPECT_EQ(copies, expected);
    }
    // An owner written only after the records is still referred to.
    PLArchiveWriter writer;
    writer.encodeRecordCopies(pattern, 2, owner, QStringLiteral("First"));
    writer.encodeObject(owner, QStringLiteral("Owner"));
    PLArchiveWriter objects;
    objects.encodeObjects(makeStamps(2, owner.get()), QStringLiteral("First"));
    objects.encodeObject(owner, QStringLiteral("Owner"));
    EXPECT_EQ(writer.finishEncoding(), objects.finishEncoding());
}

// The reader tells copies of the pattern from anything else without decoding, and the array then decodes
// as usual whichever the answer was.
TEST_F(ArchivedRecordCopies, ReaderRecognisesOnlyExactCopies)
{
    // Every case starts from three stamps with the indexes 0, 1 and 2. "index out of place" turns
    // these into 0, 1, 0, and "fewer records" leaves two while the reader is asked about three.
    // The integer and real cases change only the sign, so a comparison of magnitudes would miss
    // them.
    const StampChange cases[] = {
        { "copies", [](Stamps&) {}, true },
        { "without owner", [](Stamps& s) { s[1]->owner = nullptr; }, true },
        { "index out of place", [](Stamps& s) { s[2]->index = 0; }, false },
        { "another integer", [](Stamps& s) { s[0]->value = 5; }, false },
        { "a real of another sign", [](Stamps& s) { s[0]->ratio = -0.25; }, false },
        { "an object for nil", [](Stamps& s) { s[1]->nothing = QStringLiteral("x"); }, false },
        { "a list with an element", [](Stamps& s) { s[2]->list = { 1 }; }, false },
        { "an extra key", [](Stamps& s) { s[2]->extraKey = true; }, false },
        { "another class",
            [](Stamps& s) {
                s[1] = std::make_shared<PLTestOtherStamp>();
                // The new stamp gets the index of its position again, so that a wrong index cannot
                // be what gives it away. Its missing owner does not matter either, as the case
                // without an owner shows.
                s[1]->index = 1;
            },
            false },
        { "fewer records", [](Stamps& s) { s.removeLast(); }, false },
    };
    for (const StampChange& c : cases) {
        SCOPED_TRACE(c.name);
        Stamps stamps = makeStamps(3, owner.get());
        c.change(stamps);
        const QByteArray data
            = archive([&](PLArchiveWriter& writer) { writer.encodeObjects(stamps, QStringLiteral("Stamps")); });
        PLArchiveReader reader(data);
        EXPECT_EQ(reader.holdsRecordCopies(QStringLiteral("Stamps"), pattern, 3), c.copies);
        // True copies are refused too when the count is wrong. A key holding a single object and a
        // key that does not exist also answer false, and the isValid() check further down shows
        // that none of these questions puts the reader into an error state.
        EXPECT_FALSE(reader.holdsRecordCopies(QStringLiteral("Stamps"), pattern, 4));
        EXPECT_FALSE(reader.holdsRecordCopies(QStringLiteral("Owner"), pattern, 3));
        EXPECT_FALSE(reader.holdsRecordCopies(QStringLiteral("Missing"), pattern, 3));
        const auto read = reader.decodeArrayOfObjects<PLTestStamp>(QStringLiteral("Stamps"));
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // size of one.
        ASSERT_EQ(read.size(), stamps.size());
        for (qsizetype i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i]->value, stamps[i]->value);
        EXPECT_EQ(reader.decodeInt64(QStringLiteral("After")), -5);
        EXPECT_TRUE(reader.isValid());
        // Once decoded, the records are no longer taken for copies.
        EXPECT_FALSE(reader.holdsRecordCopies(QStringLiteral("Stamps"), pattern, 3));
    }
}

// A pattern's records read back as the objects; a reader that refuses the class is not told they are copies.
TEST_F(ArchivedRecordCopies, CopiesReadBackAndFollowTheAllowedClasses)
{
    const QByteArray data = archive(
        [&](PLArchiveWriter& writer) { writer.encodeRecordCopies(pattern, 3, owner, QStringLiteral("Stamps")); });
    PLArchiveReader reader(data);
    const auto read = reader.decodeArrayOfObjects<PLTestStamp>(QStringLiteral("Stamps"));
    ASSERT_EQ(read.size(), 3);
    for (qsizetype i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i]->index, quint64(i));
        EXPECT_EQ(read[i]->ratio, 0.25);
        // A nil in the archive comes back as an invalid QVariant.
        EXPECT_FALSE(read[i]->nothing.isValid());
    }
    EXPECT_TRUE(reader.isValid());

    // A second reader is needed, because the first has decoded the array and would no longer take
    // it for copies.
    PLArchiveReader secure(data);
    // The class by any name of its chain; the index numbers count as NSNumber.
    const QString array = QStringLiteral("NSArray");
    const QString number = QStringLiteral("NSNumber");
    // Arrays, numbers and the owner's class are allowed here, but no name from the stamps' chain,
    // so the answer is no.
    secure.setAllowedClasses({ array, number, QStringLiteral("PLTestNode") });
    EXPECT_FALSE(secure.holdsRecordCopies(QStringLiteral("Stamps"), pattern, 3));
    // Now the chain is admitted through its middle name, but the boxed index numbers are not.
    secure.setAllowedClasses({ array, QStringLiteral("PLTestMark") });
    EXPECT_FALSE(secure.holdsRecordCopies(QStringLiteral("Stamps"), pattern, 3));
    // PLTestNode is absent from this list and the answer is still yes: recognising the records
    // does not require the owner's class to be allowed.
    secure.setAllowedClasses({ array, number, QStringLiteral("PLTestMark") });
    EXPECT_TRUE(secure.holdsRecordCopies(QStringLiteral("Stamps"), pattern, 3));
    EXPECT_TRUE(secure.isValid());
}

// A record found to hold the pattern in one array stands for no record of the next: every difference in a later
// array is still found, and a class no longer allowed is refused there.
TEST_F(ArchivedRecordCopies, ARecordCheckedBeforeVouchesForNoOtherArray)
{
    // The changes are spread over the first, middle and last record, so a reader that looked
    // closely at only one position of the later array would fail some case.
    const StampChange cases[] = {
        { "copies", [](Stamps&) {}, true },
        { "another integer in the first record", [](Stamps& s) { s[0]->value = 5; }, false },
        { "another real in the last record", [](Stamps& s) { s[2]->ratio = 0.5; }, false },
        { "an object for nil", [](Stamps& s) { s[0]->nothing = QStringLiteral("x"); }, false },
        { "a list with an element", [](Stamps& s) { s[1]->list = { 1 }; }, false },
        { "index out of place", [](Stamps& s) { s[0]->index = 1; }, false },
        { "an extra key", [](Stamps& s) { s[0]->extraKey = true; }, false },
        { "another class",
            [](Stamps& s) {
                s[0] = std::make_shared<PLTestOtherStamp>();
                s[0]->index = 0;
            },
            false },
    };
    for (const StampChange& c : cases) {
        SCOPED_TRACE(c.name);
        Stamps later = makeStamps(3, owner.get());
        c.change(later);
        const QByteArray data = archive([&](PLArchiveWriter& writer) {
            writer.encodeRecordCopies(pattern, 3, owner, QStringLiteral("First"));
            writer.encodeObjects(later, QStringLiteral("Later"));
        });
        PLArchiveReader reader(data);
        // Must be asked before Later, so that the reader has already accepted matching records
        // when it meets the changed one.
        ASSERT_TRUE(reader.holdsRecordCopies(QStringLiteral("First"), pattern, 3));
        EXPECT_EQ(reader.holdsRecordCopies(QStringLiteral("Later"), pattern, 3), c.copies);
        // A refusal of Later leaves the answer for First as it was, and asking, unlike decoding,
        // can be repeated.
        EXPECT_TRUE(reader.holdsRecordCopies(QStringLiteral("First"), pattern, 3));
        EXPECT_TRUE(reader.isValid());
    }

    const QByteArray data = archive([&](PLArchiveWriter& writer) {
        writer.encodeRecordCopies(pattern, 3, owner, QStringLiteral("First"));
        writer.encodeRecordCopies(pattern, 3, owner, QStringLiteral("Later"));
    });
    PLArchiveReader secure(data);
    secure.setAllowedClasses({ QStringLiteral("NSArray"), QStringLiteral("NSNumber"), QStringLiteral("PLTestMark") });
    ASSERT_TRUE(secure.holdsRecordCopies(QStringLiteral("First"), pattern, 3));
    // Narrows the classes between two questions to the same reader. No name of the stamps' chain
    // is left, so Later is refused although its records equal those just accepted in First.
    secure.setAllowedClasses({ QStringLiteral("NSArray"), QStringLiteral("NSNumber") });
    EXPECT_FALSE(secure.holdsRecordCopies(QStringLiteral("Later"), pattern, 3));
}
