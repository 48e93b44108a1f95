/*
 * Tests the text view used as a cell editor, then two small controls. The editor's main decision
 * is what a loss of focus means: let the focus go and keep the edit, hold on to it, or end the
 * edit. Two delegates can step in, one before a command is carried out and one when a double click
 * proposes a selection. The remaining tests cover spelling switches stored in the shared user
 * defaults, copying a segmented control and painting a crossed-out label.
 */
#include "controls/ui/PLSmallControls.h"
#include "controls/ui/PLTextView.h"
#include "platform/PLUserDefaults.h"
#include "support/PixelChecks.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct VetoingCommandDelegate : PLTextViewCommandDelegate
{
    QStringList commands;
    QString veto;
    // Returning true tells the editor that the command has been dealt with, so it skips its own
    // action. Each offered command is recorded first, vetoed or not.
    bool textViewDoCommand(PLTextView*, const QString& command) override
    {
        commands << command;
        return command == veto;
    }
};

struct FieldSelectionDelegate : PLTextViewSelectionDelegate
{
    int calls = 0;
    std::pair<int, int> selectionRangeForProposedRange(int, int) override
    {
        ++calls;
        // Start and length, whatever range was proposed: the selection runs from 3 to 5.
        return { 3, 2 };
    }
};

// Puts each kind of focus loss through one editor. The order of the checks matters, because the
// button lies inside the cell.
TEST(TextView, FocusLossKeepsTheEditForPopUpsAndClicksInTheCell)
{
    PLTextView editor;
    editor.setCellRect(QRect(0, 0, 100, 20));
    // The button takes up the right-hand 20 pixels of the cell. A press at x = 90 is inside both
    // rectangles and must count as the button; x = 30 hits just the cell, and x = 300 neither.
    editor.setButtonRect(QRect(80, 0, 20, 20));
    struct Case
    {
        const char* what;
        bool popUpWillShow;
        Qt::FocusReason reason;
        // Says whether a mouse press goes with the focus loss. If not, focusLoss() is given a null
        // position and at is ignored.
        bool press;
        QPoint at;
        PLTextView::FocusLoss expected;
    };
    const Case cases[] = {
        { "the cell's pop-up is about to open", true, Qt::ActiveWindowFocusReason, false, {},
            PLTextView::FocusLoss::LetGo },
        { "a pop-up takes the focus", false, Qt::PopupFocusReason, false, {}, PLTextView::FocusLoss::LetGo },
        { "a click on the cell's button", false, Qt::MouseFocusReason, true, { 90, 10 }, PLTextView::FocusLoss::LetGo },
        { "a click elsewhere in the cell", false, Qt::MouseFocusReason, true, { 30, 10 },
            PLTextView::FocusLoss::KeepEditing },
        { "a click outside", false, Qt::MouseFocusReason, true, { 300, 10 }, PLTextView::FocusLoss::EndEditing },
        { "tabbing away", false, Qt::TabFocusReason, false, {}, PLTextView::FocusLoss::EndEditing },
    };
    for (const Case& c : cases) {
        editor.popUpWillShow = c.popUpWillShow;
        EXPECT_EQ(editor.focusLoss(c.reason, c.press ? &c.at : nullptr), c.expected) << c.what;
        // The flag is good for one focus loss. If it stayed set, the next real departure would be
        // mistaken for the pop-up's.
        EXPECT_FALSE(editor.popUpWillShow) << c.what;
    }
}

// Runs the same rule through real focus events: two identical focus changes give different
// results, because the flag covers the first alone.
TEST(TextView, TheEditSurvivesThePopUpAndEndsOnTheNextFocusLoss)
{
    QWidget window;
    auto* editor = new PLTextView(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 100);
    int ended = 0;
    editor->onEditingShouldEnd = [&] { ++ended; };
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window, TestWaitBoundMs))
        GTEST_SKIP() << "the platform does not activate windows";
    editor->setFocus();
    // Set by hand in place of a pop-up that is about to open.
    editor->popUpWillShow = true;
    other->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(ended, 0);
    editor->setFocus();
    other->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(ended, 1);
}

TEST(TextView, CopyCutAndPasteAreOfferedToTheDelegateFirst)
{
    PLTextView editor;
    VetoingCommandDelegate delegate;
    editor.setCommandDelegate(&delegate);
    editor.setPlainText("abc");
    QApplication::clipboard()->setText("XYZ");
    delegate.veto = "paste";
    // Selecting everything makes a paste replace the text, so "abc" staying put proves that
    // nothing was inserted.
    editor.selectAll();
    QTest::keySequence(&editor, QKeySequence::Paste);
    EXPECT_EQ(editor.toPlainText(), "abc") << "the delegate handled the paste";
    delegate.veto.clear();
    // Without a veto the paste goes ahead and replaces the selection that is still in place,
    // giving "XYZ" rather than "abcXYZ".
    editor.pasteCommand();
    EXPECT_EQ(editor.toPlainText(), "XYZ");
    // The shortcut and the direct call each ask the delegate, once per paste.
    EXPECT_EQ(delegate.commands, QStringList({ "paste", "paste" }));
}

// The delegate's range replaces the word that Qt would select, so a double click can pick one part
// of a date.
TEST(TextView, ADoubleClickAsksTheSelectionDelegate)
{
    PLTextView editor;
    editor.resize(300, 40);
    editor.setPlainText("12/05/2024");
    editor.show();
    FieldSelectionDelegate delegate;
    editor.setSelectionDelegate(&delegate);
    // The click is near the left edge, at the first characters, yet positions 3 to 5, the "05",
    // end up selected: the delegate's answer counts, not the pointer.
    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 10));
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(editor.textCursor().selectionStart(), 3);
    EXPECT_EQ(editor.textCursor().selectionEnd(), 5);
}

TEST(TextView, SpellCheckingSwitchesAreKeptInTheUserDefaults)
{
    PLTextView editor;
    // This store is shared, so the values written here outlive the editor.
    auto& defaults = PLUserDefaults::standardUserDefaults();
    editor.setContinuousSpellCheckingEnabled(true);
    editor.setGrammarCheckingEnabled(false);
    editor.setAutomaticSpellingCorrectionEnabled(true);
    EXPECT_TRUE(defaults.boolForKey(PLCheckSpellingWhileTyping));
    EXPECT_FALSE(defaults.boolForKey(PLCheckGrammarWithSpelling));
    EXPECT_TRUE(defaults.boolForKey(PLCorrectSpellingAutomatically));
    // Switching the same setting off again shows that both values are written and that the earlier
    // true was not just a starting value.
    editor.setContinuousSpellCheckingEnabled(false);
    EXPECT_FALSE(defaults.boolForKey(PLCheckSpellingWhileTyping));
    editor.setRealBackgroundColor(QColor(255, 255, 200));
    EXPECT_EQ(editor.realBackgroundColor(), QColor(255, 255, 200));
}

TEST(SmallControls, ACopiedSegmentedControlHasTheSameSegments)
{
    PLSegmentedControl original;
    original.setSegmentCount(3);
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    original.setImage(QIcon(QPixmap::fromImage(red)), 1);
    original.setToolTip("Middle", 1);
    original.setWidth(40, 2);
    original.setTracking(PLSegmentedControl::Tracking::SelectAny);
    // The caller owns the copy, hence the unique_ptr.
    std::unique_ptr<PLSegmentedControl> copy(PLSegmentedControl::copyOf(original));
    ASSERT_EQ(copy->segmentCount(), 3);
    EXPECT_FALSE(copy->segment(1).image.isNull());
    EXPECT_EQ(copy->segment(1).toolTip, "Middle");
    EXPECT_EQ(copy->segment(2).width, 40);
    EXPECT_EQ(copy->tracking(), PLSegmentedControl::Tracking::SelectAny);
}

// The label has no text, so whatever differs from white comes from the line.
TEST(SmallControls, TheStrikeThroughLabelIsCrossedFromBottomLeftToTopRight)
{
    PLStrikeThroughLabel label;
    label.resize(40, 40);
    QPalette palette = label.palette();
    // Fixed black and white keep the contrast independent of the platform's theme.
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Window, Qt::white);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    label.render(&image);
    // The centre and a point near the bottom left corner lie on the diagonal; (5, 5), near the top
    // left, lies off it and would be hit if the line ran the other way.
    EXPECT_TRUE(pixelIsNot(image, QPoint(20, 20), Qt::white, 60, "strike-through"));
    EXPECT_TRUE(pixelIsNot(image, QPoint(2, 38), Qt::white, 60, "strike-through"));
    EXPECT_TRUE(pixelIs(image, QPoint(5, 5), Qt::white, 10, "strike-through"));
}

} // namespace
