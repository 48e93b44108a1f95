/*
 * Tests an array of plain pointers and the free functions for looking up, moving, copying and
 * comparing elements of Qt collections. The array does not own what it points to: the items live
 * in local variables or vectors that must outlive it and must not be reallocated while it is in
 * use. A small element type supplies equality, ordering, a UID and logging methods, so the tests
 * can tell equal objects from identical ones and see the order in which elements are visited.
 * Misuse of the array throws, while out-of-range moves in a list are logged and ignored.
 */
#include "foundation/PLCollectionExtensions.h"
#include "foundation/PLPointerArray.h"
#include "platform/PLIndexSet.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Equality, ordering and UID all come from value alone, so two items with the same value are equal
// without being identical. The name serves the log only.
struct Item
{
    Item(int value = 0, std::string name = {}, std::vector<std::string>* log = nullptr)
        : value(value)
        , name(std::move(name))
        , log(log)
    { }

    int value = 0;
    std::string name;
    std::vector<std::string>* log = nullptr;

    bool operator==(const Item& other) const { return value == other.value; }
    // Compares instead of subtracting, since a difference of two ints can overflow.
    int compare(Item* other) const { return value < other->value ? -1 : (value > other->value ? 1 : 0); }
    // Needs a log: items built without one hold a null pointer here.
    void record() { log->push_back(name); }
    void recordWith(int n) { log->push_back(name + std::to_string(n)); }
    uint64_t uid() const { return uint64_t(value); }
};

// The context is the caller's call counter, which the sort hands through unchanged.
int compareItems(Item* a, Item* b, void* context)
{
    ++*static_cast<int*>(context);
    return a->compare(b);
}

// Lists the values in array order, so a whole array can be compared in one check.
std::vector<int> values(const PLPointerArray<Item>& array)
{
    std::vector<int> result;
    for (Item* item : array)
        result.push_back(item->value);
    return result;
}

} // namespace

TEST(PointerArray, GrowsByHalfItsCapacity)
{
    struct Case
    {
        uint64_t initial;
        std::vector<uint64_t> capacities; // after each growth
    };
    // A full array grows by half its capacity, rounded down, and by at least one: 1 becomes 2, 3
    // becomes 4, 15 becomes 22 and 1125 becomes 1687. An initial capacity of 0 counts as 1.
    const Case cases[] = {
        { 0, { 1, 2, 3, 4, 6 } },
        { 1, { 1, 2, 3, 4, 6 } },
        { 10, { 10, 15, 22, 33 } },
        { 500, { 500, 750, 1125, 1687 } },
    };
    for (const Case& c : cases) {
        PLPointerArray<Item> array(c.initial);
        // Sized once, so the addresses put into the array stay valid. Reaching 1687 from 500 takes
        // 1126 additions, which 2000 items cover.
        std::vector<Item> items(2000);
        std::vector<uint64_t> seen { array.capacity() };
        for (Item& item : items) {
            array.addObject(&item);
            // Only changes are recorded, and the loop ends once as many capacities were seen as
            // the case lists.
            if (array.capacity() != seen.back())
                seen.push_back(array.capacity());
            if (seen.size() == c.capacities.size())
                break;
        }
        EXPECT_EQ(seen, c.capacities) << "initial capacity " << c.initial;
    }
}

TEST(PointerArray, ArrayWithoutCapacityTakesElements)
{
    PLPointerArray<Item> array;
    std::vector<Item> items(100);
    for (Item& item : items)
        array.addObject(&item);
    EXPECT_EQ(array.count(), 100u);
    EXPECT_EQ(array.objectAtIndex(99), &items[99]);
    // The hash is simply the element count.
    EXPECT_EQ(array.hash(), 100u);

    // A moved-from array is empty and still usable.
    PLPointerArray<Item> other(std::move(array));
    EXPECT_EQ(other.count(), 100u);
    array.addObject(&items[0]);
    // A count of 1 shows that the move left nothing behind.
    EXPECT_EQ(array.count(), 1u);
}

TEST(PointerArray, MisuseThrowsAndLeavesTheArray)
{
    Item a { 1 }, b { 2 };
    PLPointerArray<Item> array(2);
    array.addObject(&a);
    array.addObject(&b);

    EXPECT_THROW(array.objectAtIndex(2), std::out_of_range);
    EXPECT_THROW(array.addObject(nullptr), std::invalid_argument);
    EXPECT_THROW(array.insertObject(nullptr, 0), std::invalid_argument);
    EXPECT_THROW(array.replaceObjectAtIndex(2, &a), std::out_of_range);
    EXPECT_THROW(array.removeObjectAtIndex(5), std::out_of_range);
    // The text is part of what is checked, so the exception is caught by hand. Index 2 would
    // append to these two elements; 3 is the first one refused.
    try {
        array.insertObject(&a, 3);
        FAIL() << "inserting past the end must throw";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "in insertObject:atIndex:, index 3 is out of range");
    }
    // None of the failed calls may have changed the contents.
    EXPECT_EQ(values(array), (std::vector<int> { 1, 2 }));

    PLPointerArray<Item> empty;
    EXPECT_THROW(empty.removeLastObject(), std::out_of_range);
    // Asking an empty array for its last object gives null, whereas removing it throws.
    EXPECT_EQ(empty.lastObject(), nullptr);
}

TEST(PointerArray, InsertReplaceRemove)
{
    Item a { 1 }, b { 2 }, c { 3 }, d { 4 };
    PLPointerArray<Item> array(1);
    array.addObject(&a);
    // The array goes from 1 to 1 3, then 1 2 3, then 4 1 2 3, while its capacity grows from 1
    // through 2 and 3 to 4.
    array.insertObject(&c, 1); // index = count appends
    array.insertObject(&b, 1);
    array.insertObject(&d, 0);
    EXPECT_EQ(values(array), (std::vector<int> { 4, 1, 2, 3 }));

    // For a moment the same pointer is held twice, giving 1 1 2 3, which the array allows;
    // removing index 1 drops the second one.
    array.replaceObjectAtIndex(0, &a);
    array.removeObjectAtIndex(1);
    EXPECT_EQ(values(array), (std::vector<int> { 1, 2, 3 }));
    array.removeLastObject();
    EXPECT_EQ(array.lastObject(), &b);
    array.removeAllObjects();
    EXPECT_EQ(array.count(), 0u);
    EXPECT_EQ(array.capacity(), 4u) << "storage stays allocated";
}

TEST(PointerArray, SearchAndRemoveByEqualityOrIdentity)
{
    Item first { 7 }, second { 7 }, third { 7 }, other { 8 };
    PLPointerArray<Item> array(10);
    // The order is 7, 8, 7, 7, so equality and identity lead to different positions for the last
    // element.
    array.addObjectsFromArray(std::vector<Item*> { &first, &other, &second, &third });

    EXPECT_EQ(array.indexOfObject(&third), 0u) << "equal, not identical, finds the first";
    EXPECT_EQ(array.indexOfObjectIdenticalTo(&third), 3u);
    EXPECT_EQ(array.indexOfObject(nullptr), PLPointerArray<Item>::NotFound);
    Item missing { 9 };
    EXPECT_EQ(array.indexOfObjectIdenticalTo(&missing), PLPointerArray<Item>::NotFound);

    PLPointerArray<Item> copy = array;
    // Removal by identity takes one element and keeps the two others that are equal to it.
    copy.removeObjectIdenticalTo(&second);
    EXPECT_EQ(copy.count(), 3u);
    EXPECT_EQ(copy.indexOfObjectIdenticalTo(&second), PLPointerArray<Item>::NotFound);

    array.removeObject(&first);
    // Removal by equality takes all three sevens, not just the object passed in.
    EXPECT_EQ(values(array), (std::vector<int> { 8 }));
    array.removeObject(nullptr);
    EXPECT_EQ(array.count(), 1u);
}

TEST(PointerArray, MessagesGoFromLastToFirst)
{
    std::vector<std::string> log;
    Item a { 1, "A", &log }, b { 2, "B", &log }, c { 3, "C", &log };
    PLPointerArray<Item> array(3);
    array.addObjectsFromArray(std::vector<Item*> { &a, &b, &c });

    array.makeObjectsPerformSelector(&Item::record);
    array.makeObjectsPerformSelector(&Item::recordWith, 5);
    // Each call finishes its whole pass, last element first, before the next one begins.
    EXPECT_EQ(log, (std::vector<std::string> { "C", "B", "A", "C5", "B5", "A5" }));

    log.clear();
    QList<Item*> list { &a, &b, &c };
    // The free function for lists keeps the same backward order as the array.
    makeObjectsPerformSelector(list, &Item::recordWith, 1);
    EXPECT_EQ(log, (std::vector<std::string> { "C1", "B1", "A1" }));
}

TEST(PointerArray, SortsByFunctionAndBySelector)
{
    for (int size : { 0, 1, 2, 10, 40, 101 }) {
        std::vector<Item> items(size);
        // Gives scrambled values from -20 to 32, beginning -9, 28, 12. They repeat after 53 items,
        // so size 101 also sorts duplicates.
        for (int i = 0; i < size; ++i)
            items[i].value = (i * 37 + 11) % 53 - 20;
        PLPointerArray<Item> array(10);
        for (Item& item : items)
            array.addObject(&item);
        int calls = 0;
        array.sortUsingFunction(compareItems, &calls);
        std::vector<int> sorted = values(array);
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end())) << size;
        EXPECT_EQ(sorted.size(), size_t(size));
        // With fewer than two elements there is nothing to compare, so the function must not be
        // called.
        if (size < 2) {
            EXPECT_EQ(calls, 0);
        }

        // This swaps the items' contents within the vector, so pointers already in the array now
        // lead to other values; the array is therefore emptied and filled again.
        std::reverse(items.begin(), items.end());
        array.removeAllObjects();
        for (Item& item : items)
            array.addObject(&item);
        array.sortUsingSelector(&Item::compare);
        sorted = values(array);
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end())) << size;
    }
    PLPointerArray<Item> array;
    // The explicit type picks the overload that a real selector would. The null is refused even
    // though the array is empty.
    int (Item::*none)(Item*) const = nullptr;
    EXPECT_THROW(array.sortUsingSelector(none), std::invalid_argument);
}

TEST(CollectionExtensions, IdentityAndUIDLookups)
{
    Item a { 1 }, b { 1 };
    const QList<Item*> list { &a };
    EXPECT_TRUE(containsObjectIdenticalTo(list, &a));
    EXPECT_FALSE(containsObjectIdenticalTo(list, &b));
    EXPECT_TRUE(containsObjectWithUID(list, 1));
    EXPECT_FALSE(containsObjectWithUID(list, 2));

    auto shared = std::make_shared<Item>(Item { 4 });
    const QList<std::shared_ptr<Item>> sharedList { shared };
    // A list of shared pointers is searched by the raw address.
    EXPECT_TRUE(containsObjectIdenticalTo(sharedList, shared.get()));
    EXPECT_TRUE(containsObjectWithUID(sharedList, 4));
}

TEST(CollectionExtensions, MovesElements)
{
    struct Case
    {
        QList<qsizetype> indexes;
        qsizetype to;
        QString expected;
    };
    // The target counts positions before anything is taken out: moving 0 and 1 to 4 puts them in
    // front of e. The moved elements keep the order of the index list, so 4, 0 to 2 places e and
    // then a before c.
    const Case cases[] = {
        { { 0, 1 }, 4, "cdabe" },
        { { 3 }, 0, "dabce" },
        { { 4, 0 }, 2, "baecd" },
        { { 1, 3 }, 5, "acebd" },
        { {}, 2, "abcde" },
    };
    for (const Case& c : cases) {
        QList<QChar> list { 'a', 'b', 'c', 'd', 'e' };
        moveObjectsAtIndexes(list, c.indexes, c.to);
        EXPECT_EQ(QString(list.constData(), list.size()), c.expected) << c.expected.toStdString();
    }
    QList<QChar> list { 'a', 'b', 'c', 'd', 'e' };
    moveObjectsAtIndexes(list, PLIndexSet { 0, 1 }, 4);
    EXPECT_EQ(QString(list.constData(), list.size()), QStringLiteral("cdabe"));

    // Indexes out of range are a caller's mistake: logged, and the list stays as it is.
    LogCapture log;
    moveObjectsAtIndexes(list, QList<qsizetype> { 5 }, 0);
    moveObjectsAtIndexes(list, QList<qsizetype> { 1 }, 6);
    // One bad index refuses the whole move, although index 2 is valid.
    moveObjectsAtIndexes(list, PLIndexSet { 2, 7 }, 0);
    EXPECT_EQ(QString(list.constData(), list.size()), QStringLiteral("cdabe"));

    QList<int> numbers { 1, 2, 3, 4 };
    // For a single element the target is its final index: 1 ends at position 3. Under the rule for
    // several indexes it would end up before the 4.
    moveObjectAtIndex(numbers, 0, 3);
    EXPECT_EQ(numbers, (QList<int> { 2, 3, 4, 1 }));
    moveObjectAtIndex(numbers, 3, 0);
    EXPECT_EQ(numbers, (QList<int> { 1, 2, 3, 4 }));
    moveObjectAtIndex(numbers, 4, 0);
    moveObjectAtIndex(numbers, 0, -1);
    EXPECT_EQ(numbers, (QList<int> { 1, 2, 3, 4 }));
    // Three refused moves on the letters and two on the numbers, each logged once.
    EXPECT_EQ(log.count(QStringLiteral("Soft assertion")), 5);
}

TEST(CollectionExtensions, DeepCopyDetachesNestedCollections)
{
    QVariantMap inner { { "k", 1 } };
    const QVariantList list { QVariant(inner), QStringLiteral("text"), 3 };
    QVariantList copy = deepCopy(list);
    ASSERT_EQ(copy.size(), 3);
    EXPECT_EQ(copy, list);
    // toMap returns a separate map, so the changed one has to be written back into the copy.
    QVariantMap copiedInner = copy[0].toMap();
    copiedInner.insert("k", 2);
    copy[0] = copiedInner;
    EXPECT_EQ(list[0].toMap().value("k"), 1);

    const QVariantMap map { { "a", QVariantList { 1, QVariantMap { { "b", 2 } } } } };
    EXPECT_EQ(deepCopy(map), map);
}

TEST(CollectionExtensions, KeyOfValueAndNilSafeEquality)
{
    const QVariantMap map { { "a", 1 }, { "k", QStringLiteral("x") } };
    // Despite its name the function returns the key under which the value is stored, or a null
    // string if there is none.
    EXPECT_EQ(containsObject(map, QStringLiteral("x")), QStringLiteral("k"));
    EXPECT_TRUE(containsObject(map, QStringLiteral("y")).isNull());

    EXPECT_TRUE(areObjectsEqual(QVariant(), QVariant()));
    EXPECT_FALSE(areObjectsEqual(QVariant(1), QVariant()));
    // An invalid variant equals only another invalid one, whichever side it is on.
    EXPECT_FALSE(areObjectsEqual(QVariant(), QVariant(1)));
    EXPECT_TRUE(areObjectsEqual(QVariant(QStringLiteral("a")), QVariant(QStringLiteral("a"))));
}
