/*
 * Turns Qt key codes and modifier flags into the program's own characters and Modifiers, and back
 * to flags for the modifiers. The functions are stateless and can be called in any order. The two
 * gesture tests read Qt's flags directly, without passing through Modifiers.
 */
#include "platform/PLKeys.h"

namespace PLKeys {

QString charactersForKey(int qtKey, const QString& text)
{
    char16_t c = 0;
    switch (qtKey) {
    case Qt::Key_Up:
        c = UpArrow;
        break;
    case Qt::Key_Down:
        c = DownArrow;
        break;
    case Qt::Key_Left:
        c = LeftArrow;
        break;
    case Qt::Key_Right:
        c = RightArrow;
        break;
    case Qt::Key_Home:
        c = Home;
        break;
    case Qt::Key_End:
        c = End;
        break;
    case Qt::Key_PageUp:
        c = PageUp;
        break;
    case Qt::Key_PageDown:
        c = PageDown;
        break;
    case Qt::Key_Insert:
        c = Insert;
        break;
    case Qt::Key_Delete:
        c = ForwardDelete;
        break;
    case Qt::Key_Clear:
        c = Begin;
        break;
    case Qt::Key_Help:
        c = Help;
        break;
    case Qt::Key_Backspace:
        c = Delete;
        break;
    case Qt::Key_Return:
        c = Return;
        break;
    case Qt::Key_Enter:
        c = Enter;
        break;
    case Qt::Key_Tab:
        c = Tab;
        break;
    case Qt::Key_Backtab:
        c = BackTab;
        break;
    case Qt::Key_Escape:
        c = Escape;
        break;
    default:
        // Relies on Qt numbering F1 to F35 consecutively: F5 is 4 past F1, giving 0xF708, and F35
        // gives 0xF726, just below Insert.
        if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
            c = char16_t(F1 + (qtKey - Qt::Key_F1));
        break;
    }
    // Zero means no case matched, so the typed text passes through unchanged, even when empty; for
    // a listed key the text is ignored.
    return c ? QString(QChar(c)) : text;
}

Modifiers modifiersFromQt(Qt::KeyboardModifiers modifiers)
{
    Modifiers result;
    result.shift = modifiers.testFlag(Qt::ShiftModifier);
    result.command = modifiers.testFlag(Qt::ControlModifier);
    result.option = modifiers.testFlag(Qt::AltModifier);
    result.control = modifiers.testFlag(Qt::MetaModifier);
    return result;
}

// Undoes modifiersFromQt for these four flags; others, such as KeypadModifier, are lost in a round
// trip.
Qt::KeyboardModifiers qtModifiers(const Modifiers& modifiers)
{
    Qt::KeyboardModifiers result;
    result.setFlag(Qt::ShiftModifier, modifiers.shift);
    result.setFlag(Qt::ControlModifier, modifiers.command);
    result.setFlag(Qt::AltModifier, modifiers.option);
    result.setFlag(Qt::MetaModifier, modifiers.control);
    return result;
}

bool isOptionGesture(Qt::KeyboardModifiers modifiers)
{
    // Extra modifiers don't matter here: Alt+Shift passes, though isOptionAloneGesture refuses it.
    return modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::ControlModifier);
}

bool isOptionAloneGesture(Qt::KeyboardModifiers modifiers)
{
    // Masking first keeps KeypadModifier from spoiling the exact comparison.
    const Qt::KeyboardModifiers held
        = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return held == Qt::AltModifier;
}

} // namespace PLKeys
