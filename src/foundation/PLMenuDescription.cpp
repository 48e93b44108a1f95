/*
 * Builds a menu as a list of plain entries and runs the action of a chosen one. The longer
 * overloads for adding an item call the shorter ones and then fill in their extra field on the
 * entry already in the list. Separators and headings are entries too, so they count in every
 * index.
 */
#include "foundation/PLMenuDescription.h"

PLMenuDescription::PLMenuDescription(const QString& title)
    : m_title(title)
{ }

const PLMenuItemDescription* PLMenuDescription::itemWithTag(qint64 tag) const
{
    for (const PLMenuItemDescription& item : m_items) {
        // Separators and headings keep the default tag 0, so a search for 0 would find them
        // without the test of the kind. Items added without a tag have 0 as well; the first of
        // them is answered.
        if (item.kind == PLMenuItemDescription::Kind::Item && item.tag == tag)
            return &item;
    }
    return nullptr;
}

PLMenuItemDescription& PLMenuDescription::addItemWithTitle(
    const QString& title, PLMenuAction action, const QString& keyEquivalent)
{
    PLMenuItemDescription item;
    item.title = title;
    item.action = std::move(action);
    item.keyEquivalent = keyEquivalent;
    m_items.append(std::move(item));
    return m_items.last();
}

PLMenuItemDescription& PLMenuDescription::addItemWithTitle(
    const QString& title, PLMenuAction action, const QString& keyEquivalent, qint64 tag)
{
    PLMenuItemDescription& item = addItemWithTitle(title, std::move(action), keyEquivalent);
    item.tag = tag;
    return item;
}

PLMenuItemDescription& PLMenuDescription::addItemWithTitle(const QString& title, PLMenuAction action,
    const QString& keyEquivalent, qint64 tag, const QVariant& representedObject)
{
    PLMenuItemDescription& item = addItemWithTitle(title, std::move(action), keyEquivalent, tag);
    item.representedObject = representedObject;
    return item;
}

PLMenuItemDescription& PLMenuDescription::addItemWithTitle(
    const QString& title, PLMenuAction action, const QString& keyEquivalent, qint64 tag, const QImage& image)
{
    PLMenuItemDescription& item = addItemWithTitle(title, std::move(action), keyEquivalent, tag);
    item.image = image;
    return item;
}

PLMenuItemDescription& PLMenuDescription::addSeparator()
{
    PLMenuItemDescription item;
    item.kind = PLMenuItemDescription::Kind::Separator;
    // Disabled, so that performActionForItemAtIndex refuses it.
    item.enabled = false;
    m_items.append(std::move(item));
    return m_items.last();
}

PLMenuItemDescription& PLMenuDescription::addSectionTitle(const QString& title)
{
    PLMenuItemDescription item;
    item.kind = PLMenuItemDescription::Kind::SectionTitle;
    item.title = title;
    item.enabled = false;
    m_items.append(std::move(item));
    return m_items.last();
}

bool PLMenuDescription::performActionForItemAtIndex(qsizetype index) const
{
    // A negative index, such as -1 for no choice, is refused here before the list is accessed.
    if (index < 0 || index >= m_items.size())
        return false;
    const PLMenuItemDescription& item = m_items.at(index);
    if (!item.enabled || !item.action)
        return false;
    // The action may change this menu; keep the item alive while it runs.
    const PLMenuItemDescription chosen = item;
    // True means that the action was called; it reports no result of its own.
    chosen.action(chosen);
    return true;
}
