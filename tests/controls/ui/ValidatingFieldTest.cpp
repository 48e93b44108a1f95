/*
 * Types into two line edits in a real window and checks when the attached helper asks its check,
 * lets the focus go and runs its action. A helper counts as editing once the user has typed, and a
 * refusal keeps that edit open. Tests that need the focus skip where the platform does not
 * activate windows.
 */
#include "controls/ui/PLValidatingField.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// A window with two validating fields.
struct TwoFields
{
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    // The helpers must stay declared below the line edits they attach to, because members are
    // initialised in declaration order.
    PLValidatingField* firstHelper = PLValidatingField::attach(first);
    PLValidatingField* secondHelper = PLValidatingField::attach(second);
    bool active = false;

    TwoFields()
    {
        window.setGeometry(100, 100, 300, 120);
        first->setGeometry(10, 10, 200, 24);
        second->setGeometry(10, 50, 200, 24);
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window, TestWaitBoundMs);
    }
};

void settle()
{
    // Several rounds, because handling one event can post another, such as a focus change put off
    // until later.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

TEST(ValidatingField, TypingMarksOnlyWhatTheUserTyped)
{
    TwoFields w;
    int marks = 0;
    w.firstHelper->setTypingMark([&marks] { ++marks; });
    EXPECT_EQ(PLValidatingField::attach(w.first), w.firstHelper);
    EXPECT_EQ(PLValidatingField::of(w.first), w.firstHelper);
    // setText does not emit textEdited, the signal QLineEdit keeps for user input. These checks
    // need no focus and so run before the skip.
    w.first->setText(QStringLiteral("set by the page"));
    EXPECT_EQ(marks, 0);
    EXPECT_FALSE(w.firstHelper->isEditing());
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    w.first->setFocus();
    QTest::keyClicks(w.first, QStringLiteral("ab"));
    EXPECT_EQ(marks, 2);
    EXPECT_TRUE(w.firstHelper->isEditing());
}

TEST(ValidatingField, RefusalKeepsTheFocusAndRunsNoAction)
{
    TwoFields w;
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    bool accept = false;
    int checks = 0;
    int actions = 0;
    w.firstHelper->setTextShouldEndEditing([&](const QString&) {
        ++checks;
        return accept;
    });
    w.firstHelper->setAction([&actions] { ++actions; });
    w.first->setFocus();
    // Return in a field nobody typed into asks nothing.
    QTest::keyClick(w.first, Qt::Key_Return);
    EXPECT_EQ(checks, 0);
    QTest::keyClicks(w.first, QStringLiteral("x"));
    for (Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab }) {
        QTest::keyClick(w.first, key);
        settle();
        EXPECT_TRUE(w.first->hasFocus()) << key;
    }
    // Each of the three keys asked once: a refusal leaves the edit open, so the next key asks
    // again.
    EXPECT_EQ(checks, 3);
    // Losing the focus: the field takes it back.
    w.second->setFocus();
    settle();
    EXPECT_TRUE(w.first->hasFocus());
    EXPECT_EQ(actions, 0);
    EXPECT_FALSE(endEditing(&w.window));
    EXPECT_TRUE(w.first->hasFocus());
    accept = true;
    EXPECT_TRUE(endEditing(&w.window));
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(w.first->hasFocus()) << "the window takes the keyboard";
    EXPECT_TRUE(endEditing(&w.window)) << "nothing is edited any more";
    EXPECT_EQ(actions, 1);
}

TEST(ValidatingField, TwoRefusingFieldsDoNotTakeTheFocusFromEachOther)
{
    TwoFields w;
    if (!w.active)
        GTEST_SKIP() << "the platform does not activate windows";
    int firstChecks = 0;
    int secondChecks = 0;
    w.firstHelper->setTextShouldEndEditing([&](const QString&) {
        ++firstChecks;
        return false;
    });
    w.secondHelper->setTextShouldEndEditing([&](const QString&) {
        ++secondChecks;
        return false;
    });
    w.first->setFocus();
    QTest::keyClicks(w.first, QStringLiteral("x"));
    // The second field holds an edit of its own too.
    Q_EMIT w.second->textEdited(QStringLiteral("y"));
    // The first field refuses and takes the focus back. The second then loses it with its own edit
    // open and must not ask, or both would pull at the focus without end. Ten rounds of events
    // give such a loop time to show.
    w.second->setFocus();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(w.first->hasFocus());
    EXPECT_EQ(firstChecks, 1);
    EXPECT_EQ(secondChecks, 0);
    EXPECT_TRUE(w.secondHelper->isEditing());
}

} // namespace
