/*
 * Feeds tables of Qt key codes, event texts and modifier flags to the PLKeys functions and
 * compares the answers with fixed expectations. A key and its text go in together and at most one
 * UTF-16 character is expected back, while modifiers are converted in both directions. The last
 * table checks two yes/no questions about held modifiers, where "alone" is the stricter one. The
 * tests share no state, and each row stands by itself.
 */
#include "platform/PLKeys.h"

#include <gtest/gtest.h>

TEST(KeyTable, QtKeysBecomeTheCharactersKeyboardCodeReads)
{
    struct Case
    {
        int key;
        QString text;
        char16_t expected;
    };
    const Case cases[] = {
        { Qt::Key_Up, {}, PLKeys::UpArrow },
        { Qt::Key_Down, {}, PLKeys::DownArrow },
        { Qt::Key_Left, {}, PLKeys::LeftArrow },
        { Qt::Key_Right, {}, PLKeys::RightArrow },
        { Qt::Key_Home, {}, PLKeys::Home },
        { Qt::Key_End, {}, PLKeys::End },
        { Qt::Key_PageUp, {}, PLKeys::PageUp },
        { Qt::Key_PageDown, {}, PLKeys::PageDown },
        // Backspace types "delete"; Delete is the forward delete key, whatever text the platform sends.
        { Qt::Key_Backspace, QStringLiteral("\b"), 0x7F },
        { Qt::Key_Delete, QStringLiteral("\x7f"), 0xF728 },
        { Qt::Key_Return, QStringLiteral("\r"), 13 },
        { Qt::Key_Enter, QStringLiteral("\r"), 3 },
        { Qt::Key_Tab, QStringLiteral("\t"), 9 },
        { Qt::Key_Backtab, {}, 25 },
        { Qt::Key_Escape, {}, 27 },
        { Qt::Key_F1, {}, PLKeys::F1 },
        { Qt::Key_F12, {}, char16_t(PLKeys::F1 + 11) },
        { Qt::Key_A, QStringLiteral("a"), u'a' },
        { Qt::Key_Space, QStringLiteral(" "), u' ' },
    };
    for (const Case& c : cases) {
        // The key code has to win over the text: Return and Enter both arrive with "\r" but must
        // give 13 and 3. For ordinary keys such as A the text itself comes back.
        const QString characters = PLKeys::charactersForKey(c.key, c.text);
        // The size is asserted first because at(0) may not be called on an empty string; a failure
        // here ends the whole test, not just this row.
        ASSERT_EQ(characters.size(), 1) << "key " << c.key;
        EXPECT_EQ(characters.at(0).unicode(), c.expected) << "key " << c.key;
    }
    // A modifier key pressed by itself yields no character, so callers must be ready for an empty
    // string.
    EXPECT_TRUE(PLKeys::charactersForKey(Qt::Key_Shift, {}).isEmpty());
}

TEST(KeyTable, OneModifierMappingBothWays)
{
    struct Case
    {
        Qt::KeyboardModifiers qt;
        PLKeys::Modifiers expected;
    };
    const Case cases[] = {
        { Qt::NoModifier, {} },
        { Qt::ShiftModifier, { .shift = true } },
        { Qt::ControlModifier, { .command = true } },
        { Qt::AltModifier, { .option = true } },
        { Qt::MetaModifier, { .control = true } },
        { Qt::ShiftModifier | Qt::MetaModifier | Qt::AltModifier, { .shift = true, .control = true, .option = true } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PLKeys::modifiersFromQt(c.qt), c.expected) << int(c.qt);
        // The way back must restore the exact flags, so no two modifiers may share a target: Qt's
        // Control becomes command and Meta becomes control.
        EXPECT_EQ(PLKeys::qtModifiers(c.expected), c.qt) << int(c.qt);
    }
    // The keypad flag says where a key is, not how it is modified.
    EXPECT_EQ(PLKeys::modifiersFromQt(Qt::KeypadModifier), PLKeys::Modifiers {});
}

TEST(KeyTable, OptionGesturesHaveTheFormsAWindowManagerLeavesAlone)
{
    struct Case
    {
        Qt::KeyboardModifiers held;
        bool option;
        bool alone;
    };
    const Case cases[] = {
        { Qt::NoModifier, false, false },
        { Qt::AltModifier, true, true },
        { Qt::ControlModifier, true, false },
        // Shift alone is Shift+Insert's, a paste key, and Ctrl alone Ctrl+V's: only Alt alone is alone.
        { Qt::ShiftModifier, false, false },
        { Qt::AltModifier | Qt::ShiftModifier, true, false },
        { Qt::ControlModifier | Qt::ShiftModifier, true, false },
        { Qt::MetaModifier, false, false },
        // The keypad is no modifier of a gesture.
        { Qt::KeypadModifier | Qt::AltModifier, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.held));
        EXPECT_EQ(PLKeys::isOptionGesture(c.held), c.option);
        // No row has alone without option. Alt+Shift shows the difference: it is still an option
        // gesture, but no longer an Alt-only one.
        EXPECT_EQ(PLKeys::isOptionAloneGesture(c.held), c.alone);
    }
}
