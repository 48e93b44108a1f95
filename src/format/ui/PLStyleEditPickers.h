#pragma once

#include "styles/PLColor.h"
#include "styles/PLFont.h"

#include <QFont>
#include <QString>

#include <optional>

class PLColorPicker;
class PLPopUpButton;
class QLabel;
class QWidget;

// What the part editors of the advanced style editor share in handling their pickers.

/// Whether the user chose the picker's default entry (index 0).
bool plChoseDefaultEntry(const PLPopUpButton* picker);
/// The picker's colour as a new value; null when it has none.
PLColorPtr plPickedColor(const PLColorPicker* picker);
/// Shows the values in a colour picker (copies, so the picker never holds the style's own value).
void plShowColors(PLColorPicker* picker, const PLColorPtr& defaultColor, const PLColorPtr& current);
/// The drawing font of a font value; none without one.
std::optional<QFont> plFontOf(const PLFontPtr& font);
/// A label of the part editors with the text of its key in "PLFormatPopovers".
QLabel* plFormatLabel(const char* key, QWidget* parent = nullptr);
/// The text of a key in "PLFormatPopovers".
QString plFormatText(const char* key);

/// Sets a flag for its lifetime (the editors' `inInit`), restoring what it was.
class PLInitFlagScope
{
public:
    explicit PLInitFlagScope(bool& flag)
        : m_flag(flag)
        , m_was(flag)
    {
        flag = true;
    }
    ~PLInitFlagScope() { m_flag = m_was; }
    PLInitFlagScope(const PLInitFlagScope&) = delete;
    PLInitFlagScope& operator=(const PLInitFlagScope&) = delete;

private:
    bool& m_flag;
    bool m_was;
};
