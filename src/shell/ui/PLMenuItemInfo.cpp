/*
 * Stores a command, a tag and an object on a QAction, reads them back, and builds menu items from
 * them. The command is held twice, as text in the action's data and as a number in a property;
 * both `setCommand` overloads write the pair, so changes must go through them to keep the two in
 * step. The functions that read an item accept null and return an empty value, while the setters
 * need a real item.
 */
#include "shell/ui/PLMenuItemInfo.h"

#include "controls/ui/PLMenuMnemonics.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace {

const char* const menuItemTagProperty = "plMenuItemTag";
const char* const menuItemObjectProperty = "plMenuItemRepresentedObject";
// The id of the command in the item's data, kept beside it so that validating an item needs no look-up.
const char* const menuItemCommandProperty = "plMenuItemCommand";

} // namespace

namespace PLMenuItemInfo {

QString command(const QAction* item)
{
    return item ? item->data().toString() : QString();
}

PLCommandId commandId(const QAction* item)
{
    if (!item)
        return PLCommandId::None;
    const QVariant id = item->property(menuItemCommandProperty);
    // An item whose data was set directly has no id property, so its text is looked up instead. A
    // stored None is valid and needs no look-up.
    return id.isValid() ? PLCommandId(id.toUInt()) : PLCommands::fromSpelling(command(item));
}

void setCommand(QAction* item, const QString& command)
{
    item->setData(command);
    item->setProperty(menuItemCommandProperty, uint(PLCommands::fromSpelling(command)));
}

void setCommand(QAction* item, PLCommandId command)
{
    item->setData(QString(PLCommands::spelling(command)));
    item->setProperty(menuItemCommandProperty, uint(command));
}

qint64 tag(const QAction* item)
{
    return item ? item->property(menuItemTagProperty).toLongLong() : 0;
}

void setTag(QAction* item, qint64 tag)
{
    item->setProperty(menuItemTagProperty, tag);
}

bool hasTag(const QAction* item)
{
    return item && item->property(menuItemTagProperty).isValid();
}

QVariant representedObject(const QAction* item)
{
    return item ? item->property(menuItemObjectProperty) : QVariant();
}

void setRepresentedObject(QAction* item, const QVariant& object)
{
    item->setProperty(menuItemObjectProperty, object);
}

QAction* addItem(QMenu* menu, const QString& title, const QString& command, qint64 tag,
    const QVariant& representedObject, std::function<void(QAction*)> perform)
{
    QAction* item = menu->addAction(title);
    setCommand(item, command);
    setTag(item, tag);
    if (representedObject.isValid())
        setRepresentedObject(item, representedObject);
    // The item is also the connection's context, so the connection ends with it and the captured
    // pointer cannot outlive it.
    if (perform)
        QObject::connect(item, &QAction::triggered, item, [item, perform] { perform(item); });
    return item;
}

QAction* addItem(QMenu* menu, const QString& title, PLCommandId command, qint64 tag, const QVariant& representedObject,
    std::function<void(QAction*)> perform)
{
    // The empty command is only a placeholder: `setCommand` below overwrites both the text and the
    // id.
    QAction* item = addItem(menu, title, QString(), tag, representedObject, std::move(perform));
    setCommand(item, command);
    return item;
}

QAction* itemWithTitle(const QMenu* menu, const QString& title)
{
    if (!menu)
        return nullptr;
    for (QAction* item : menu->actions()) {
        if (!item->isSeparator() && PLMenuMnemonics::plainText(item) == title)
            return item;
    }
    return nullptr;
}

} // namespace PLMenuItemInfo
