/*
 * Fits the shown title to the button's width, with a placeholder while no item is selected.
 */
#include "controls/ui/PLTableViewPopUpButton.h"

#include <QFontMetrics>

PLTableViewPopUpButton::PLTableViewPopUpButton(QWidget* parent)
    : PLPopUpButton(parent)
{
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

void PLTableViewPopUpButton::setPlaceholderString(const QString& placeholder)
{
    m_placeholder = placeholder;
    update();
}

// A width of 100 leaves 70 for the text; below 30 the room stays at 0.
QString PLTableViewPopUpButton::displayedTitle() const
{
    const QString title = selectedItem() != nullptr ? titleOfSelectedItem() : m_placeholder;
    // Room for the pop-up arrow at the right end.
    return fontMetrics().elidedText(title, Qt::ElideRight, std::max(0, width() - 30));
}
