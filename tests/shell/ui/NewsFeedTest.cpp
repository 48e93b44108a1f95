/*
 * Tests how the news feed plans its checks, downloads and parses RSS, and how the news window
 * shows the result. The fixture points the feed's address in the user defaults at a small HTTP
 * server on the local machine, so that each download runs through a real socket. A test sets the
 * server's answer, calls fetch(), and then reads the feed's items, the recorded notifications and
 * the planned check time. Time comes from the fixture's clock member, which stands still until a
 * test moves it. The defaults are shared by the process, so the fixture saves the keys it touches
 * and puts them back.
 */
#include "platform/PLLocalizedString.h"
#include "platform/PLNotificationCenter.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLNewsFeed.h"
#include "shell/ui/PLNewsWindowController.h"
#include "support/Waiting.h"

#include <QListWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A local HTTP server of one answer: the status and the body of every request, or no answer at all.
class FeedServer
{
public:
    FeedServer()
    {
        // No port is given, so the system picks a free one; url() must therefore ask the server
        // for it.
        m_server.listen(QHostAddress::LocalHost);
        // The sockets' and the server's callbacks capture this, so a FeedServer must stay where it
        // was built.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request may arrive in several pieces. They are gathered until the blank
                    // line that ends the HTTP headers; a GET has no body to wait for after it.
                    m_request += socket->readAll();
                    // A silent server leaves the connection open without a word, so only the
                    // client's own timeout can end the transfer. Such a request isn't counted
                    // either.
                    if (!m_request.contains("\r\n\r\n") || silent)
                        return;
                    ++requests;
                    lastRequest = m_request;
                    m_request.clear();
                    const QByteArray head = "HTTP/1.1 " + QByteArray::number(status)
                        + " X\r\nContent-Type: application/rss+xml\r\nConnection: close\r\nContent-Length: "
                        + QByteArray::number(body.size()) + "\r\n\r\n";
                    socket->write(head + body);
                    // Qt sends what is still waiting to be written before it closes the socket, so
                    // the answer goes out whole.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/news.rss").arg(m_server.serverPort()); }

    int status = 200;
    QByteArray body;
    bool silent = false;
    int requests = 0;
    QByteArray lastRequest;

private:
    QTcpServer m_server;
    QByteArray m_request;
};

QByteArray feed(const QByteArray& items)
{
    return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>N</title>" + items + "</channel></rss>";
}

// A null date leaves out the pubDate element altogether, which makes an undated item. The
// description is built from the title, so a test can tell whose text it sees.
QByteArray item(const char* title, const char* date, const char* link = "https://example.org/a")
{
    return QByteArray("<item><title>") + title + "</title><description>Text of " + title + "</description><link>" + link
        + "</link>" + (date ? QByteArray("<pubDate>") + date + "</pubDate>" : QByteArray()) + "</item>";
}

// Starts each test as a first start: news switched on, the server as the address, and no date of
// an earlier item or update.
class NewsFeed : public ::testing::Test
{
protected:
    NewsFeed()
    {
        // A key that isn't set is saved as an invalid QVariant. The destructor relies on that to
        // tell "remove it again" from "write the old value back".
        for (const QString& key : { PLNewsFeed::FeedURLKey, PLNewsFeed::LastItemDateKey, PLNewsFeed::LastUpdateDateKey,
                 PLNewsFeed::CheckForNewsKey })
            saved.insert(key, defaults().objectForKey(key));
        defaults().removeObjectForKey(PLNewsFeed::LastItemDateKey);
        defaults().removeObjectForKey(PLNewsFeed::LastUpdateDateKey);
        defaults().setObject(server.url(), PLNewsFeed::FeedURLKey);
        defaults().setBool(true, PLNewsFeed::CheckForNewsKey);
        // The whole userInfo of each finish is kept, because the tests read its Success and Error
        // entries and fetch() counts the list.
        finished = PLNotificationCenter::defaultCenter().observe(
            PLNewsDownloadFinished, nullptr, [this](const PLNotification& n) { finishes.append(n.userInfo); });
        fresh = PLNotificationCenter::defaultCenter().observe(
            PLNewNewsAvailable, nullptr, [this](const PLNotification&) { ++newNews; });
    }
    ~NewsFeed() override
    {
        for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
            if (it.value().isValid())
                defaults().setObject(it.value(), it.key());
            else
                defaults().removeObjectForKey(it.key());
        }
    }
    static PLUserDefaults& defaults() { return PLUserDefaults::standardUserDefaults(); }
    std::unique_ptr<PLNewsFeed> makeFeed()
    {
        // The feed gets a function and not a value, so a test that moves clock moves the time of a
        // feed that already exists.
        return std::make_unique<PLNewsFeed>([this] { return clock; });
    }
    // Runs one download to its end, good or bad. The count is taken before the start, so an
    // earlier finish can't be mistaken for this one. A failed ASSERT here leaves only fetch(), and
    // the test goes on.
    void fetch(PLNewsFeed& feed)
    {
        const qsizetype before = finishes.size();
        feed.performDownload();
        ASSERT_TRUE(waitUntil([this, before] { return finishes.size() > before; }, "the download finishes"));
    }

    FeedServer server;
    // Counted in minutes: the thirty minutes before the first check are clock + 30.
    PLDateTime clock = 13'000'000;
    QVariantMap saved;
    QList<QVariantMap> finishes;
    int newNews = 0;
    // The tokens come after the list and the counter, so they are destroyed before the members
    // their callbacks write to.
    PLObserverToken finished;
    PLObserverToken fresh;
};

// The start decides the delay: 30 without a stored update, 2 with one, and 60 after a check.
TEST_F(NewsFeed, ChecksComeThirtyMinutesAfterTheFirstStartTwoAfterLaterOnesThenEveryHour)
{
    auto first = makeFeed();
    EXPECT_EQ(first->nextCheckTime(), clock + 30);
    server.body = feed(item("One", "Tue, 10 Jun 2025 16:30:00 +0000"));
    clock += 30;
    fetch(*first);
    EXPECT_EQ(first->lastCheckTime(), clock);
    EXPECT_EQ(first->nextCheckTime(), clock + 60);
    // The user agent and the accepted types go with the request; the query names no machine.
    EXPECT_TRUE(server.lastRequest.contains("User-Agent: Plenko/"));
    EXPECT_TRUE(server.lastRequest.contains("Accept: application/rss+xml,*/*;q=0.1"));
    EXPECT_TRUE(server.lastRequest.contains("BVOSName=Linux"));
    EXPECT_FALSE(server.lastRequest.contains("BVMacAddress"));

    // A second feed stands for a later start of the application: it finds the update date that the
    // first one's download stored.
    auto later = makeFeed();
    EXPECT_EQ(later->nextCheckTime(), clock + 2);
    defaults().setBool(false, PLNewsFeed::CheckForNewsKey);
    // A running feed takes up the switch when it is told of the change; a new one, as below, reads
    // it when it is built.
    later->userDefaultsDidChange();
    EXPECT_EQ(later->nextCheckTime(), PLNoDate);
    auto off = makeFeed();
    EXPECT_EQ(off->nextCheckTime(), PLNoDate);
}

TEST_F(NewsFeed, OnlyANewerItemIsNewsAndItemsComeNewestFirst)
{
    auto news = makeFeed();
    // An afternoon item keeps its hour (a 12-hour reading would lose it).
    server.body = feed(
        item("Morning", "Tue, 10 Jun 2025 09:15:00 +0000") + item("Afternoon", "Tue, 10 Jun 2025 16:45:00 +0200"));
    // The afternoon item stands second in the feed but is the later one: 16:45 at +0200 is 14:45
    // UTC, after 09:15. It must therefore move to the front.
    fetch(*news);
    ASSERT_EQ(news->items().size(), 2);
    EXPECT_EQ(news->items().at(0).title, QStringLiteral("Afternoon"));
    EXPECT_EQ(news->items().at(0).date, PLNewsFeed::dateFromPubDate(QStringLiteral("Tue, 10 Jun 2025 14:45:00 +0000")));
    EXPECT_EQ(news->items().at(0).desc, QStringLiteral("Text of Afternoon"));
    EXPECT_EQ(newNews, 1);
    EXPECT_TRUE(finishes.last().value(QStringLiteral("Success")).toBool());

    // The same answer again brings no item newer than the newest one known, so the download
    // succeeds without a second notice of news.
    fetch(*news);
    EXPECT_EQ(newNews, 1);
    EXPECT_TRUE(finishes.last().value(QStringLiteral("Success")).toBool());
}

TEST_F(NewsFeed, BadFeedsAndAnswersEndInAnErrorAndAnEmptyList)
{
    auto news = makeFeed();
    server.body = feed(item("One", "Tue, 10 Jun 2025 16:30:00 +0000"));
    // A good download first gives the list an item, so the first bad answer has something to
    // clear.
    fetch(*news);
    ASSERT_EQ(news->items().size(), 1);

    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
    };
    QByteArray deep;
    for (int i = 0; i < 100; ++i)
        deep += "<a>";
    // Each case fails for its own reason. The 404 carries a well-formed feed, so the status alone
    // must reject it. The first 60 bytes of a feed end inside the channel's closing title tag. In
    // the entity case &b; stands for six times ten letters, so the title would grow to 180.
    const Case cases[] = {
        { "not found", 404, feed(item("One", nullptr)) },
        { "not RSS", 200, "<html><body>hello</body></html>" },
        { "cut short", 200, feed(item("One", nullptr)).left(60) },
        { "entity expansion", 200,
            "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
            "<rss><channel><item><title>&b;&b;&b;</title></item></channel></rss>" },
        { "deep nesting", 200, "<rss><channel>" + deep },
    };
    for (const Case& c : cases) {
        server.status = c.status;
        server.body = c.body;
        fetch(*news);
        EXPECT_TRUE(news->items().isEmpty()) << c.name;
        EXPECT_FALSE(finishes.last().value(QStringLiteral("Success")).toBool()) << c.name;
        EXPECT_FALSE(finishes.last().value(QStringLiteral("Error")).toString().isEmpty()) << c.name;
    }

    // No answer within the time allowed.
    server.status = 200;
    server.silent = true;
    // Shortened so that the feed gives up before waitUntil() does; fetch() still needs the finish
    // notification to return.
    news->setTransferTimeout(300);
    fetch(*news);
    EXPECT_FALSE(finishes.last().value(QStringLiteral("Success")).toBool());
    EXPECT_TRUE(news->items().isEmpty());
    // The next check is still planned.
    EXPECT_EQ(news->nextCheckTime(), clock + 60);
}

TEST_F(NewsFeed, WithoutAnAddressNothingIsFetchedAndTheWindowSaysSo)
{
    // The feed takes the address when it is built, hence a new one for each. An address that isn't
    // usable gives an empty request URL, and the timer then starts nothing and records no check.
    for (const char* address : { "", "ftp://example.org/news.rss", "file:///etc/passwd", "not an address" }) {
        defaults().setObject(QString::fromLatin1(address), PLNewsFeed::FeedURLKey);
        auto news = makeFeed();
        EXPECT_TRUE(news->requestUrl().isEmpty()) << address;
        news->timerFireMethod();
        EXPECT_FALSE(news->downloadActive()) << address;
        EXPECT_EQ(news->lastCheckTime(), PLNoDate) << address;
    }
    EXPECT_EQ(server.requests, 0);
    // The defaults still hold the loop's last address, so this window's feed has none it can use.
    PLNewsWindowController window(makeFeed());
    window.showWindow();
    EXPECT_TRUE(window.showsNoNewsPage());
    EXPECT_TRUE(window.webView()->toPlainText().contains(
        PLLocalizedString(QStringLiteral("PLNewsWindowStrings"), QStringLiteral("NoFeedConfigured"))));
}

TEST_F(NewsFeed, ItemsWithoutAnythingReadableAreLeftOutAndAFeedWithoutItemsIsASuccess)
{
    QList<PLNewsFeedItem> items;
    QString error;
    // An empty channel is a valid answer: parseFeed() returns true with an empty list, unlike the
    // broken feeds above.
    ASSERT_TRUE(PLNewsFeed::parseFeed(feed(""), &items, &error));
    EXPECT_TRUE(items.isEmpty());
    ASSERT_TRUE(PLNewsFeed::parseFeed(
        feed("<item><pubDate>yesterday</pubDate></item>" + item("Undated", nullptr)), &items, &error));
    // The first item has only a date, so there is nothing to read and it is dropped. The second
    // has a title and a text but no date; it stays, with 0 as its date.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().title, QStringLiteral("Undated"));
    EXPECT_EQ(items.first().date, 0);
}

TEST_F(NewsFeed, TheWindowShowsTheItemsAndOpensOnlyWebLinks)
{
    server.body
        = feed(item("First", "Tue, 10 Jun 2025 16:30:00 +0000") + item("Second", "Mon, 09 Jun 2025 08:00:00 +0000"));
    PLNewsWindowController window(makeFeed());
    window.showWindow();
    ASSERT_TRUE(waitUntil([&window] { return !window.feed()->downloadActive(); }, "the download finishes"));
    // The end of the download isn't yet the end of the display: the window fills its list in
    // posted work, which must run before the rows are counted.
    ASSERT_TRUE(waitForPostedWork("the window shows the download"));
    ASSERT_EQ(window.feedTable()->count(), 2);
    EXPECT_TRUE(window.feedTable()->item(0)->text().startsWith(QStringLiteral("First")));
    EXPECT_TRUE(window.webView()->toPlainText().contains(QStringLiteral("Text of First")));
    // The newest item is shown without a click. It is the first of two, so only the way forward is
    // open; after one step only the way back is.
    EXPECT_FALSE(window.backButton()->isEnabled());
    EXPECT_TRUE(window.nextButton()->isEnabled());
    window.onNextBtnClicked();
    EXPECT_TRUE(window.webView()->toPlainText().contains(QStringLiteral("Text of Second")));
    EXPECT_TRUE(window.backButton()->isEnabled());
    EXPECT_FALSE(window.nextButton()->isEnabled());

    struct Case
    {
        const char* url;
        bool opened;
    };
    // Only http and https addresses open, and even there a path with a space is refused, whether
    // it is written plainly or as %20.
    const Case cases[] = { { "https://example.org/news", true }, { "http://example.org/a", true },
        { "file:///etc/passwd", false }, { "javascript:alert(1)", false }, { "https://example.org/ex path/x", false },
        { "https://example.org/ex%20path", false } };
    for (const Case& c : cases)
        EXPECT_EQ(PLNewsWindowController::shouldOpenLink(QUrl(QString::fromLatin1(c.url))), c.opened) << c.url;

    // A failed fetch in the open window shows the page without news.
    server.status = 500;
    window.onRefreshClicked();
    ASSERT_TRUE(waitUntil([&window] { return !window.feed()->downloadActive(); }, "the download finishes"));
    ASSERT_TRUE(waitForPostedWork("the window shows the download"));
    EXPECT_TRUE(window.showsNoNewsPage());
}

} // namespace
