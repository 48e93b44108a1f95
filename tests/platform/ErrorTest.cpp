/*
 * Checks error values and their texts, a null that can be stored in a QVariant, and the handing of
 * work to the main thread. The error and null tests just build values and compare them. The
 * dispatch tests must themselves run on the main thread, since queued work waits there until the
 * test turns the event loop. Worker threads in them stand for callers from elsewhere.
 */
#include "platform/PLDispatch.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(Error, DefaultIsNoErrorAndProgramErrorsCarryTheirTexts)
{
    EXPECT_TRUE(PLError().isNull());

    // The arguments are code, description and reason. The empty description is not stored in
    // userInfo, yet localizedDescription() still has a text to give.
    const PLError error = PLError::plenko(2, QString(), QStringLiteral("File is corrupt or of the wrong format."));
    EXPECT_FALSE(error.isNull());
    EXPECT_EQ(error.domain(), PlenkoErrorDomain);
    EXPECT_EQ(error.code(), 2);
    EXPECT_EQ(error.localizedFailureReason(), QStringLiteral("File is corrupt or of the wrong format."));
    EXPECT_FALSE(error.userInfo().contains(PLLocalizedDescriptionKey)) << "only the texts given are stored";
    EXPECT_FALSE(error.localizedDescription().isEmpty()) << "a description is always available";

    const PLError described = PLError::plenko(3, QStringLiteral("Cannot open."));
    EXPECT_EQ(described.localizedDescription(), QStringLiteral("Cannot open."));
    EXPECT_TRUE(described.localizedFailureReason().isEmpty());

    // Two errors built separately from the same values are equal, so the comparison goes by
    // content.
    EXPECT_EQ(error, PLError::plenko(2, QString(), QStringLiteral("File is corrupt or of the wrong format.")));
    EXPECT_FALSE(error == described);
}

TEST(Error, ARefusedFileHasOneShapeWhoeverBuildsIt)
{
    // The expected reason is looked up in the string table, so the check holds in whatever
    // language the tests run.
    const QString corrupt = PLLocalizedString(
        QStringLiteral("LocalizableStrings"), QStringLiteral("File is corrupt or of the wrong format."));
    struct Case
    {
        const char* name;
        PLError error;
        qint64 code;
        QString reason;
        QString description;
        QString path;
    };
    // The arguments of damagedFile are reason, description, path and code, with 2 as the code when
    // none is given. The standard reason fills in when neither reason nor description is passed;
    // with just a description the reason stays empty.
    const Case cases[] = {
        { "damaged, no detail", PLError::damagedFile(), 2, corrupt, {}, {} },
        { "damaged with its reason", PLError::damagedFile(QStringLiteral("Bad tag at line 3")), 2,
            QStringLiteral("Bad tag at line 3"), {}, {} },
        // A file that cannot be opened says what happened instead of calling itself damaged.
        { "not opened", PLError::damagedFile({}, QStringLiteral("No such file"), QStringLiteral("/x.plp6")), 2, {},
            QStringLiteral("No such file"), QStringLiteral("/x.plp6") },
        { "an archive's own code", PLError::damagedFile(QStringLiteral("why"), QStringLiteral("what"), {}, 4864), 4864,
            QStringLiteral("why"), QStringLiteral("what"), {} },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.domain(), PlenkoErrorDomain) << c.name;
        EXPECT_EQ(c.error.code(), c.code) << c.name;
        EXPECT_EQ(c.error.localizedFailureReason(), c.reason) << c.name;
        // Read from userInfo because localizedDescription() would hide a missing entry behind its
        // fallback text.
        EXPECT_EQ(c.error.userInfo().value(PLLocalizedDescriptionKey).toString(), c.description) << c.name;
        EXPECT_EQ(c.error.userInfo().value(PLFilePathErrorKey).toString(), c.path) << c.name;
        EXPECT_EQ(c.error.userInfo().contains(PLFilePathErrorKey), !c.path.isEmpty()) << c.name;
    }
}

TEST(Error, SetErrorWritesOnlyWhenAsked)
{
    setError(nullptr, PLError::plenko(1, QStringLiteral("ignored"))); // must not crash
    PLError out;
    setError(&out, PLError::plenko(1, QStringLiteral("kept")));
    EXPECT_EQ(out.localizedDescription(), QStringLiteral("kept"));
}

TEST(Null, IsDistinctFromAMissingValue)
{
    const QVariant null = PLNull::variant();
    // The null is a valid QVariant, unlike a default-constructed one, and this is what tells
    // "null" from "no value".
    EXPECT_TRUE(null.isValid());
    EXPECT_TRUE(PLNull::isNull(null));
    EXPECT_FALSE(PLNull::isNull(QVariant()));
    EXPECT_FALSE(PLNull::isNull(QVariant(0)));

    // A list keeps its null slots, and they compare equal.
    const QVariantList list { 1, PLNull::variant(), 3 };
    EXPECT_EQ(list.size(), 3);
    EXPECT_TRUE(PLNull::isNull(list.at(1)));
    EXPECT_EQ(list.at(1), PLNull::variant());
}

namespace {

// Runs the event loop until done is set or a generous deadline passes (a hang fails instead of blocking).
void processEventsUntil(const std::atomic<bool>& done)
{
    QDeadlineTimer deadline(10000);
    // processEvents returns early when nothing is pending, so the loop keeps polling the flag,
    // which is atomic because a worker may set it.
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST(Dispatch, AsyncMainFromAWorkerRunsOnTheMainThreadLater)
{
    ASSERT_TRUE(isMainThread());
    std::atomic<bool> ran { false };
    std::atomic<bool> ranOnMain { false };
    // Starts as true, the opposite of what is expected, so the check fails if the worker never
    // writes it.
    std::atomic<bool> workerSawMain { true };
    std::thread worker([&] {
        workerSawMain = isMainThread();
        dispatchAsyncMain([&] {
            // Stored before ran, so that whoever sees ran as true also sees the final ranOnMain.
            ranOnMain = isMainThread();
            ran = true;
        });
    });
    // After the join the call is surely posted, and it cannot have run yet because the main thread
    // was blocked here.
    worker.join();
    EXPECT_FALSE(workerSawMain);
    EXPECT_FALSE(ran) << "nothing runs before the main thread turns its event loop";
    processEventsUntil(ran);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ranOnMain);
}

TEST(Dispatch, AsyncMainOnTheMainThreadIsDeferredAndOrdered)
{
    QString order;
    dispatchAsyncMain([&] { order += u'a'; });
    dispatchAsyncMain([&] { order += u'b'; });
    order += u'0';
    // One turn of the loop runs both queued calls in the order they were posted, after the 0 that
    // was added directly.
    QCoreApplication::processEvents();
    EXPECT_EQ(order, QStringLiteral("0ab"));
}

TEST(Dispatch, SyncMainWaitsForTheMainThread)
{
    std::atomic<bool> finished { false };
    // value and ranOnMain need not be atomic: both are written on the main thread, and the worker
    // reads value after dispatchSyncMain has returned.
    int value = 0;
    bool ranOnMain = false;
    std::thread worker([&] {
        dispatchSyncMain([&] {
            ranOnMain = isMainThread();
            value = 42;
        });
        // The work is done when dispatchSyncMain returns.
        EXPECT_EQ(value, 42);
        finished = true;
    });
    // The loop must turn before the join. Joining first would deadlock, with the worker waiting
    // for the main thread and the main thread for the worker.
    processEventsUntil(finished);
    worker.join();
    EXPECT_TRUE(ranOnMain);

    int direct = 0;
    // Queuing this call and waiting for it would never end, as the waiting thread is the one that
    // has to run it.
    dispatchSyncMain([&] { direct = 1; });
    EXPECT_EQ(direct, 1) << "runs at once on the main thread";
}
