#pragma once

#include "grid/PLTextFinderIndex.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <vector>

class PLFindBarContainer;
class PLTextFinderBarViewController;
class PLTextFinderOverlay;
class QPainter;
class QWidget;

/// What a view offers the text finder: its text as one string made of pieces, the geometry of a range, a
/// drawing of it, and scrolling to it. The finder replaces nothing; going to a match selects where it is.
class PLTextFinderClient
{
public:
    virtual ~PLTextFinderClient() = default;
    virtual uint64_t stringLength() const = 0;
    /// The piece that holds the character and its range; a null string (outputs untouched) for none. With
    /// `endsWithSearchBoundary` set no match runs into the next piece.
    virtual QString stringAtIndex(uint64_t index, PLTextRange* effectiveRange, bool* endsWithSearchBoundary) const = 0;
    /// What is visible of the string.
    virtual std::vector<PLTextRange> visibleCharacterRanges() const = 0;
    /// The rectangles of a range in the content view's widget coordinates.
    virtual std::vector<QRectF> rectsForCharacterRange(const PLTextRange& range) const = 0;
    /// Draws what holds the range (the cell, whole) into a painter in the content view's widget coordinates.
    virtual void drawCharactersInRange(const PLTextRange& range, QPainter& painter) = 0;
    virtual void scrollRangeToVisible(const PLTextRange& range) = 0;
    /// The user went to the match (next, previous, Return in the bar): the view selects what holds it, so that
    /// the keyboard is there once the bar closes. Nothing by default.
    virtual void selectFoundRange(const PLTextRange& range) { (void)range; }
    /// The view the matches are shown over.
    virtual QWidget* finderContentView() = 0;
};

/// The program's text finder: a find bar in a scroll view's find-bar slot, incremental search while the
/// user types (ignoring case, never across two pieces), the matches that are visible highlighted and the
/// rest of the content dimmed, next and previous wrapping at the ends, and the number of matches in the
/// bar. Actions go by the numbers of the standard text-finder actions.
class PLTextFinder : public QObject
{
public:
    enum Action {
        ShowFindInterface = 1,
        NextMatch = 2,
        PreviousMatch = 3,
        SetSearchString = 7,
        HideFindInterface = 11,
    };

    explicit PLTextFinder(QObject* parent = nullptr);
    ~PLTextFinder() override;

    PLTextFinderClient* client() const { return m_client; }
    void setClient(PLTextFinderClient* client);
    PLFindBarContainer* findBarContainer() const { return m_containerHost ? m_container : nullptr; }
    void setFindBarContainer(PLFindBarContainer* container);
    bool isFindBarVisible() const;

    bool validateAction(int action) const;
    void performAction(int action);

    /// The client's string is about to change: the matches are found again when next needed.
    void noteClientStringWillChange();
    /// Takes the highlight away (it comes back with the next search).
    void cancelFindIndicator();

    QString searchString() const { return m_searchString; }
    /// Searches as the user types: the matches are found again and the first one after the current position
    /// becomes the current match.
    void setSearchString(const QString& text);
    const std::vector<PLTextRange>& matches() const { return m_matches; }
    /// The position of the current match in `matches`, −1 when none.
    int currentMatch() const { return m_current; }
    /// The matches that are visible now (those the overlay shows).
    std::vector<PLTextRange> visibleMatches() const;

    PLTextFinderBarViewController* findBar() const;
    QWidget* overlay() const;

private:
    void findMatches();
    void step(int direction);
    void showCurrent();
    void updateBar();
    void updateOverlay();

    PLTextFinderClient* m_client = nullptr;
    PLFindBarContainer* m_container = nullptr;
    /// Gone with the container's widget: the finder then has no container.
    QPointer<QWidget> m_containerHost;
    QPointer<PLTextFinderBarViewController> m_bar;
    QPointer<PLTextFinderOverlay> m_overlay;
    QString m_searchString;
    std::vector<PLTextRange> m_matches;
    int m_current = -1;
    bool m_stale = true;
    bool m_indicatorShown = false;
};
