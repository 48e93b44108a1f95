#pragma once

#include "platform/PLNotificationCenter.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class PLNewsFeed;
class QListWidget;
class QSplitter;
class QTextBrowser;
class QToolButton;
class QWidget;

/// The news window: the feed's items (title and date) beside the selected item's title and text.
/// Remote resources are not loaded; links open in the user's browser, http and https only. One instance
/// per process; it owns the feed and opens itself when the feed brings news.
class PLNewsWindowController
{
public:
    static PLNewsWindowController& sharedController();
    /// A controller of its own feed (the tests make theirs).
    explicit PLNewsWindowController(std::unique_ptr<PLNewsFeed> feed);
    ~PLNewsWindowController();

    void showWindow();
    bool isWindowVisible() const;
    void userDefaultsDidChange();

    void onBackBtnClicked();
    void onNextBtnClicked();
    void onToggleSidebarClicked();
    void onRefreshClicked();

    /// Whether a link of an item is opened, and opens it: http and https only, never an address with
    /// "ex path" in it.
    static bool shouldOpenLink(const QUrl& url);
    bool openLink(const QUrl& url);

    PLNewsFeed* feed() const { return m_feed.get(); }
    QWidget* window() const { return m_window; }
    QListWidget* feedTable() const { return m_feedTable; }
    QTextBrowser* webView() const { return m_webView; }
    QToolButton* backButton() const { return m_btnBack; }
    QToolButton* nextButton() const { return m_btnNext; }
    /// Whether the page says there is no news (no items, or none configured).
    bool showsNoNewsPage() const { return m_noNewsShown; }

private:
    void loadWindow();
    void reloadList();
    void selectRow(int row);
    void showSelectedItem();
    void updateButtonStates();
    void showNoNewsPage();
    void newsfeedDownloadFinished(const PLNotification& notification);

    std::unique_ptr<PLNewsFeed> m_feed;
    QPointer<QWidget> m_window;
    QSplitter* m_splitter = nullptr;
    QListWidget* m_feedTable = nullptr;
    QTextBrowser* m_webView = nullptr;
    QToolButton* m_btnBack = nullptr;
    QToolButton* m_btnNext = nullptr;
    bool m_noNewsShown = false;
    PLObserverToken m_finished;
    PLObserverToken m_newNews;
    PLObserverToken m_defaults;
};
