/*
 * Searches a client's text piece by piece and keeps the matches as ranges in rising order, with
 * one position marking the current match. Typed text comes in through setSearchString and commands
 * through performAction, which ignores what validateAction refuses. Both refresh the bar's count
 * and the overlay from the same list of matches. When the client announces a change the list is
 * only marked stale, and it is searched again before the next step. The overlay keeps no matches:
 * at each paint it asks the finder which are visible and the client for their rectangles.
 */
#include "grid/ui/PLTextFinder.h"

#include "grid/ui/PLFindBarContainer.h"
#include "grid/ui/PLTextFinderBarViewController.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>

/// Lies over the content view while matches are shown: dims everything but the visible matches and marks
/// the current one, which the client draws itself.
class PLTextFinderOverlay : public QWidget
{
public:
    PLTextFinderOverlay(PLTextFinder* finder, QWidget* content)
        : QWidget(content)
        , m_finder(finder)
    {
        // Clicks must reach the content view below, and without a system background that view
        // stays visible through the overlay.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(content->rect());
        // A child widget is not resized along with its parent, so the overlay watches the content
        // view's resize events. The filter only looks on and passes the result of the base class.
        content->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        PLTextFinderClient* client = m_finder ? m_finder->client() : nullptr;
        if (!client)
            return;
        QPainter painter(this);
        QPainterPath holes;
        std::vector<QRectF> current;
        const int currentMatch = m_finder->currentMatch();
        // The range at -1 stands for no current match and equals none of the visible ones.
        const PLTextRange currentRange
            = currentMatch >= 0 ? m_finder->matches()[size_t(currentMatch)] : PLTextRange { -1, 0 };
        for (const PLTextRange& match : m_finder->visibleMatches()) {
            for (const QRectF& rect : client->rectsForCharacterRange(match)) {
                // Each hole is one unit larger on every side, so a 40 by 12 rectangle leaves 42 by
                // 14 undimmed.
                holes.addRect(rect.adjusted(-1, -1, 1, 1));
                if (match == currentRange)
                    current.push_back(rect);
            }
        }
        QPainterPath dimmed;
        dimmed.addRect(QRectF(rect()));
        painter.fillPath(dimmed.subtracted(holes), QColor(0, 0, 0, 70));
        // With the current match scrolled out of view, only the dimming and the holes are painted.
        if (current.empty())
            return;
        // The current match: its cell draws itself there, the match lit on top.
        QPainterPath lit;
        for (const QRectF& rect : current)
            lit.addRect(rect.adjusted(-1, -1, 1, 1));
        // The client draws the whole cell, so the clip limits it to the match. It is lifted before
        // the marks are drawn, as their outline runs along the clip's edge and would lose its
        // outer half.
        painter.save();
        painter.setClipPath(lit);
        client->drawCharactersInRange(currentRange, painter);
        painter.restore();
        for (const QRectF& rect : current) {
            painter.setPen(QPen(QColor(230, 180, 0), 1));
            painter.setBrush(QColor(255, 230, 0, 110));
            painter.drawRoundedRect(rect.adjusted(-1, -1, 1, 1), 2, 2);
        }
    }

private:
    QPointer<PLTextFinder> m_finder;
};

PLTextFinder::PLTextFinder(QObject* parent)
    : QObject(parent)
{ }

// The overlay is a child of the content view and not of the finder, so it is deleted here; the
// pointer is null if the view went first. A bar with a parent is left to that parent.
PLTextFinder::~PLTextFinder()
{
    delete m_overlay.data();
    if (m_bar && !m_bar->parent())
        delete m_bar.data();
}

void PLTextFinder::setClient(PLTextFinderClient* client)
{
    if (client == m_client)
        return;
    cancelFindIndicator();
    // The overlay sits on the old client's content view; updateOverlay makes a new one when
    // needed.
    delete m_overlay.data();
    m_client = client;
    m_stale = true;
}

void PLTextFinder::setFindBarContainer(PLFindBarContainer* container)
{
    PLFindBarContainer* current = findBarContainer();
    if (container == current)
        return;
    // The bar is taken out only if the old container still holds this finder's bar, not another
    // one. The new container receives it at the next ShowFindInterface.
    if (current && m_bar && current->findBarView() == m_bar) {
        current->setFindBarVisible(false);
        current->setFindBarView(nullptr);
    }
    m_container = container;
    // The container is reached through findBarContainer(), which gives null once this host widget
    // is destroyed, so m_container is not used after that.
    m_containerHost = container ? container->findBarHost() : nullptr;
}

bool PLTextFinder::isFindBarVisible() const
{
    PLFindBarContainer* container = findBarContainer();
    return container && m_bar && container->findBarView() == m_bar && container->isFindBarVisible();
}

PLTextFinderBarViewController* PLTextFinder::findBar() const
{
    return m_bar;
}

QWidget* PLTextFinder::overlay() const
{
    return m_overlay;
}

bool PLTextFinder::validateAction(int action) const
{
    // performAction relies on these conditions: showing and hiding use the container, and hiding
    // uses the bar, without further checks. SetSearchString is valid with an empty search too,
    // which then clears the matches.
    switch (action) {
    case ShowFindInterface:
        return m_client && findBarContainer();
    case NextMatch:
    case PreviousMatch:
        return m_client && !m_searchString.isEmpty();
    case SetSearchString:
        return m_client != nullptr;
    case HideFindInterface:
        return isFindBarVisible();
    default:
        return false;
    }
}

void PLTextFinder::performAction(int action)
{
    if (!validateAction(action))
        return;
    switch (action) {
    case ShowFindInterface:
        // Made once and used again at later showings, so the text of the last search is still
        // there; selecting it all lets typing replace it.
        if (!m_bar) {
            m_bar = new PLTextFinderBarViewController;
            m_bar->performAction = [this](int barAction) { performAction(barAction); };
            m_bar->searchTextChanged = [this](const QString& text) { setSearchString(text); };
        }
        findBarContainer()->setFindBarView(m_bar);
        findBarContainer()->setFindBarVisible(true);
        m_bar->show();
        m_bar->searchField()->setFocus(Qt::OtherFocusReason);
        m_bar->searchField()->selectAll();
        updateBar();
        updateOverlay();
        break;
    case NextMatch:
        step(1);
        break;
    case PreviousMatch:
        step(-1);
        break;
    case SetSearchString:
        // The client's text changed: the same search again over the new text.
        findMatches();
        updateBar();
        updateOverlay();
        break;
    case HideFindInterface:
        // This also clears m_indicatorShown, so reopening the bar gives the count of the old
        // search but no highlight until the user steps or types.
        cancelFindIndicator();
        findBarContainer()->setFindBarVisible(false);
        m_bar->hide();
        if (m_client && m_client->finderContentView())
            m_client->finderContentView()->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
}

void PLTextFinder::noteClientStringWillChange()
{
    // Only marks the list: the old matches can still be read until the next search replaces them.
    m_stale = true;
}

void PLTextFinder::cancelFindIndicator()
{
    m_indicatorShown = false;
    if (m_overlay)
        m_overlay->hide();
}

void PLTextFinder::setSearchString(const QString& text)
{
    m_searchString = text;
    // Text typed in the field is already there; setting it again would move the cursor to the end
    // while the user is typing.
    if (m_bar && m_bar->searchField()->text() != text)
        m_bar->searchField()->setText(text);
    // Reset first, so that findMatches cannot carry over a position from the search before.
    m_current = -1;
    findMatches();
    if (!m_matches.empty()) {
        // While typing, the first match from the start of what is visible on is the current one.
        const std::vector<PLTextRange> visible
            = m_client ? m_client->visibleCharacterRanges() : std::vector<PLTextRange>();
        const qsizetype from = visible.empty() ? 0 : visible.front().location;
        // With matches at 30, 90 and 150 and the visible text starting at 120, the third becomes
        // current; starting at 200, none follows and the first is taken.
        const auto it = std::find_if(
            m_matches.begin(), m_matches.end(), [from](const PLTextRange& match) { return match.location >= from; });
        m_current = it == m_matches.end() ? 0 : int(it - m_matches.begin());
        m_indicatorShown = true;
    }
    updateBar();
    updateOverlay();
}

void PLTextFinder::findMatches()
{
    m_matches.clear();
    m_stale = false;
    if (!m_client || m_searchString.isEmpty())
        return;
    const uint64_t length = m_client->stringLength();
    const qsizetype needle = m_searchString.size();
    uint64_t index = 0;
    while (index < length) {
        PLTextRange piece;
        bool boundary = true;
        const QString text = m_client->stringAtIndex(index, &piece, &boundary);
        // A piece that ends at or before the index would not move the loop forward and it would
        // never end.
        if (text.isNull() || piece.end() <= qsizetype(index))
            break;
        qsizetype from = qsizetype(index) - piece.location;
        // The search goes on behind each match, so matches do not overlap: "aa" in "aaaa" is found
        // at 0 and 2, not at 1. An empty needle, which would never advance, was ruled out above.
        while ((from = text.indexOf(m_searchString, from, Qt::CaseInsensitive)) >= 0) {
            m_matches.push_back(PLTextRange { piece.location + from, needle });
            from += needle;
        }
        index = uint64_t(piece.end());
    }
    // After a change of text the position number is kept if it still exists: 5 with four matches
    // left becomes 0, and with none left -1.
    if (m_current >= int(m_matches.size()))
        m_current = m_matches.empty() ? -1 : 0;
}

void PLTextFinder::step(int direction)
{
    // The client's text may have changed since the last search, and old ranges could lead to the
    // wrong place.
    if (m_stale)
        findMatches();
    if (m_matches.empty()) {
        m_current = -1;
        updateBar();
        return;
    }
    // With three matches, next from 2 gives (2 + 1 + 3) % 3 = 0 and previous from 0 gives (0 - 1 +
    // 3) % 3 = 2; adding the count keeps the remainder from being negative. Without a current
    // match, next starts at the first and previous at the last.
    const int count = int(m_matches.size());
    // Wrapping at either end.
    m_current = m_current < 0 ? (direction > 0 ? 0 : count - 1) : (m_current + direction + count) % count;
    m_indicatorShown = true;
    showCurrent();
    updateBar();
    updateOverlay();
}

void PLTextFinder::showCurrent()
{
    if (!m_client || m_current < 0)
        return;
    m_client->scrollRangeToVisible(m_matches[size_t(m_current)]);
    m_client->selectFoundRange(m_matches[size_t(m_current)]);
}

std::vector<PLTextRange> PLTextFinder::visibleMatches() const
{
    std::vector<PLTextRange> visible;
    if (!m_client || m_matches.empty())
        return visible;
    for (const PLTextRange& range : m_client->visibleCharacterRanges()) {
        // The binary search needs the matches in rising order, as findMatches leaves them. Only
        // matches wholly inside count: in a range from 100 to 200, one at 198 of length 4 is left
        // out.
        auto it = std::lower_bound(m_matches.begin(), m_matches.end(), range.location,
            [](const PLTextRange& match, qsizetype location) { return match.location < location; });
        for (; it != m_matches.end() && it->end() <= range.end(); ++it)
            visible.push_back(*it);
    }
    return visible;
}

void PLTextFinder::updateBar()
{
    // The second value lets the bar tell a search without matches from no search at all.
    if (m_bar)
        m_bar->setMatchCount(int(m_matches.size()), !m_searchString.isEmpty());
}

void PLTextFinder::updateOverlay()
{
    QWidget* content = m_client ? m_client->finderContentView() : nullptr;
    const bool show = content && isFindBarVisible() && m_indicatorShown && !m_searchString.isEmpty();
    if (!show) {
        if (m_overlay)
            m_overlay->hide();
        return;
    }
    // The overlay may have been deleted with its content view, or the client may now show another
    // one; in both cases a new one is made.
    if (!m_overlay || m_overlay->parentWidget() != content) {
        delete m_overlay.data();
        m_overlay = new PLTextFinderOverlay(this, content);
    }
    m_overlay->setGeometry(content->rect());
    m_overlay->raise();
    m_overlay->show();
    // Showing an overlay that is already visible does not repaint it, so a new current match needs
    // this call.
    m_overlay->update();
}
