/*
 * Tests the toolbar's filter and zoom pop-ups against a real document, without opening a document
 * window. Each test gives a pop-up the fixture's document, then either changes the project's
 * display config and reads the pop-up back, or picks an item and reads the project. Expected
 * filter titles are computed from the project itself, so the tests do not depend on a fixed set of
 * standard filters. Changes that are to be undone run inside an explicit undo group. The choices
 * that open a sheet are checked by finding the dialog under a host widget and cancelling it.
 */
#include "dialogs/ui/PLFilterEditSheetController.h"
#include "dialogs/ui/PLFilterParamSheetController.h"
#include "document/PLDocument.h"
#include "filters/PLFilterDescription.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLFilterPopUpButton.h"
#include "shell/ui/PLZoomPopUpButton.h"
#include "support/TestWindowController.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// The open sheet of the class over the window (the sheets are dialogs without meta-objects of their own).
template <class Sheet> Sheet* openPopUpSheetOf(const QWidget* window)
{
    // An ended sheet may stay a child of the window until its deferred deletion is processed, so
    // it is skipped here.
    for (QDialog* dialog : window->findChildren<QDialog*>()) {
        auto* sheet = dynamic_cast<Sheet*>(dialog);
        if (sheet && !sheet->isEnded())
            return sheet;
    }
    return nullptr;
}

// Expected titles come from the string table by key, so they hold in whatever language the table
// is loaded.
QString toolbarPopUpText(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key));
}

/// The items of a pop-up as text, separators as "-".
QStringList toolbarPopUpTitles(const QComboBox& popUp)
{
    QStringList titles;
    for (int i = 0; i < popUp.count(); ++i) {
        // QComboBox marks an inserted separator with this accessible description, which tells it
        // from an item that merely has no text.
        const bool separator
            = popUp.itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
        titles.append(separator ? QStringLiteral("-") : popUp.itemText(i));
    }
    return titles;
}

// The members' order matters: project is a reference into document, so document must be
// constructed first, and window is destroyed before the document that was given it as controller.
class ToolbarPopUps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document.setController(&window);
        // A known scale of 1.0 gives the zoom tests their starting index 2. The change is then
        // dropped from the undo stack, so that canUndo() in a test speaks only of what the test
        // did.
        step([this] { project.currentConfig()->setScaleFactor(1.0); });
        undo()->removeAllActions();
        ASSERT_EQ(undo()->groupingLevel(), 0);
    }
    PLUndoManager* undo() { return document.undoManager(); }
    // Closes one group around the change, so that a single undo() takes back exactly this change.
    // Call it with no group open, or the change becomes part of the outer group.
    template <class F> void step(F change)
    {
        undo()->beginUndoGrouping();
        change();
        undo()->endUndoGrouping();
    }
    // Adds the filter straight to the project's task filters, under its name and with the same
    // text as title. The tests call it before setDocument(), so the pop-up's list is built with
    // the filter present.
    std::shared_ptr<PLFilterDescription> addCustomTaskFilter(const QString& name)
    {
        auto filter = std::make_shared<PLFilterDescription>();
        filter->setName(name);
        filter->setTitle(name);
        filter->setIsCustom(true);
        filter->setFilterType(PLTaskFilterType);
        project.taskFilters().insert(name, filter);
        return filter;
    }
    /// The titles of the current view's standard filters in the pop-up's order.
    QStringList standardFilterTitles() const
    {
        QList<std::shared_ptr<PLFilterDescription>> standard;
        for (const auto& filter : project.filters()) {
            if (!filter->isCustom())
                standard.append(filter);
        }
        // Sorts with the filters' own title comparison; a plain string sort could order the titles
        // differently from the pop-up.
        std::sort(
            standard.begin(), standard.end(), [](const auto& a, const auto& b) { return a->compareTitle(*b) < 0; });
        QStringList titles;
        for (const auto& filter : standard)
            titles.append(filter->title());
        return titles;
    }

    PLDocument document;
    TestWindowController window;
    PLProject& project = *document.project();
};

} // namespace

TEST_F(ToolbarPopUps, FilterPopUpListsNoneTheStandardFiltersReapplyAndManage)
{
    PLFilterPopUpButton popUp;
    popUp.setDocument(&document);
    const QStringList standard = standardFilterTitles();
    ASSERT_FALSE(standard.isEmpty());
    const QStringList expected = QStringList { toolbarPopUpText("NoneFilter"), "-" } + standard
        + QStringList { "-", toolbarPopUpText("ReapplyFilter"), toolbarPopUpText("ManageCustomFilters") };
    EXPECT_EQ(toolbarPopUpTitles(popUp), expected);
    EXPECT_EQ(popUp.currentIndex(), 0);
    // Index 0 is "none" and index 1 a separator, so the first standard filter is at 2. Reapply and
    // manage are counted from the end because the number of filters varies.
    EXPECT_EQ(popUp.tagAt(0), PLFilterPopUpButton::NoneTag);
    EXPECT_EQ(popUp.tagAt(2), PLFilterPopUpButton::FilterTag);
    EXPECT_EQ(popUp.tagAt(popUp.count() - 2), PLFilterPopUpButton::ReapplyTag);
    EXPECT_EQ(popUp.tagAt(popUp.count() - 1), PLFilterPopUpButton::ManageTag);
    // Every item is enabled: the sheets that ask for values and manage the filters exist.
    for (int i = 0; i < popUp.count(); ++i) {
        if (popUp.tagAt(i) >= 0) {
            EXPECT_TRUE(popUp.isItemEnabled(i)) << popUp.itemText(i).toStdString();
        }
    }
}

TEST_F(ToolbarPopUps, ACurrentCustomFilterIsSelectedAfterBothSeparators)
{
    // Zulu goes in before Alpha, so the expected order shows sorting by title and not by
    // insertion.
    addCustomTaskFilter(QStringLiteral("Zulu"));
    const auto alpha = addCustomTaskFilter(QStringLiteral("Alpha"));
    PLFilterPopUpButton popUp;
    popUp.setDocument(&document);
    // With s standard filters the second separator is at 2 + s and the first custom filter at 3 +
    // s: for s = 4, the separator is at 6, Alpha at 7 and Zulu at 8.
    const qsizetype s = standardFilterTitles().size();
    EXPECT_EQ(toolbarPopUpTitles(popUp).mid(2 + s, 3), (QStringList { "-", "Alpha", "Zulu" }));

    step([&] { project.currentConfig()->setCurrentFilterName(alpha->name()); });
    EXPECT_EQ(popUp.currentIndex(), 3 + s);
    EXPECT_EQ(popUp.filterAt(popUp.currentIndex()), alpha);
}

TEST_F(ToolbarPopUps, ChoosingAFilterSetsTheViewsFilterWithUndo)
{
    PLFilterPopUpButton popUp;
    popUp.setDocument(&document);
    // The first filter that needs no parameters.
    int index = 2;
    // A filter that needs parameters would open a sheet instead of taking effect. The loop also
    // stops at an item without a filter, which the assertion below then reports.
    while (index < popUp.count() && popUp.filterAt(index) && popUp.filterAt(index)->needsParamEntry())
        ++index;
    const auto filter = popUp.filterAt(index);
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(popUp.isItemEnabled(index));
    step([&] { popUp.performItemAtIndex(index); });
    EXPECT_EQ(project.currentConfig()->currentFilterName(), filter->name());
    EXPECT_EQ(project.currentFilter(), filter);
    EXPECT_EQ(popUp.currentIndex(), index);

    // Reapplying keeps it; choosing none clears it; undo brings it back.
    step([&] { popUp.performItemAtIndex(popUp.count() - 2); });
    EXPECT_EQ(project.currentFilter(), filter);
    EXPECT_EQ(popUp.currentIndex(), index);
    step([&] { popUp.performItemAtIndex(0); });
    EXPECT_EQ(project.currentFilter(), nullptr);
    EXPECT_EQ(popUp.currentIndex(), 0);
    // Only the last step, choosing none, is taken back; the step that chose the filter stays in
    // force.
    undo()->undo();
    EXPECT_EQ(project.currentFilter(), filter);
    EXPECT_EQ(popUp.currentIndex(), index);
}

TEST_F(ToolbarPopUps, ReapplyingWithoutAFilterOnlyResetsThePopUp)
{
    PLFilterPopUpButton popUp;
    popUp.setDocument(&document);
    // Setting the index in code does not emit QComboBox's activated signal, so the handler is
    // called directly to play the user's choice of reapply.
    popUp.setCurrentIndex(popUp.count() - 2);
    popUp.onFilterClicked();
    EXPECT_EQ(popUp.currentIndex(), 0);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(ToolbarPopUps, AFilterThatAsksForParametersOpensItsSheetAndChangesNothingYet)
{
    const auto asking = addCustomTaskFilter(QStringLiteral("Between"));
    asking->setNeedsParamEntry(true);
    QWidget host;
    // The host owns the pop-up, and the sheets are looked for among the host's descendants.
    auto* popUp = new PLFilterPopUpButton(&host);
    popUp->setDocument(&document);
    const int index = popUp->findText(QStringLiteral("Between"));
    ASSERT_GE(index, 0);
    EXPECT_TRUE(popUp->isItemEnabled(index));
    popUp->performItemAtIndex(index);
    auto* sheet = openPopUpSheetOf<PLFilterParamSheetController>(&host);
    ASSERT_NE(sheet, nullptr) << "the values are asked first";
    EXPECT_EQ(sheet->filter(), asking);
    EXPECT_EQ(project.currentFilter(), nullptr);
    EXPECT_EQ(popUp->currentIndex(), 0) << "the pop-up shows the filter in force while the sheet asks";
    sheet->cancelButton()->click();
    // No event loop runs here, so deferred deletions are carried out by hand before the test goes
    // on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(project.currentFilter(), nullptr);
    EXPECT_FALSE(undo()->canUndo());

    // "Manage" opens the filter editor.
    popUp->performItemAtIndex(popUp->count() - 1);
    auto* editor = openPopUpSheetOf<PLFilterEditSheetController>(&host);
    ASSERT_NE(editor, nullptr);
    editor->cancelButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ToolbarPopUps, ZoomPopUpShowsACustomScaleAsANinthItem)
{
    PLZoomPopUpButton popUp;
    popUp.setDocument(&document);
    const QStringList levels { "50%", "75%", "100%", "125%", "150%", "200%", "300%", "400%" };
    EXPECT_EQ(toolbarPopUpTitles(popUp), levels);
    for (int i = 0; i < levels.size(); ++i)
        EXPECT_EQ(popUp.tagAt(i), levels.at(i).chopped(1).toLongLong());
    EXPECT_EQ(popUp.currentIndex(), 2);

    // The cases run in order on one pop-up. 0.8 adds a ninth item, 0.29 replaces it instead of
    // adding a tenth, and 1.5 matches a standard level, so the extra item goes. 0.29 also checks
    // rounding: 0.29 * 100 is slightly below 29 in floating point, and truncating would show 28%.
    // 3.333 rounds to 333%.
    const struct
    {
        double scale;
        int count;
        int selected;
        QString title;
        qint64 tag;
    } cases[] = {
        { 0.8, 9, 8, QStringLiteral("80%"), 80 },
        { 0.29, 9, 8, QStringLiteral("29%"), 29 },
        { 1.5, 8, 4, QStringLiteral("150%"), 150 },
        { 3.333, 9, 8, QStringLiteral("333%"), 333 },
        { 1.0, 8, 2, QStringLiteral("100%"), 100 },
    };
    for (const auto& c : cases) {
        project.currentConfig()->setScaleFactor(c.scale);
        EXPECT_EQ(popUp.count(), c.count) << c.scale;
        EXPECT_EQ(popUp.currentIndex(), c.selected) << c.scale;
        EXPECT_EQ(popUp.currentText(), c.title) << c.scale;
        EXPECT_EQ(popUp.tagAt(popUp.currentIndex()), c.tag) << c.scale;
    }
}

TEST_F(ToolbarPopUps, ChoosingAZoomLevelSetsTheViewsScaleWithUndo)
{
    PLZoomPopUpButton popUp;
    popUp.setDocument(&document);
    // Index 5 is the 200% level, which changeScale() reads from the selection and stores as the
    // factor 2.0.
    popUp.setCurrentIndex(5);
    step([&] { popUp.changeScale(); });
    EXPECT_DOUBLE_EQ(project.currentConfig()->scaleFactor(), 2.0);
    undo()->undo();
    EXPECT_DOUBLE_EQ(project.currentConfig()->scaleFactor(), 1.0);
    EXPECT_EQ(popUp.currentIndex(), 2);

    // Each view keeps its own scale; the pop-up follows the view shown.
    project.displayConfigForViewWithName(QStringLiteral("PLTaskSheet"))->setScaleFactor(0.75);
    // Showing the task sheet brings up the 0.75 stored for it, which matches the 75% level at
    // index 1.
    project.setCurrentViewName(QStringLiteral("PLTaskSheet"));
    EXPECT_EQ(popUp.currentIndex(), 1);
}
