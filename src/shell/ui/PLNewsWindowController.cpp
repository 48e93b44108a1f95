/*
 * Shows the items of a PLNewsFeed in a window with a list on the left and the selected item's page
 * on the right. The feed owns the data: the controller listens for its notifications, refills the
 * list and reads the items again by row number, so rows and items must stay in the same order. The
 * window is built on first use and afterwards only hidden and shown. Links clicked in the page go
 * through openLink, which hands only accepted addresses to the desktop.
 */
#include "shell/ui/PLNewsWindowController.h"

#include "platform/PLDateFormatter.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLNewsFeed.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString newsString(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLNewsWindowStrings"), QString::fromLatin1(key));
}

/// The item's page: its title and text, without anything loaded from elsewhere.
class PLNewsTextBrowser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

protected:
    // An empty result leaves the image or style sheet out, while the text of the page still
    // appears.
    QVariant loadResource(int type, const QUrl& name) override
    {
        // Only the program's own resources; a feed's images and style sheets stay where they are.
        if (name.scheme() == QLatin1String("qrc"))
            return QTextBrowser::loadResource(type, name);
        return {};
    }
};

} // namespace

PLNewsWindowController& PLNewsWindowController::sharedController()
{
    // Lives for the whole run; its window goes before the application object does.
    static PLNewsWindowController* controller = [] {
        auto* made = new PLNewsWindowController(std::make_unique<PLNewsFeed>());
        if (qApp)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, [made] {
                // The window goes first because its button and list handlers use m_feed. The
                // controller itself stays, so its observers can still be called after this.
                delete made->m_window;
                made->m_feed.reset();
            });
        return made;
    }();
    return *controller;
}

PLNewsWindowController::PLNewsWindowController(std::unique_ptr<PLNewsFeed> feed)
    : m_feed(std::move(feed))
{
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    m_finished = center.observe(
        PLNewsDownloadFinished, m_feed.get(), [this](const PLNotification& n) { newsfeedDownloadFinished(n); });
    // New items bring the window up even if it was closed or never built. The feed posts this
    // before the finished notification, so the window is already visible when
    // newsfeedDownloadFinished runs.
    m_newNews = center.observe(PLNewNewsAvailable, m_feed.get(), [this](const PLNotification&) { showWindow(); });
    // m_feed is null once the application is quitting, while the controller lives on and defaults
    // may still change.
    m_defaults = center.observe(PLUserDefaultsDidChangeNotification, nullptr, [this](const PLNotification&) {
        if (m_feed)
            userDefaultsDidChange();
    });
}

PLNewsWindowController::~PLNewsWindowController()
{
    delete m_window;
}

// Builds the window once; later calls return at once. Handlers that capture this are connected
// with the window as context, so they end when it is deleted.
void PLNewsWindowController::loadWindow()
{
    if (m_window)
        return;
    auto* window = new QWidget(nullptr, Qt::Window);
    m_window = window;
    // Closing only hides the window, so the widgets kept in the members stay valid and can be
    // shown again.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(newsString("WindowTitle"));
    window->resize(820, 520);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 6, 8, 6);
    const auto button = [&](const char* text, const char* tip, auto action) {
        auto* b = new QToolButton(window);
        b->setText(QString::fromUtf8(text));
        b->setToolTip(newsString(tip));
        QObject::connect(b, &QToolButton::clicked, window, action);
        bar->addWidget(b);
        return b;
    };
    button("\u2630", "ToolbarButtonToggleSidebarTooltip", [this] { onToggleSidebarClicked(); });
    m_btnBack = button("\u2039", "ToolbarButtonBackTooltip", [this] { onBackBtnClicked(); });
    m_btnNext = button("\u203A", "ToolbarButtonNextTooltip", [this] { onNextBtnClicked(); });
    bar->addStretch();
    button("\u21BB", "ToolbarButtonRefreshTooltip", [this] { onRefreshClicked(); });
    layout->addLayout(bar);
    m_splitter = new QSplitter(Qt::Horizontal, window);
    m_feedTable = new QListWidget(m_splitter);
    m_webView = new PLNewsTextBrowser(m_splitter);
    // The browser must not follow links itself: with this off a click only emits anchorClicked,
    // and openLink decides.
    m_webView->setOpenLinks(false);
    m_webView->setOpenExternalLinks(false);
    QObject::connect(m_webView, &QTextBrowser::anchorClicked, window, [this](const QUrl& url) { openLink(url); });
    m_splitter->addWidget(m_feedTable);
    m_splitter->addWidget(m_webView);
    // The list may shrink to nothing, which onToggleSidebarClicked relies on; the page may not.
    m_splitter->setCollapsible(0, true);
    m_splitter->setCollapsible(1, false);
    m_splitter->setSizes({ 260, 560 });
    layout->addWidget(m_splitter, 1);
    // Covers clicks, keys and selectRow alike, so whatever changes the row also changes the page
    // and the buttons.
    QObject::connect(m_feedTable, &QListWidget::currentRowChanged, window, [this](int) {
        showSelectedItem();
        updateButtonStates();
    });
}

bool PLNewsWindowController::isWindowVisible() const
{
    return m_window && m_window->isVisible();
}

void PLNewsWindowController::showWindow()
{
    loadWindow();
    // Read before show(), which would make it true in any case. A window already open is only
    // raised and refilled, without a new fetch.
    const bool wasVisible = m_window->isVisible();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    reloadList();
    if (wasVisible)
        return;
    // A fetch when checks are off, when there is nothing to show, or when the last one is over 30 minutes old.
    const bool checks = PLUserDefaults::standardUserDefaults().boolForKey(PLNewsFeed::CheckForNewsKey);
    const PLDateTime last = m_feed->lastCheckTime();
    // Items aren't kept between runs but the check time is, so a fresh start fetches because the
    // list is empty, whatever the time says. With checks on, items present and the last check at
    // 1000, opening at 1030 fetches nothing and opening at 1031 does.
    const PLDateTime since = last == PLNoDate ? 0 : m_feed->now() - last;
    if (!m_feed->downloadActive() && (!checks || m_feed->items().isEmpty() || since > 30))
        m_feed->performDownload();
}

void PLNewsWindowController::userDefaultsDidChange()
{
    m_feed->userDefaultsDidChange();
}

// Refills the list in the feed's order, so that row n is item n, and selects the newest item; an
// earlier selection is not kept.
void PLNewsWindowController::reloadList()
{
    if (!m_feedTable)
        return;
    // Clearing and selecting would otherwise call the row handler while the list is half filled.
    // With signals blocked, the page and the buttons have to be updated by hand below.
    const QSignalBlocker blocker(m_feedTable);
    m_feedTable->clear();
    PLDateFormatter formatter(PLDateFormatter::Style::Short, PLDateFormatter::Style::Short);
    for (const PLNewsFeedItem& item : m_feed->items()) {
        auto* row = new QListWidgetItem(
            item.title + QLatin1Char('\n') + formatter.stringFromDate(nsDateFromDateTime(item.date)));
        m_feedTable->addItem(row);
    }
    if (m_feed->items().isEmpty()) {
        showNoNewsPage();
    } else {
        m_feedTable->setCurrentRow(0);
        showSelectedItem();
    }
    updateButtonStates();
}

// A row out of range is ignored, so Back on the first row (-1) changes nothing. For a valid row
// the change signal brings up the page.
void PLNewsWindowController::selectRow(int row)
{
    if (m_feedTable && row >= 0 && row < m_feedTable->count())
        m_feedTable->setCurrentRow(row);
    updateButtonStates();
}

void PLNewsWindowController::showSelectedItem()
{
    // The row is checked against the feed too, because a finished fetch can change the items
    // before the list is refilled, and a hidden window keeps its old rows until it is shown again.
    // Without a matching item the page stays as it is.
    const int row = m_feedTable ? m_feedTable->currentRow() : -1;
    if (row < 0 || row >= m_feed->items().size())
        return;
    const PLNewsFeedItem& item = m_feed->items().at(row);
    m_noNewsShown = false;
    // Texts of the feed are escaped before they enter the page. In the description, line breaks
    // are turned into tags only after that, or the tags would be escaped as well.
    QString html = QStringLiteral("<h2>%1</h2>").arg(item.title.toHtmlEscaped());
    // The description is shown as text: a feed's markup does not run in the program.
    html += QStringLiteral("<p>%1</p>")
                .arg(item.desc.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    // Both places are filled in a single arg() call. Two calls in a row would search the inserted
    // link again and take the "%2" of an encoded "%2F" for a place to fill.
    if (!item.link.isEmpty())
        html
            += QStringLiteral("<p><a href=\"%1\">%2</a></p>").arg(item.link.toHtmlEscaped(), item.link.toHtmlEscaped());
    m_webView->setHtml(html);
}

// Tells a feed that is not set up from one that has nothing to show. The flag is set even if the
// window doesn't exist yet.
void PLNewsWindowController::showNoNewsPage()
{
    m_noNewsShown = true;
    if (!m_webView)
        return;
    QString html;
    if (m_feed->requestUrl().isEmpty()) {
        html = QStringLiteral("<p>%1</p>").arg(newsString("NoFeedConfigured").toHtmlEscaped());
    } else {
        // A page that can't be opened and an empty one end the same way, with the translated text.
        QFile page(QStringLiteral(":/NoNews.html"));
        html = page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
        if (html.isEmpty())
            html = QStringLiteral("<p>%1</p>").arg(newsString("NoNews").toHtmlEscaped());
    }
    m_webView->setHtml(html);
}

void PLNewsWindowController::updateButtonStates()
{
    // The buttons are made in loadWindow with the list, so a missing one means there is no window
    // yet.
    if (!m_btnBack)
        return;
    const int count = m_feedTable->count();
    // No selection (-1) counts as the first row. With 3 rows, row 0 allows only Next, row 1 both
    // and row 2 only Back; an empty list allows neither.
    const int row = std::max(0, m_feedTable->currentRow());
    m_btnBack->setEnabled(count > 0 && row > 0);
    m_btnNext->setEnabled(count > 0 && row < count - 1);
}

void PLNewsWindowController::onBackBtnClicked()
{
    selectRow(m_feedTable->currentRow() - 1);
}

void PLNewsWindowController::onNextBtnClicked()
{
    selectRow(m_feedTable->currentRow() + 1);
}

void PLNewsWindowController::onToggleSidebarClicked()
{
    QList<int> sizes = m_splitter->sizes();
    if (sizes.size() != 2)
        return;
    // The page takes over the width of the list: 260 and 560 become 0 and 820, and the next click
    // gives 260 and 560 again. The list comes back at 260 even if it was wider before; the bound
    // keeps the page from going negative in a narrow window.
    const int total = sizes[0] + sizes[1];
    sizes[0] = sizes[0] > 0 ? 0 : 260;
    sizes[1] = std::max(0, total - sizes[0]);
    m_splitter->setSizes(sizes);
}

void PLNewsWindowController::onRefreshClicked()
{
    // Does nothing while a fetch runs or no address is set; the result arrives through the
    // notifications.
    m_feed->performDownload();
}

bool PLNewsWindowController::shouldOpenLink(const QUrl& url)
{
    // Schemes such as file or mailto are refused, so a link in a feed can't open a local file.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    // The address as written and as decoded: an encoded space must not get around the rule.
    const QString address = QString::fromUtf8(url.toEncoded());
    return !address.contains(QLatin1String("ex path"))
        && !QUrl::fromPercentEncoding(url.toEncoded()).contains(QLatin1String("ex path"));
}

bool PLNewsWindowController::openLink(const QUrl& url)
{
    if (!shouldOpenLink(url))
        return false;
    return QDesktopServices::openUrl(url);
}

// A hidden window is left alone, since showWindow refills the list anyway. A visible one has been
// through loadWindow, so the list exists.
void PLNewsWindowController::newsfeedDownloadFinished(const PLNotification& notification)
{
    if (!isWindowVisible())
        return;
    // After a failure the list isn't refilled here; the feed has emptied its items by then, so the
    // next step clears the rows and shows the page without news.
    if (!notification.userInfo.contains(QStringLiteral("Error")))
        reloadList();
    if (m_feed->items().isEmpty()) {
        m_feedTable->clear();
        showNoNewsPage();
        updateButtonStates();
    }
}
