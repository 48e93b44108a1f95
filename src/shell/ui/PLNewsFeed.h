#pragma once

#include "foundation/PLDateTime.h"
#include "shell/ui/PLNewsFeedItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

/// Posted by the feed when a fetch brought an item newer than any seen before (object: the feed).
inline const QString PLNewNewsAvailable = QStringLiteral("PLNewNewsAvailable");
/// Posted after every fetch (object: the feed); user info "Success" (bool) and, on failure, "Error" (text).
inline const QString PLNewsDownloadFinished = QStringLiteral("PLNewsDownloadFinished");

/// The news feed: an RSS document fetched from the address in the user default "PLNewsFeedURL" (http or
/// https; none configured means no fetch), first 30 minutes after the start (2 minutes when it was fetched
/// before), then every 60 minutes while periodic checks are on. Times are PLDateTime minutes of an
/// injectable clock; the check is a single-shot timer. The document is parsed in memory.
class PLNewsFeed : public QObject
{
public:
    static inline const QString FeedURLKey = QStringLiteral("PLNewsFeedURL");
    static inline const QString LastItemDateKey = QStringLiteral("PLLastNewsfeedItemDate");
    static inline const QString LastUpdateDateKey = QStringLiteral("PLLastNewsfeedUpdateDate");
    static inline const QString CheckForNewsKey = QStringLiteral("PLDefaultsCheckForNews");
    static constexpr int TimeoutMs = 30000;

    using Clock = std::function<PLDateTime()>;
    using Completion = std::function<void(const QString& error)>;

    explicit PLNewsFeed(Clock clock = {}, QObject* parent = nullptr);
    ~PLNewsFeed() override;

    /// Starts a fetch now unless one runs.
    void performDownload();
    /// Sends the request; nothing while one runs. The completion gets an empty text on success.
    void fetchNewsFeedWithCompletionBlock(Completion completion);
    /// The periodic-check default changed: on starts a fetch when nothing runs or waits; off cancels the
    /// pending check.
    void userDefaultsDidChange();
    /// The pending check fires (the timer calls it).
    void timerFireMethod();

    bool downloadActive() const { return m_downloadActive; }
    PLDateTime lastNewsDate() const { return m_lastNewsDate; }
    PLDateTime lastCheckTime() const { return m_lastCheckTime; }
    const QList<PLNewsFeedItem>& items() const { return m_items; }
    /// When the pending check fires; PLNoDate when none waits.
    PLDateTime nextCheckTime() const { return m_nextCheck; }
    PLDateTime now() const;
    /// The address of the request, with its query; empty when no valid http or https address is set.
    QUrl requestUrl() const;
    void setUserAgentString(const QString& agent) { m_userAgent = agent; }
    /// How long a request may take without an answer (30 s).
    void setTransferTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    /// Reads an RSS document: the items of /rss/channel/item, newest first. False with the parse error (and
    /// no items) for a document that is not RSS, is cut short, declares a document type (no entities are
    /// expanded) or nests too deeply.
    static bool parseFeed(const QByteArray& data, QList<PLNewsFeedItem>* items, QString* error);
    /// An RFC 2822 date as PLDateTime; PLNoDate when it cannot be read.
    static PLDateTime dateFromPubDate(const QString& text);

private:
    void scheduleCheck(PLDateTime at);
    void cancelCheck();
    void downloadDidFinish(QNetworkReply* reply);
    void reportError(const QString& error);
    void fetchDidEnd(const QString& error);

    Clock m_clock;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer* m_checkTimer = nullptr;
    PLDateTime m_nextCheck = PLNoDate;
    bool m_downloadActive = false;
    QString m_userAgent;
    int m_timeoutMs = TimeoutMs;
    Completion m_completion;
    PLDateTime m_lastNewsDate = PLNoDate;
    PLDateTime m_lastCheckTime = PLNoDate;
    QList<PLNewsFeedItem> m_items;
};
