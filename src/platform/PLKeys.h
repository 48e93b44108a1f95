#pragma once

#include <QChar>
#include <QString>
#include <Qt>

/// The program's one reading of key events. Keyboard code works on characters, as the grid and its cells
/// have always done: the keys without a character of their own (arrows, Home, End, the F keys, forward
/// delete) are private-use characters, the rest are the characters they type. Backspace is "delete"
/// (U+007F), Delete is forward delete (U+F728); Return and Enter stay apart (13 and 3).
namespace PLKeys {

constexpr char16_t UpArrow = 0xF700;
constexpr char16_t DownArrow = 0xF701;
constexpr char16_t LeftArrow = 0xF702;
constexpr char16_t RightArrow = 0xF703;
/// F1 is this, F2 the next and so on up to F35.
constexpr char16_t F1 = 0xF704;
constexpr char16_t Insert = 0xF727;
constexpr char16_t ForwardDelete = 0xF728;
constexpr char16_t Home = 0xF729;
constexpr char16_t Begin = 0xF72A;
constexpr char16_t End = 0xF72B;
constexpr char16_t PageUp = 0xF72C;
constexpr char16_t PageDown = 0xF72D;
constexpr char16_t DeleteCharacter = 0xF73E;
constexpr char16_t Help = 0xF746;

constexpr char16_t Enter = 3;
constexpr char16_t Backspace = 8;
constexpr char16_t Tab = 9;
constexpr char16_t LineFeed = 10;
constexpr char16_t Return = 13;
constexpr char16_t BackTab = 25;
constexpr char16_t Escape = 27;
/// What Backspace types.
constexpr char16_t Delete = 127;

/// The characters of a key: the table's character for the keys it lists, else the text the key typed.
QString charactersForKey(int qtKey, const QString& text);

/// The program's modifier keys. One mapping for the whole program: Command is Qt's Ctrl (the Command key
/// where there is one), Option is Alt and Control is Meta (the Control key on a Mac keyboard).
struct Modifiers
{
    bool shift = false;
    bool control = false;
    bool option = false;
    bool command = false;

    bool operator==(const Modifiers&) const = default;
};

Modifiers modifiersFromQt(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers qtModifiers(const Modifiers& modifiers);

/// Whether the modifiers make an Option gesture: Alt, or Ctrl, its Linux form. Window managers take Alt
/// with a click or a drag, and Alt closes an open menu; none of the program's Option gestures (a click on
/// a button, a drop, a held menu, a key with the grid's arrows) has a meaning of its own with Ctrl.
bool isOptionGesture(Qt::KeyboardModifiers modifiers);
/// Whether exactly Option is held: a paste or a new item chosen so goes below the selection. Its Linux form
/// is the menus' "Below" alternate, which Ctrl shows: neither Ctrl nor Shift alone can stand for it, as
/// Ctrl+V and Shift+Insert are the paste keys.
bool isOptionAloneGesture(Qt::KeyboardModifiers modifiers);

} // namespace PLKeys
