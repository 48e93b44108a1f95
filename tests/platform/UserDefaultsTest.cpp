/*
 * Checks PLUserDefaults against a real settings file: stored values win over registered ones,
 * survive closing and reopening with their types, convert between kinds when read, and announce
 * their changes. Each test runs on a fresh fixture with its own temporary directory, so it starts
 * without a settings file. Stores made by open() within one test share the path, which is how a
 * second store shows what the first one left on disk. A store whose values are to be read back
 * from the file is therefore destroyed before the next one is opened.
 */
#include "platform/PLNotificationCenter.h"
#include "platform/PLUserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace {

class UserDefaultsTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("defaults.conf")); }
    std::unique_ptr<PLUserDefaults> open() const { return std::make_unique<PLUserDefaults>(path()); }

    // Removed with its contents when the fixture is destroyed, which happens after the locals of
    // the test body, so a store is closed before its directory goes.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(UserDefaultsTest, StoredValuesOverrideRegisteredOnesUntilRemoved)
{
    auto defaults = open();
    defaults->registerDefaults({ { QStringLiteral("PLDefaultsTheme"), QStringLiteral("PLThemeLight") },
        { QStringLiteral("PLNavigationContainerWidth"), 250 } });
    EXPECT_EQ(defaults->stringForKey(QStringLiteral("PLDefaultsTheme")), QStringLiteral("PLThemeLight"));
    EXPECT_FALSE(defaults->objectForKey(QStringLiteral("Unknown")).isValid());

    // The value comes first and the key second, as in the other setters used here.
    defaults->setObject(QStringLiteral("PLThemeDark"), QStringLiteral("PLDefaultsTheme"));
    EXPECT_EQ(defaults->stringForKey(QStringLiteral("PLDefaultsTheme")), QStringLiteral("PLThemeDark"));

    // Removing takes away only the stored layer; the registered PLThemeLight shows through again.
    defaults->removeObjectForKey(QStringLiteral("PLDefaultsTheme"));
    EXPECT_EQ(defaults->stringForKey(QStringLiteral("PLDefaultsTheme")), QStringLiteral("PLThemeLight"));

    // 300 is stored first so that the empty QVariant has something to remove. Were 300 kept, or an
    // empty value stored in its place, the read below would not give 250.
    defaults->setInteger(300, QStringLiteral("PLNavigationContainerWidth"));
    defaults->setObject(QVariant(), QStringLiteral("PLNavigationContainerWidth")); // nil removes
    EXPECT_EQ(defaults->integerForKey(QStringLiteral("PLNavigationContainerWidth")), 250);

    // A later registration replaces the earlier value of a key and keeps the others.
    defaults->registerDefaults({ { QStringLiteral("PLNavigationContainerWidth"), 200 } });
    EXPECT_EQ(defaults->integerForKey(QStringLiteral("PLNavigationContainerWidth")), 200);
    EXPECT_EQ(defaults->stringForKey(QStringLiteral("PLDefaultsTheme")), QStringLiteral("PLThemeLight"));
}

TEST_F(UserDefaultsTest, ValuesKeepTheirTypesOnDiskAndRegisteredOnesStayOff)
{
    const QDateTime when(QDate(2024, 3, 1), QTime(12, 30), Qt::UTC);
    // Each of these would suffer in a lossy format: -5000000000 does not fit 32 bits, the bytes
    // hold a NUL and a byte that is no UTF-8, the list mixes types, and the slash in a/b must not
    // split the key. The explicit length 3 is needed because a C string would end at the leading
    // NUL.
    const QVariantMap stored = {
        { QStringLiteral("bool"), true },
        { QStringLiteral("int"), QVariant::fromValue<qint64>(-5000000000LL) },
        { QStringLiteral("double"), 2.75 },
        { QStringLiteral("string"), QStringLiteral("text") },
        { QStringLiteral("data"), QByteArray("\x00\x01\xff", 3) },
        { QStringLiteral("list"), QVariantList { QStringLiteral("en"), 2 } },
        { QStringLiteral("map"), QVariantMap { { QStringLiteral("k"), false } } },
        { QStringLiteral("date"), when },
        { QStringLiteral("a/b"), QVariant::fromValue<qint64>(1) },
    };
    {
        // The inner scope destroys this store before the file is read again, so what the second
        // store finds can only come from disk.
        auto defaults = open();
        defaults->registerDefaults({ { QStringLiteral("registered"), true } });
        for (auto it = stored.begin(); it != stored.end(); ++it)
            defaults->setObject(it.value(), it.key());
        ASSERT_TRUE(defaults->synchronize());
    }
    auto reopened = open();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QVariant value = reopened->objectForKey(it.key());
        // QVariant compares numbers across types, so an int 1 equals a qint64 1; the type has to
        // be checked on its own. Inside the list and the map only the values are compared.
        EXPECT_EQ(value.metaType(), it.value().metaType());
        EXPECT_EQ(value, it.value());
    }
    // The first store registered this key and the second did not, so a valid value here would have
    // come from the file.
    EXPECT_FALSE(reopened->objectForKey(QStringLiteral("registered")).isValid());
    EXPECT_EQ(reopened->dataForKey(QStringLiteral("data")), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(reopened->arrayForKey(QStringLiteral("list")).size(), 2);
    EXPECT_EQ(reopened->dictionaryForKey(QStringLiteral("map")).size(), 1);
    EXPECT_TRUE(reopened->dataForKey(QStringLiteral("string")).isEmpty()) << "a text is not data";
}

TEST_F(UserDefaultsTest, PlainIntegersReadBackAsNumbers)
{
    // The temporary store dies at the end of this statement without a call to synchronize(), so
    // the value has to reach the file by the time the destructor is done.
    open()->setObject(250, QStringLiteral("width"));
    const auto reopened = open();
    EXPECT_EQ(reopened->integerForKey(QStringLiteral("width")), 250);
    // Equal in value only: unlike the test above, the type read back is not fixed, so an int or a
    // qint64 of 250 both pass.
    EXPECT_EQ(reopened->objectForKey(QStringLiteral("width")), QVariant(250));
}

TEST_F(UserDefaultsTest, TypedGettersConvertLikeTheSystem)
{
    struct Case
    {
        QVariant value;
        QString string;
        bool boolean;
        int64_t integer;
        double real;
    };
    // Numbers in text are read from the front: " 12abc" skips the space and stops at the a, giving
    // 12, and "-3.5" gives -3 as an integer because the fraction is cut toward zero. YES and true
    // are true as booleans yet 0 as numbers. Bytes convert to nothing, even when they spell a
    // digit.
    const Case cases[] = {
        { true, QStringLiteral("1"), true, 1, 1.0 },
        { 0, QStringLiteral("0"), false, 0, 0.0 },
        { 2.9, QStringLiteral("2.9"), true, 2, 2.9 },
        { QStringLiteral("YES"), QStringLiteral("YES"), true, 0, 0.0 },
        { QStringLiteral("true"), QStringLiteral("true"), true, 0, 0.0 },
        { QStringLiteral("no"), QStringLiteral("no"), false, 0, 0.0 },
        { QStringLiteral(" 12abc"), QStringLiteral(" 12abc"), true, 12, 12.0 },
        { QStringLiteral("-3.5"), QStringLiteral("-3.5"), true, -3, -3.5 },
        { QByteArray("1"), QString(), false, 0, 0.0 },
        { QVariant(), QString(), false, 0, 0.0 },
    };
    auto defaults = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        // One key serves all rows, each overwriting the last. The empty QVariant of the final row
        // removes the key, so that row checks the getters on a missing key.
        defaults->setObject(c.value, QStringLiteral("key"));
        EXPECT_EQ(defaults->stringForKey(QStringLiteral("key")), c.string);
        EXPECT_EQ(defaults->boolForKey(QStringLiteral("key")), c.boolean);
        EXPECT_EQ(defaults->integerForKey(QStringLiteral("key")), c.integer);
        EXPECT_DOUBLE_EQ(defaults->doubleForKey(QStringLiteral("key")), c.real);
    }
}

// Casting a real outside the range of int64_t is undefined behaviour in C++, so the range has to
// be checked before the cast. 2^63 - 1 has no exact double and rounds up to 2^63, so a check of
// the form real > max would let 2^63 through.
TEST_F(UserDefaultsTest, RealsBeyondTheIntegerRangeReadAsTheNearestLimit)
{
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    constexpr int64_t min = std::numeric_limits<int64_t>::min();
    const struct
    {
        double real;
        int64_t integer;
    } cases[] = {
        { std::numeric_limits<double>::quiet_NaN(), 0 },
        { std::numeric_limits<double>::infinity(), max },
        { -std::numeric_limits<double>::infinity(), min },
        { 1e300, max },
        { -1e300, min },
        { 9223372036854775808.0, max }, // 2^63, the first real past the range
        { -9223372036854775808.0, min }, // -2^63 itself fits
        { 9.2e18, 9200000000000000000 },
        { -2.9, -2 },
    };
    auto defaults = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.real);
        defaults->setDouble(c.real, QStringLiteral("key"));
        EXPECT_EQ(defaults->integerForKey(QStringLiteral("key")), c.integer);
    }

    // Stores found by fuzzing: a huge real and a NaN under "a", a huge real under a key with NULs.
    const struct
    {
        const char* file;
        // The key with NULs is built with an explicit length, since fromUtf8 would otherwise stop
        // at its first byte.
        QString key;
        int64_t integer;
    } stores[] = {
        { "integer-from-huge-double.defaults", QStringLiteral("a"), max },
        { "integer-from-nan.defaults", QStringLiteral("a"), 0 },
        { "fuzzer-integer-cast.min.defaults", QString::fromUtf8("\0\0lPL ", 6), max },
    };
    for (const auto& store : stores) {
        SCOPED_TRACE(store.file);
        const QString source = QStringLiteral(PLENKO_TEST_DATA_DIR "/fuzz/userdefaults/") + QLatin1String(store.file);
        // The store opens a copy in the temporary directory, so whatever it writes back leaves the
        // test data as it is.
        const QString copy = m_dir.filePath(QLatin1String(store.file));
        ASSERT_TRUE(QFile::copy(source, copy));
        EXPECT_EQ(PLUserDefaults(copy).integerForKey(store.key), store.integer);
    }
}

TEST_F(UserDefaultsTest, ChangesAreAnnounced)
{
    auto defaults = open();
    int changes = 0;
    // The token is declared after the store and the counter, so it is destroyed before both; the
    // callback holds the counter by reference.
    PLObserverToken token = PLNotificationCenter::defaultCenter().observe(
        PLUserDefaultsDidChangeNotification, defaults.get(), [&](const PLNotification& notification) {
            // Counted before the check, so the second call, made for the removal, passes by
            // changes == 2 although the flag then reads false.
            ++changes;
            // Observers read the defaults again while being told; that must not deadlock.
            EXPECT_TRUE(static_cast<const PLUserDefaults*>(notification.object)->boolForKey(QStringLiteral("flag"))
                || changes == 2);
        });
    // The count is read directly after each call with no event loop in between, so on this thread
    // the notification has to arrive before the setter returns.
    defaults->setBool(true, QStringLiteral("flag"));
    EXPECT_EQ(changes, 1);
    defaults->setBool(true, QStringLiteral("flag"));
    EXPECT_EQ(changes, 1) << "the same value again is no change";
    defaults->removeObjectForKey(QStringLiteral("flag"));
    EXPECT_EQ(changes, 2);
    defaults->removeObjectForKey(QStringLiteral("flag"));
    EXPECT_EQ(changes, 2) << "nothing was stored any more";
    defaults->registerDefaults({ { QStringLiteral("other"), 1 } });
    EXPECT_EQ(changes, 2) << "registration is not a change of the user's values";
}

TEST_F(UserDefaultsTest, DamagedFileReadsAsEmpty)
{
    {
        // The inner scope closes the file, and so flushes the garbage to disk, before the store
        // opens it.
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PLDF garbage that is not a settings map \xff\xff\xff\xff\xff\xff\xff\xff");
    }
    auto defaults = open();
    defaults->registerDefaults({ { QStringLiteral("PLShowSchedulingMessages"), true } });
    EXPECT_TRUE(defaults->boolForKey(QStringLiteral("PLShowSchedulingMessages")));
    EXPECT_FALSE(defaults->objectForKey(QStringLiteral("PLDF")).isValid());

    // New values replace the damaged store instead of being lost.
    defaults->setBool(false, QStringLiteral("PLShowSchedulingMessages"));
    defaults->synchronize();
    defaults.reset();
    // A missing key reads as false too, and this new store has no registered default, so it takes
    // the line below to prove that the false was really stored.
    EXPECT_FALSE(open()->boolForKey(QStringLiteral("PLShowSchedulingMessages")));
    EXPECT_TRUE(open()->objectForKey(QStringLiteral("PLShowSchedulingMessages")).isValid());
}

TEST_F(UserDefaultsTest, UsableFromSeveralThreads)
{
    auto defaults = open();
    defaults->registerDefaults({ { QStringLiteral("shared"), 7 } });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied, as the loop changes it while the threads run. Each thread writes only its
        // own key, so a read that differs from the value just written means that the threads
        // disturb each other.
        threads.emplace_back([&defaults, t] {
            const QString key = QStringLiteral("thread%1").arg(t);
            for (int n = 0; n < 200; ++n) {
                defaults->setInteger(n, key);
                EXPECT_EQ(defaults->integerForKey(key), n);
                EXPECT_EQ(defaults->integerForKey(QStringLiteral("shared")), 7);
            }
        });
    }
    // The writers have to end before the final read: thread3 writes 0 to 199, so 199 is what must
    // remain.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(defaults->integerForKey(QStringLiteral("thread3")), 199);
    // Deliver the queued change notifications now, while nobody observes this address.
    QCoreApplication::processEvents();
}
