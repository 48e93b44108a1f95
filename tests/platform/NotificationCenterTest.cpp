/*
 * Exercises a notification center from registration to delivery: observers are filtered by name
 * and sender, called in the order they registered, and removed by id or by a token that ends its
 * registration when destroyed. Most tests post on the main thread, where delivery has finished by
 * the time post returns. Posts from a worker are queued instead and need the event loop to run.
 * The other concern is lifetime: tokens and queued posts may outlast their center, and observers
 * may come and go during a delivery.
 */
#include "platform/PLNotificationCenter.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace {

const QString kChanged = QStringLiteral("PLTaskDidChange");
const QString kOther = QStringLiteral("PLLinksDidChange");
// Only the addresses of these two serve, as sender identities; their values are never read.
const int kDocA = 1;
const int kDocB = 2;

// Records which observers were called, in order.
struct Log
{
    std::vector<QString> calls;
    // The returned callback holds a pointer to this Log, so the Log must stay alive and in place
    // for as long as the callback can be called.
    std::function<void(const PLNotification&)> record(const QString& who)
    {
        return [this, who](const PLNotification&) { calls.push_back(who); };
    }
};

} // namespace

TEST(NotificationCenter, FiltersByNameAndSender)
{
    PLNotificationCenter center;
    Log log;
    center.addObserver(kChanged, nullptr, log.record("changed/any"));
    center.addObserver(kChanged, &kDocA, log.record("changed/A"));
    center.addObserver(QString(), nullptr, log.record("all/any"));
    center.addObserver(QString(), &kDocB, log.record("all/B"));
    center.addObserver(kOther, nullptr, log.record("other/any"));

    struct Case
    {
        QString name;
        const void* object;
        std::vector<QString> expected;
    };
    // A null sender at registration matches any sender, but a post with a null sender does not
    // reach observers bound to one: the third row leaves out "changed/A". An empty name likewise
    // matches every name.
    const Case cases[] = {
        { kChanged, &kDocA, { "changed/any", "changed/A", "all/any" } },
        { kChanged, &kDocB, { "changed/any", "all/any", "all/B" } },
        { kChanged, nullptr, { "changed/any", "all/any" } },
        { kOther, &kDocA, { "all/any", "other/any" } },
        { QStringLiteral("Unobserved"), &kDocB, { "all/any", "all/B" } },
    };
    for (const Case& c : cases) {
        log.calls.clear();
        center.post(c.name, c.object);
        EXPECT_EQ(log.calls, c.expected) << c.name.toStdString();
    }
}

TEST(NotificationCenter, DeliversNameSenderAndUserInfoInRegistrationOrder)
{
    PLNotificationCenter center;
    Log log;
    // Stays empty until the observer runs, so a delivery that never happened differs from one with
    // empty contents.
    std::optional<PLNotification> received;
    center.addObserver(QString(), nullptr, log.record("first, catch-all"));
    center.addObserver(kChanged, nullptr, [&](const PLNotification& n) {
        received = n;
        log.calls.push_back("second, named");
    });
    center.addObserver(QString(), nullptr, log.record("third, catch-all"));

    // Catch-all and named observers must be interleaved by registration; a center that served all
    // named ones first would put "second" in front.
    center.post(kChanged, &kDocA, { { QStringLiteral("Tasks"), QVariantList { 1, 2 } } });

    EXPECT_EQ(log.calls, (std::vector<QString> { "first, catch-all", "second, named", "third, catch-all" }));
    ASSERT_TRUE(received);
    EXPECT_EQ(received->name, kChanged);
    EXPECT_EQ(received->object, &kDocA);
    EXPECT_EQ(received->userInfo.value(QStringLiteral("Tasks")).toList().size(), 2);
}

TEST(NotificationCenter, RemovalAndAdditionDuringDelivery)
{
    PLNotificationCenter center;
    Log log;
    // Captured by reference below, because an observer's id is known only after its callback has
    // been handed over. Zero stands for "not registered yet".
    PLObserverId self = 0, later = 0, added = 0;
    center.addObserver(kChanged, nullptr, [&](const PLNotification&) {
        log.calls.push_back("remover");
        center.removeObserver(later);
        // Without this guard the second post would add another observer and the final count would
        // be 3.
        if (!added)
            added = center.addObserver(kChanged, nullptr, log.record("added"));
    });
    self = center.addObserver(kChanged, nullptr, [&](const PLNotification&) {
        log.calls.push_back("self");
        center.removeObserver(self);
    });
    later = center.addObserver(kChanged, nullptr, log.record("later"));

    center.post(kChanged);
    // "later" was removed before its turn; "added" joined after the delivery started.
    EXPECT_EQ(log.calls, (std::vector<QString> { "remover", "self" }));

    log.calls.clear();
    // The first post removed "self" and "later", so this one finds the remover and the observer it
    // added, which now gets its turn.
    center.post(kChanged);
    EXPECT_EQ(log.calls, (std::vector<QString> { "remover", "added" }));
    EXPECT_EQ(center.observerCount(), 2);

    center.removeObserver(later); // already gone
    // Zero is the id handed out when nothing was registered, so removing it must change nothing.
    center.removeObserver(0);
    EXPECT_EQ(center.observerCount(), 2);
}

TEST(NotificationCenter, TokenRemovesItsRegistration)
{
    PLNotificationCenter center;
    int calls = 0;
    auto count = [&](const PLNotification&) { ++calls; };
    {
        PLObserverToken token = center.observe(kChanged, nullptr, count);
        EXPECT_TRUE(token.isActive());
        center.post(kChanged);
        PLObserverToken moved = std::move(token);
        // The registration now belongs to `moved`. The old token must let go of it, and the next
        // post still counts because the move did not end it.
        EXPECT_FALSE(token.isActive());
        center.post(kChanged);
    }
    center.post(kChanged);
    // One call came while `token` owned the registration and one while `moved` did; the third post
    // came after the scope had ended it.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(center.observerCount(), 0);

    // Move-assigning over an active token ends the old registration.
    PLObserverToken held = center.observe(kChanged, nullptr, count);
    held = center.observe(kOther, nullptr, count);
    EXPECT_EQ(center.observerCount(), 1);

    // A released id stays registered until removed by hand.
    PLObserverId id = center.observe(kChanged, nullptr, count).release();
    EXPECT_EQ(center.observerCount(), 2);
    center.removeObserver(id);
    EXPECT_EQ(center.observerCount(), 1);

    // An observer without a callback is a caller's mistake: logged, and nothing is registered.
    LogCapture log;
    EXPECT_FALSE(center.observe(kChanged, nullptr, nullptr).isActive());
    EXPECT_EQ(center.addObserver(kChanged, nullptr, nullptr), 0u);
    EXPECT_EQ(center.observerCount(), 1);
    // One message for each of the two calls: observe must not report the same mistake twice.
    EXPECT_EQ(log.count(QStringLiteral("Soft assertion")), 2);
}

TEST(NotificationCenter, TokenMayOutliveItsCenter)
{
    // Declared outside the block so that the center is destroyed first; reset must then cope with
    // a center that is gone.
    PLObserverToken token;
    {
        PLNotificationCenter center;
        token = center.observe(kChanged, nullptr, [](const PLNotification&) {});
    }
    token.reset();
    EXPECT_FALSE(token.isActive());
}

TEST(NotificationCenter, TokenMayEndItsOwnRegistrationDuringDelivery)
{
    PLNotificationCenter center;
    int calls = 0;
    PLObserverToken token;
    // The callback reaches the token by reference, so the assignment has to be complete before the
    // first post. The reset inside it ends a registration whose callback is still running.
    token = center.observe(kChanged, nullptr, [&](const PLNotification&) {
        ++calls;
        token.reset();
    });
    center.post(kChanged);
    center.post(kChanged);
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, PostFromWorkerThreadIsDeliveredOnMainThread)
{
    PLNotificationCenter center;
    std::vector<QThread*> threads;
    QVariantMap info;
    center.addObserver(kChanged, &kDocA, [&](const PLNotification& n) {
        threads.push_back(QThread::currentThread());
        info = n.userInfo;
    });

    std::thread worker([&] { center.post(kChanged, &kDocA, { { QStringLiteral("Loaded"), true } }); });
    // Joining first makes the check of `threads` free of a race, as the worker can no longer touch
    // it.
    worker.join();
    EXPECT_TRUE(threads.empty()) << "a post from a worker must not run observers on the worker";

    // Runs the queued delivery; without it the observer would not be called before the checks.
    QCoreApplication::processEvents();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads.front(), QCoreApplication::instance()->thread());
    EXPECT_TRUE(info.value(QStringLiteral("Loaded")).toBool());
}

TEST(NotificationCenter, QueuedPostOutlivingItsCenterIsDropped)
{
    int calls = 0;
    {
        PLNotificationCenter center;
        center.addObserver(kChanged, nullptr, [&](const PLNotification&) { ++calls; });
        std::thread worker([&] { center.post(kChanged); });
        worker.join();
    }
    // The post was queued while the center lived, but its turn comes only here, after the center's
    // destruction.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenter, RegistrationFromManyThreads)
{
    PLNotificationCenter center;
    std::atomic<int> calls = 0;
    std::vector<std::thread> workers;
    // Sized before the workers start, so each thread appends to its own inner vector and the outer
    // one never reallocates.
    std::vector<std::vector<PLObserverId>> ids(4);
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < 200; ++i)
                ids[w].push_back(center.addObserver(kChanged, nullptr, [&](const PLNotification&) { ++calls; }));
            // Each worker drops its even-indexed half: 4 × 200 registrations leave 4 × 100 = 400.
            for (int i = 0; i < 200; i += 2)
                center.removeObserver(ids[w][i]);
        });
    }
    // Posting while the workers change the list tests concurrent access. The name matches no
    // observer, so `calls` stays at zero until the counted post.
    for (int i = 0; i < 50; ++i)
        center.post(kOther);
    for (std::thread& worker : workers)
        worker.join();

    EXPECT_EQ(center.observerCount(), 400);
    center.post(kChanged);
    EXPECT_EQ(calls.load(), 400);
    std::vector<PLObserverId> all;
    for (const auto& list : ids)
        all.insert(all.end(), list.begin(), list.end());
    // Sorting brings equal ids together for adjacent_find. Removed ids are in the list too, so an
    // id may not be handed out again after its removal.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "ids must be unique";
}

TEST(NotificationCenter, DefaultCenterIsShared)
{
    EXPECT_EQ(&PLNotificationCenter::defaultCenter(), &PLNotificationCenter::defaultCenter());
    int calls = 0;
    // The shared center outlives this test while the callback refers to a local, so the token has
    // to end the registration on leaving. A name of its own keeps other observers out of the
    // count.
    PLObserverToken token = PLNotificationCenter::defaultCenter().observe(
        QStringLiteral("NotificationCenterTestPing"), nullptr, [&](const PLNotification&) { ++calls; });
    PLNotificationCenter::defaultCenter().post(QStringLiteral("NotificationCenterTestPing"));
    EXPECT_EQ(calls, 1);
}
