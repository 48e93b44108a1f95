/*
 * Helpers that carry colours and fonts between style values and picker controls, copying colours
 * in both directions so that style and picker do not share one object, and that look up the
 * editors' texts.
 */
#include "format/ui/PLStyleEditPickers.h"

#include "controls/ui/PLColorPicker.h"
#include "platform/PLLocalizedString.h"

#include <QLabel>

bool plChoseDefaultEntry(const PLPopUpButton* picker)
{
    return picker->indexOfSelectedItem() == 0;
}

PLColorPtr plPickedColor(const PLColorPicker* picker)
{
    const PLColorPtr& current = picker->currentColor();
    return current ? current->copy() : nullptr;
}

void plShowColors(PLColorPicker* picker, const PLColorPtr& defaultColor, const PLColorPtr& current)
{
    picker->setDefaultColor(defaultColor ? defaultColor->copy() : nullptr);
    picker->setCurrentColor(current ? current->copy() : nullptr);
}

std::optional<QFont> plFontOf(const PLFontPtr& font)
{
    // A font value can exist without a drawing font, so both cases are ruled out before font() is
    // read.
    if (!font || !font->hasFont())
        return std::nullopt;
    return font->font();
}

QString plFormatText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLFormatPopovers"), QString::fromLatin1(key));
}

QLabel* plFormatLabel(const char* key, QWidget* parent)
{
    return new QLabel(plFormatText(key), parent);
}
