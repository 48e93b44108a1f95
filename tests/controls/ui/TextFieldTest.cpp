/*
 * Follows an editing session of the text field from its first typed character to its end by
 * Escape, Return or loss of focus. The first change stores the text found at that moment as the
 * old value; Escape puts it back, while the other two endings keep what was typed. Each test
 * builds its own TextFieldWindow, which starts with the focus in the field.
 */
#include "controls/ui/PLTextField.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window with the field and a second widget that can take the keyboard.
struct TextFieldWindow
{
    // Declared before the two widgets because it is passed to them as their parent; it deletes
    // them as well.
    QWidget window;
    PLTextField* field = new PLTextField(&window);
    QLineEdit* other = new QLineEdit(&window);
    TextFieldWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        field->setFocus();
    }
};

} // namespace

TEST(TextField, EscapeRestoresTheValueFromBeforeTheFirstChange)
{
    TextFieldWindow w;
    w.field->setText("Design");
    QTest::keyClicks(w.field, "ed");
    EXPECT_TRUE(w.field->inEdit());
    EXPECT_EQ(w.field->oldValue(), "Design");
    // The text goes from "Designed" to "Designe", a second change within the same editing, which
    // must not overwrite the stored value.
    QTest::keyClick(w.field, Qt::Key_Backspace);
    EXPECT_EQ(w.field->oldValue(), "Design"); // still the value from before the first change
    QTest::keyClick(w.field, Qt::Key_Escape);
    EXPECT_EQ(w.field->text(), "Design");
    EXPECT_FALSE(w.field->inEdit());
    EXPECT_TRUE(w.field->hasFocus()); // keeps the keyboard by default
}

TEST(TextField, EscapeWithoutAnEditingDoesNothing)
{
    TextFieldWindow w;
    w.field->setText("Build");
    // An old value left over without an editing in progress must not be restored by Escape.
    w.field->setOldValue("stale");
    QTest::keyClick(w.field, Qt::Key_Escape);
    EXPECT_EQ(w.field->text(), "Build");
    EXPECT_TRUE(w.field->hasFocus());
}

TEST(TextField, EachEditingStartsFromTheValueItFound)
{
    TextFieldWindow w;
    w.field->setText("A");
    QTest::keyClicks(w.field, "1");
    QTest::keyClick(w.field, Qt::Key_Return);
    EXPECT_FALSE(w.field->inEdit());
    w.field->setText("B"); // changed in code between two editings
    QTest::keyClicks(w.field, "2");
    // The old value is taken afresh when typing starts, so it is "B" and not the "A" of the
    // finished editing.
    EXPECT_EQ(w.field->oldValue(), "B");
    QTest::keyClick(w.field, Qt::Key_Escape);
    EXPECT_EQ(w.field->text(), "B");
}

TEST(TextField, ReturnEndsTheEditingAndKeepsOrGivesUpTheKeyboard)
{
    // A fresh window per pass keeps focus and counters of one setting out of the other.
    for (const bool keep : { true, false }) {
        TextFieldWindow w;
        w.field->setShouldMakeFirstResponder(keep);
        int ended = 0;
        int finished = 0;
        w.field->setOnEditingDidEnd([&] { ++ended; });
        QObject::connect(w.field, &QLineEdit::editingFinished, [&] { ++finished; });
        QTest::keyClicks(w.field, "x");
        QTest::keyClick(w.field, Qt::Key_Return);
        EXPECT_FALSE(w.field->inEdit());
        EXPECT_EQ(ended, 1);
        // Qt may emit editingFinished on Return and again when the focus leaves, so more than one
        // is accepted; the field's own callback above must run exactly once.
        EXPECT_GE(finished, 1);
        EXPECT_EQ(w.field->hasFocus(), keep) << keep;
        // Escape after the Return has nothing to cancel.
        QTest::keyClick(w.field, Qt::Key_Escape);
        EXPECT_EQ(w.field->text(), "x");
    }
}

TEST(TextField, EscapeWithoutKeepingTheKeyboardLetsItGo)
{
    TextFieldWindow w;
    w.field->setShouldMakeFirstResponder(false);
    QTest::keyClicks(w.field, "abc");
    QTest::keyClick(w.field, Qt::Key_Escape);
    EXPECT_EQ(w.field->text(), "");
    EXPECT_FALSE(w.field->hasFocus());
}

TEST(TextField, LosingTheKeyboardEndsTheEditing)
{
    TextFieldWindow w;
    QTest::keyClicks(w.field, "abc");
    w.other->setFocus();
    // Lets pending events run, so the end of the editing is complete before it is checked.
    QApplication::processEvents();
    EXPECT_FALSE(w.field->inEdit());
    w.field->setFocus();
    QTest::keyClick(w.field, Qt::Key_Escape);
    // The focus loss accepted the text, so a later Escape has no earlier value to go back to.
    EXPECT_EQ(w.field->text(), "abc");
}
