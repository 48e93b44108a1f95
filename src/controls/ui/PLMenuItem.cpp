/*
 * Builds and copies menu items and keeps what is derived from a title or image in step with it:
 * the folded title and the measured width.
 */
#include "controls/ui/PLMenuItem.h"

#include "controls/PLMenuLayout.h"

const QString& PLMenuItem::separatorTitle()
{
    static const QString title = QStringLiteral("--[SEPERATOR]--");
    return title;
}

PLMenuItem::PLMenuItem(const QString& title, Action action)
    : m_action(std::move(action))
{
    // A separator doesn't store this title: its own title stays empty, and it starts out disabled.
    if (title == separatorTitle()) {
        m_isSeparatorItem = true;
        m_enabled = false;
    } else {
        setTitle(title);
    }
}

PLMenuItem* PLMenuItem::separatorItem()
{
    return new PLMenuItem(separatorTitle(), {});
}

PLMenuItem* PLMenuItem::copy() const
{
    // Passing the separator title through the constructor again is what marks the copy as a
    // separator.
    auto* item = new PLMenuItem(m_isSeparatorItem ? separatorTitle() : m_title, m_action);
    item->setImage(m_image);
    item->m_enabled = m_enabled;
    item->m_hidden = m_hidden;
    item->m_menu = m_menu;
    item->m_submenu = m_submenu;
    return item;
}

void PLMenuItem::setTitle(const QString& title)
{
    m_title = title;
    m_foldedTitle = PLMenuLayout::foldedTitle(title);
    // A negative width counts as unmeasured even while the font generation still matches.
    m_measuredWidth = -1;
}

void PLMenuItem::setImage(const QImage& image)
{
    m_image = image;
    m_measuredWidth = -1;
}

double PLMenuItem::rowHeight() const
{
    return m_isSeparatorItem ? PLMenuLayout::separatorRowHeight : PLMenuLayout::itemRowHeight;
}
