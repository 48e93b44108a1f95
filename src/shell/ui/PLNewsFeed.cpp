/*
 * Fetches an RSS document over the network, keeps its items newest first and reports the result
 * through notifications. performDownload drives a check: it notes the time, calls
 * fetchNewsFeedWithCompletionBlock, and the reply reaches downloadDidFinish, which parses it and
 * hands over to fetchDidEnd; failures take the way through reportError. The stored completion then
 * announces new items, starts the timer for the next check and posts the result. m_downloadActive
 * keeps requests from overlapping, and m_nextCheck tells whether the timer waits, so the two
 * change together with the request and the timer.
 */
#include "shell/ui/PLNewsFeed.h"

#include "platform/PLLocalizedString.h"
#include "platform/PLNotificationCenter.h"
#include "platform/PLUserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScreen>
#include <QSysInfo>
#include <QTimer>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>

#ifndef PLENKO_VERSION
// Stands in when the build sets no version; programVersion() falls back to it only if the
// application has none either.
#define PLENKO_VERSION "0"
#endif

namespace {

constexpr PLDateTime firstCheckAfterMinutes = 30;
constexpr PLDateTime laterStartCheckAfterMinutes = 2;
constexpr PLDateTime checkIntervalMinutes = 60;
/// A feed nests a few levels; anything deeper is no feed.
constexpr int maximumDepth = 32;

PLUserDefaults& defaults()
{
    return PLUserDefaults::standardUserDefaults();
}

// Absence must stay apart from 0, since 0 is a real date (the first minute of 2000). A missing
// entry therefore gives PLNoDate, which the constructor reads as "never checked".
PLDateTime storedDate(const QString& key)
{
    const QVariant value = defaults().objectForKey(key);
    return value.isValid() ? dateTimeFromNumber(value) : PLNoDate;
}

QString newsString(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLNewsWindowStrings"), QString::fromLatin1(key));
}

QString programVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(PLENKO_VERSION) : version;
}

} // namespace

PLNewsFeed::PLNewsFeed(Clock clock, QObject* parent)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_network(new QNetworkAccessManager(this))
    , m_checkTimer(new QTimer(this))
    , m_userAgent(QStringLiteral("Plenko/%1").arg(programVersion()))
{
    m_checkTimer->setSingleShot(true);
    connect(m_checkTimer, &QTimer::timeout, this, [this] { timerFireMethod(); });
    m_lastNewsDate = storedDate(LastItemDateKey);
    m_lastCheckTime = storedDate(LastUpdateDateKey);
    // With checks off no timer starts here; userDefaultsDidChange begins when they are turned on.
    // With the clock at 1000, a first run checks at 1030, and a run that finds a stored check time
    // at 1002.
    if (defaults().boolForKey(CheckForNewsKey)) {
        const PLDateTime wait = m_lastCheckTime == PLNoDate ? firstCheckAfterMinutes : laterStartCheckAfterMinutes;
        scheduleCheck(now() + wait);
    }
}

PLNewsFeed::~PLNewsFeed()
{
    cancelCheck();
    if (m_reply)
        m_reply->abort();
}

PLDateTime PLNewsFeed::now() const
{
    return m_clock ? m_clock() : currentDateTime();
}

// Replaces any pending check, as starting a running QTimer restarts it. A time already past gives
// 0 minutes, so the timer fires as soon as the event loop runs. 60 minutes become 3,600,000 ms;
// the upper bound keeps the int that QTimer takes from overflowing, which would happen from about
// 35,792 minutes on.
void PLNewsFeed::scheduleCheck(PLDateTime at)
{
    m_nextCheck = at;
    const PLDateTime minutes = std::max<PLDateTime>(0, at - now());
    m_checkTimer->start(int(std::min<PLDateTime>(minutes * 60 * 1000, std::numeric_limits<int>::max())));
}

void PLNewsFeed::cancelCheck()
{
    m_nextCheck = PLNoDate;
    if (m_checkTimer)
        m_checkTimer->stop();
}

void PLNewsFeed::timerFireMethod()
{
    // Cleared here and not left to performDownload, which returns before its own cancelCheck when
    // no address is set. nextCheckTime() would otherwise go on naming a check that has already
    // fired.
    m_nextCheck = PLNoDate;
    m_checkTimer->stop();
    performDownload();
}

// May be called for a change of any default, so it must do nothing while a check waits or a
// request runs. Turning checks off leaves a running request alone; its completion reads the
// default again and then schedules nothing.
void PLNewsFeed::userDefaultsDidChange()
{
    if (defaults().boolForKey(CheckForNewsKey)) {
        if (!m_downloadActive && m_nextCheck == PLNoDate)
            performDownload();
    } else {
        cancelCheck();
    }
}

void PLNewsFeed::performDownload()
{
    // Without an address there is nothing to check: no request, no error in the log every hour.
    if (m_downloadActive || requestUrl().isEmpty())
        return;
    // A fetch started by hand takes the place of the waiting check; the next interval counts from
    // the end of this fetch.
    cancelCheck();
    // The time is stored before the request goes out, so a failed attempt counts as a check too.
    m_lastCheckTime = now();
    defaults().setObject(numberFromDateTime(m_lastCheckTime), LastUpdateDateKey);
    // Runs once the fetch has ended, with m_items already replaced or, after an error, emptied.
    // Order matters to observers: new items are announced first, then the next check is set, and
    // the finished notification comes last, when nextCheckTime() is up to date.
    fetchNewsFeedWithCompletionBlock([this](const QString& error) {
        if (!error.isEmpty()) {
            qWarning("Error: %s", qUtf8Printable(error));
        } else if (!m_items.isEmpty() && m_items.first().date > m_lastNewsDate) {
            // Looking at the first item is enough because parseFeed sorts newest first. With 500
            // stored, an item dated 500 stays quiet, while 501 is announced and stored, so a
            // restart doesn't announce it again.
            m_lastNewsDate = m_items.first().date;
            defaults().setObject(numberFromDateTime(m_lastNewsDate), LastItemDateKey);
            PLNotificationCenter::defaultCenter().post(PLNewNewsAvailable, this);
        }
        if (defaults().boolForKey(CheckForNewsKey))
            scheduleCheck(now() + checkIntervalMinutes);
        QVariantMap info { { QStringLiteral("Success"), error.isEmpty() } };
        if (!error.isEmpty())
            info.insert(QStringLiteral("Error"), error);
        PLNotificationCenter::defaultCenter().post(PLNewsDownloadFinished, this, info);
    });
}

QUrl PLNewsFeed::requestUrl() const
{
    QUrl url(defaults().stringForKey(FeedURLKey).trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    // What the service may want to tailor its news; no identifier of the machine or the user leaves it.
    QUrlQuery query(url);
    const QString identifier = QCoreApplication::organizationDomain().isEmpty()
        ? QStringLiteral("com.plenko.Plenko")
        : QCoreApplication::organizationDomain();
    query.addQueryItem(QStringLiteral("BVAppIdentifier"), identifier);
    // Only the language part is sent: "de_DE" gives "de".
    query.addQueryItem(QStringLiteral("BVLanguageCode"), QLocale().name().section(u'_', 0, 0));
    query.addQueryItem(QStringLiteral("BVOSName"), QStringLiteral("Linux"));
    query.addQueryItem(QStringLiteral("BVAppVersion"), programVersion());
    query.addQueryItem(QStringLiteral("BVOSVersion"), QSysInfo::prettyProductName());
    // primaryScreen() needs a QGuiApplication; the cast lets this method run under a plain
    // QCoreApplication as well.
    const QScreen* screen
        = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    const QSize size = screen ? screen->size() : QSize();
    query.addQueryItem(QStringLiteral("BVScreenSize"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    url.setQuery(query);
    return url;
}

void PLNewsFeed::fetchNewsFeedWithCompletionBlock(Completion completion)
{
    // The completion passed in is dropped without a call here; the one of the running request
    // stays in place.
    if (m_downloadActive)
        return;
    // Stored before the address is checked, because reportError delivers its text through
    // m_completion. Without an address the completion thus runs before this method returns.
    m_completion = std::move(completion);
    const QUrl url = requestUrl();
    if (url.isEmpty()) {
        m_items.clear();
        reportError(newsString("NoFeedConfigured"));
        return;
    }
    QNetworkRequest request(url);
    // Each check needs the feed as it is now, so Qt's network cache is neither read nor filled.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A stalled transfer is aborted by Qt and then arrives in downloadDidFinish as a reply with an
    // error, like other network failures.
    request.setTransferTimeout(m_timeoutMs);
    request.setRawHeader("Accept", "application/rss+xml,*/*;q=0.1");
    // An empty agent string leaves the header to Qt.
    if (!m_userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    m_reply = m_network->get(request);
    if (!m_reply) {
        reportError(newsString("DownloadError"));
        return;
    }
    m_downloadActive = true;
    // The lambda holds its own pointer, so it handles the reply that finished, whatever m_reply
    // refers to by then.
    QNetworkReply* reply = m_reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { downloadDidFinish(reply); });
}

void PLNewsFeed::downloadDidFinish(QNetworkReply* reply)
{
    // The reply is still emitting its signal, so it can't be deleted directly; deleteLater also
    // keeps it readable for the rest of this method.
    reply->deleteLater();
    // Reset before the completion runs, so that code called from there can start another fetch.
    m_downloadActive = false;
    // Without an HTTP status the attribute is empty and toInt() gives 0, which is let through. Of
    // the real codes only 200 passes: a 204 is no error to Qt but ends here as "HTTP 204".
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || (status != 0 && status != 200)) {
        m_items.clear();
        const QString reason
            = reply->error() != QNetworkReply::NoError ? reply->errorString() : QStringLiteral("HTTP %1").arg(status);
        reportError(newsString("RetrieveError") + QStringLiteral(" (") + reason + QLatin1Char(')'));
        return;
    }
    QString error;
    QList<PLNewsFeedItem> items;
    // Parsed into a local list. Each failure empties m_items, so items() reflects the last
    // finished fetch and never mixes two documents.
    if (!parseFeed(reply->readAll(), &items, &error)) {
        m_items.clear();
        reportError(newsString("ParseError") + QStringLiteral(" (") + error + QLatin1Char(')'));
        return;
    }
    m_items = items;
    fetchDidEnd(QString());
}

void PLNewsFeed::reportError(const QString& error)
{
    m_downloadActive = false;
    // An empty text means success to the completion, so a failure without a text gets a general
    // one.
    fetchDidEnd(error.isEmpty() ? newsString("RetrieveError") : error);
}

void PLNewsFeed::fetchDidEnd(const QString& error)
{
    // Taken out of the member before the call: the completion may lead to a new fetch, which
    // stores its own completion in m_completion.
    Completion completion = std::exchange(m_completion, {});
    if (completion)
        completion(error);
}

PLDateTime PLNewsFeed::dateFromPubDate(const QString& text)
{
    // The offset is applied before the conversion, so dates from different zones sort correctly:
    // 10:00 +0200 counts as 08:00 UTC.
    const QDateTime date = QDateTime::fromString(text.trimmed(), Qt::RFC2822Date);
    return date.isValid() ? dateTimeFromNSDate(date.toUTC()) : PLNoDate;
}

// Walks the document as a stream; path holds the open elements from the root down, so its size is
// the current depth. raiseError makes atEnd() true, which ends the loop at the next test. The
// caller's list is filled only after the whole document was read, so a document cut short yields
// no items. items must not be null; error may be.
bool PLNewsFeed::parseFeed(const QByteArray& data, QList<PLNewsFeedItem>* items, QString* error)
{
    items->clear();
    QXmlStreamReader reader(data);
    // Entities of a document type are neither declared nor expanded: a feed needs none.
    reader.setEntityExpansionLimit(0);
    QStringList path;
    bool sawRss = false;
    QVariantMap values;
    QString child;
    QString text;
    QList<PLNewsFeedItem> result;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        switch (token) {
        case QXmlStreamReader::DTD:
            reader.raiseError(QStringLiteral("document type declarations are not accepted"));
            break;
        case QXmlStreamReader::StartElement:
            path.append(reader.name().toString());
            if (path.size() > maximumDepth) {
                reader.raiseError(QStringLiteral("the document nests too deeply"));
                break;
            }
            if (path.size() == 1) {
                if (path.first() != QLatin1String("rss")) {
                    reader.raiseError(QStringLiteral("the document is no RSS feed"));
                    break;
                }
                sawRss = true;
            }
            if (path.size() == 3 && path.at(1) == QLatin1String("channel") && path.at(2) == QLatin1String("item"))
                values.clear();
            // Depth 4 is a direct child of an item, as in rss, channel, item, title. Text starts
            // afresh for each.
            if (path.size() == 4 && path.at(2) == QLatin1String("item")) {
                child = path.last();
                text.clear();
            }
            break;
        case QXmlStreamReader::Characters:
            // Text directly inside the child is collected, possibly in several pieces. Elements
            // nested deeper are skipped with their text, so "a", a nested "b" and "c" give "ac".
            if (path.size() == 4)
                text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            if (path.size() == 4 && !child.isEmpty()) {
                if (child.compare(QLatin1String("pubDate"), Qt::CaseInsensitive) == 0) {
                    const PLDateTime date = dateFromPubDate(text);
                    // An unreadable date is left out, and the item keeps its default date of 0.
                    if (date != PLNoDate)
                        values.insert(child, QVariant::fromValue<qint64>(date));
                } else {
                    values.insert(child, text.trimmed());
                }
                child.clear();
            } else if (path.size() == 3 && path.at(2) == QLatin1String("item")) {
                if (std::optional<PLNewsFeedItem> item = PLNewsFeedItem::fromDictionary(values))
                    result.append(*item);
            }
            // Removed last, since the tests above need the closing element still on the path.
            if (!path.isEmpty())
                path.removeLast();
            break;
        default:
            break;
        }
    }
    if (reader.hasError() || !sawRss) {
        if (error)
            *error = reader.hasError() ? reader.errorString() : QStringLiteral("the document is no RSS feed");
        return false;
    }
    // Stable, so items of the same date keep the feed's order. Dates 0, 500, 500 become 500, 500,
    // 0: items without a date come after those dated later than the start of 2000.
    std::stable_sort(
        result.begin(), result.end(), [](const PLNewsFeedItem& a, const PLNewsFeedItem& b) { return a.date > b.date; });
    *items = result;
    return true;
}
