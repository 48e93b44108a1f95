#include "shell/ui/PLMenuItemInfo.h"

#include <QAction>
#include <QMenu>

namespace {

const char* const menuItemTagProperty = "plMenuItemTag";
const char* const menuItemObjectProperty = "plMenuItemRepresentedObject";

} // namespace

namespace PLMenuItemInfo {

QString command(const QAction* item)
{
    return item ? item->data().toString() : QString();
}

void setCommand(QAction* item, const QString& command)
{
    item->setData(command);
}

qint64 tag(const QAction* item)
{
    return item ? item->property(menuItemTagProperty).toLongLong() : 0;
}

void setTag(QAction* item, qint64 tag)
{
    item->setProperty(menuItemTagProperty, tag);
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
    if (perform)
        QObject::connect(item, &QAction::triggered, item, [item, perform] { perform(item); });
    return item;
}

QAction* itemWithTitle(const QMenu* menu, const QString& title)
{
    if (!menu)
        return nullptr;
    for (QAction* item : menu->actions()) {
        if (!item->isSeparator() && item->text() == title)
            return item;
    }
    return nullptr;
}

} // namespace PLMenuItemInfo
