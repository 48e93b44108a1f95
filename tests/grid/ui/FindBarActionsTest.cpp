// The find bar alone, against a fake finder that records what the bar asks of it.
#include "grid/ui/PLTextFinder.h"
#include "grid/ui/PLTextFinderBarViewController.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Both lambdas keep a pointer to this object, so it must stay in place after attach() and exist
// whenever the bar calls them.
struct FakeFinder
{
    QList<int> actions;
    QStringList searches;
    void attach(PLTextFinderBarViewController& bar)
    {
        bar.performAction = [this](int action) { actions.append(action); };
        bar.searchTextChanged = [this](const QString& text) { searches.append(text); };
    }
};

} // namespace

TEST(FindBarActions, EveryControlAsksTheFinderForItsStandardAction)
{
    PLTextFinderBarViewController bar;
    FakeFinder finder;
    finder.attach(bar);
    bar.show();

    QTest::keyClicks(bar.searchField(), QStringLiteral("ab"));
    EXPECT_EQ(finder.searches, (QStringList { "a", "ab" })) << "the search follows the typing";
    // Return in the field counts as a request for the next match, hence the two NextMatch entries
    // at the head of the list below.
    QTest::keyClick(bar.searchField(), Qt::Key_Return);
    bar.nextButton()->click();
    bar.previousButton()->click();
    bar.doneButton()->click();
    // Escape goes to the bar itself and not to the field, and asks for the same action as the Done
    // button.
    QTest::keyClick(&bar, Qt::Key_Escape);
    EXPECT_EQ(finder.actions,
        (QList<int> { PLTextFinder::NextMatch, PLTextFinder::NextMatch, PLTextFinder::PreviousMatch,
            PLTextFinder::HideFindInterface, PLTextFinder::HideFindInterface }));

    // Without a finder the controls do nothing.
    PLTextFinderBarViewController alone;
    // This bar's callbacks were never set, so the click and the typing succeed only if the bar
    // copes with empty ones.
    alone.nextButton()->click();
    QTest::keyClicks(alone.searchField(), QStringLiteral("x"));
    EXPECT_EQ(alone.searchField()->text(), QStringLiteral("x"));
}
