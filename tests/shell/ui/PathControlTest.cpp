/*
 * Tests the control that shows the current view and table as one title of two parts, each opening
 * its own menu. The fixture builds the control in a shown window, gives both parts a menu and
 * records which entries run. Selecting an item in a part is only the first step:
 * viewOrTableDidChange() brings the control's title up to date, and a resize to the size hint
 * makes room for it. The tests then compare widths with the font's own measure and click at points
 * derived from those widths.
 */
#include "shell/ui/PLPathControl.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// A path control in a shown window with a views menu ("Gantt Chart", "Task Sheet") and a tables menu
/// ("Entry", "Cost").
struct PathControlFixture
{
    QWidget window;
    // The window is the parent and deletes the control, so the fixture keeps a plain pointer.
    PLPathControl* control = new PLPathControl(&window);
    QMenu* views = new QMenu;
    QMenu* tables = new QMenu;
    QStringList chosen;

    PathControlFixture()
    {
        for (const char* title : { "Gantt Chart", "Task Sheet" })
            addItem(views, title);
        for (const char* title : { "Entry", "Cost" })
            addItem(tables, title);
        control->viewCell().setMenu(views);
        control->tableCell().setMenu(tables);
        window.resize(600, 60);
        window.show();
    }
    void addItem(QMenu* menu, const char* title)
    {
        QAction* item = menu->addAction(QString::fromLatin1(title));
        // Records the title when the item itself is triggered, which shows that the entry's own
        // action ran.
        QObject::connect(item, &QAction::triggered, item, [this, title] { chosen.append(QString::fromLatin1(title)); });
    }
    /// The width a text cell gives a title: the text and 2 points each side.
    double textWidth(const QString& title) const
    {
        // Measured with the control's own font, because the width of a title differs from one
        // machine to the next.
        return std::ceil(QFontMetricsF(control->cell().font()).horizontalAdvance(title)) + 4;
    }
    // No layout manages the control, so it has to be resized by hand; otherwise the click
    // positions worked out from the cell sizes could lie outside it.
    void showBoth(const QString& view, const QString& table)
    {
        control->setTableCellVisible(true);
        control->viewCell().selectItemWithTitle(view);
        control->tableCell().selectItemWithTitle(table);
        control->viewOrTableDidChange();
        control->resize(control->sizeHint());
    }
    // An open popup would take the next click, so menus are closed between clicks.
    void hideMenus()
    {
        views->hide();
        tables->hide();
    }
};

} // namespace

TEST(PathControl, WidthIsTheTitlesPlusTwentyPerPart)
{
    PathControlFixture f;
    f.control->viewCell().selectItemWithTitle(QStringLiteral("Task Sheet"));
    f.control->viewOrTableDidChange();
    EXPECT_EQ(f.control->cell().title(), QStringLiteral("Task Sheet"));
    EXPECT_DOUBLE_EQ(f.control->cell().cellSize().width(), f.textWidth(QStringLiteral("Task Sheet")) + 20);

    f.showBoth(QStringLiteral("Task Sheet"), QStringLiteral("Cost"));
    EXPECT_EQ(f.control->cell().title(), QStringLiteral("Task Sheet | Cost"));
    // Each part brings its own 20, so two parts add 40. The bar in the joined title isn't measured
    // as text.
    EXPECT_DOUBLE_EQ(f.control->cell().cellSize().width(),
        f.textWidth(QStringLiteral("Task Sheet")) + f.textWidth(QStringLiteral("Cost")) + 40);
    EXPECT_EQ(f.control->sizeHint().width(), int(std::ceil(f.control->cell().cellSize().width())));
    // Within narrow bounds each title is measured at most as wide as the bounds.
    EXPECT_DOUBLE_EQ(f.control->cell().cellSizeForBounds(QRectF(0, 0, 10, 22)).width(), 10 + 20 + 10 + 20);
}

TEST(PathControl, APartWithoutSelectionMeasuresItsFirstItem)
{
    PathControlFixture f;
    f.control->setTableCellVisible(true);
    f.control->viewCell().selectItemWithTitle(QStringLiteral("Task Sheet"));
    // An unknown title is reported with false and selects nothing. The part still needs a width,
    // so it measures the first item of its menu, "Entry".
    EXPECT_FALSE(f.control->tableCell().selectItemWithTitle(QStringLiteral("No such table")));
    EXPECT_EQ(f.control->tableCell().selectedItem(), nullptr);
    EXPECT_EQ(f.control->tableCell().titleForMeasuring(), QStringLiteral("Entry"));
    EXPECT_DOUBLE_EQ(f.control->cell().tableCellSize().width(), f.textWidth(QStringLiteral("Entry")) + 20);
    // The selected item is the one with the on state.
    f.control->tableCell().selectItemWithTitle(QStringLiteral("Cost"));
    EXPECT_TRUE(f.tables->actions().at(1)->isChecked());
    f.control->tableCell().selectItemWithTitle(QStringLiteral("Entry"));
    // Choosing "Entry" must also take the mark off "Cost", or two items would count as selected.
    EXPECT_FALSE(f.tables->actions().at(1)->isChecked());
}

TEST(PathControl, ClicksOpenThePartUnderThePointerAndTheGapDoesNothing)
{
    PathControlFixture f;
    f.showBoth(QStringLiteral("Gantt Chart"), QStringLiteral("Entry"));
    // The table part doesn't begin where the view part ends: 5 points further is still the gap, 12
    // points further is the table part.
    const double viewEnd = f.control->cell().viewCellSize().width();
    const int middle = f.control->height() / 2;
    const struct
    {
        const char* what;
        double x;
        bool views;
        bool tables;
    } cases[] = {
        { "view part", 5, true, false },
        { "last point of the view part", viewEnd - 1, true, false },
        { "gap between the parts", viewEnd + 5, false, false },
        { "table part", viewEnd + 12, false, true },
    };
    for (const auto& c : cases) {
        // The click returns while the menu is open, so the menu must be shown without waiting for
        // a choice; otherwise the test would stop here.
        QTest::mouseClick(f.control, Qt::LeftButton, Qt::NoModifier, QPoint(int(c.x), middle));
        EXPECT_EQ(f.views->isVisible(), c.views) << c.what;
        // Both menus are checked for every click, so opening the wrong one or both is noticed as
        // well.
        EXPECT_EQ(f.tables->isVisible(), c.tables) << c.what;
        f.hideMenus();
    }

    // Without the table part its place takes no clicks either.
    f.control->setTableCellVisible(false);
    // The control keeps its width here, so the point still lies inside it and only the hidden part
    // explains the answer.
    EXPECT_EQ(f.control->cell().partAtPoint(QPointF(viewEnd + 12, middle), f.control->rect()), PLPathCell::Part::None);
}

TEST(PathControl, ADisabledControlIgnoresClicks)
{
    PathControlFixture f;
    f.showBoth(QStringLiteral("Gantt Chart"), QStringLiteral("Entry"));
    f.control->setEnabled(false);
    // Asked directly, because Qt already keeps mouse events from a disabled widget: the click
    // below wouldn't show that the cell itself refuses. The point (5, 5) lies in the view part,
    // which opens when enabled.
    EXPECT_FALSE(f.control->cell().trackMouse(QPointF(5, 5), f.control->rect(), f.control, f.control->isEnabled()));
    QTest::mouseClick(f.control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(f.views->isVisible());
}

TEST(PathControl, ChoosingAnEntryRunsTheEntrysOwnActionAndANewMenuReplacesTheOld)
{
    PathControlFixture f;
    f.showBoth(QStringLiteral("Gantt Chart"), QStringLiteral("Entry"));
    QTest::mouseClick(f.control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    f.views->actions().at(1)->trigger();
    EXPECT_EQ(f.chosen, QStringList { QStringLiteral("Task Sheet") });
    f.hideMenus();

    // An item's action commonly rebuilds the menus: the old menu goes later, not under its own feet.
    QPointer<QMenu> old = f.views;
    auto* fresh = new QMenu;
    fresh->addAction(QStringLiteral("Resource Sheet"));
    f.control->viewCell().setMenu(fresh);
    // The QPointer turns null when the menu is deleted, so this shows that the old menu outlives
    // the call that replaced it.
    EXPECT_NE(old, nullptr);
    // The selection belongs to the menu's items: the new menu has none marked, so nothing is
    // selected.
    EXPECT_EQ(f.control->viewCell().selectedItem(), nullptr);
    // Carries out the posted deletion without an event loop. From here f.views points to a deleted
    // menu, so hideMenus() can't be called any more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(old, nullptr);
}
