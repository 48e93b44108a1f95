/*
 * Builds a menu in which an action's position is its tag index. Setting and reading the checks
 * rely on that, so an extra action or separator would shift or lengthen their lists.
 */
#include "grid/cells/ui/PLTagsMenu.h"

#include "grid/cells/PLTagsGridCell.h"
#include "platform/PLLocalizedString.h"

#include <QAction>
#include <QPainter>

PLTagsMenu::PLTagsMenu(QWidget* parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("TagsMenu"));
    for (int index = 0; index < PLTagsGridCell::TagCount; ++index) {
        QAction* item = addAction(QIcon(QPixmap::fromImage(dotImage(PLTagsGridCell::tagColor(index)))),
            PLLocalizedString(QStringLiteral("LocalizableStrings"), PLTagsGridCell::tagTitleKey(index)));
        item->setCheckable(true);
        item->setData(index);
        // Qt toggles a checkable item before it emits triggered, so the callback already finds the
        // new state in checkedItems. It is looked up at click time and may be set after
        // construction.
        connect(item, &QAction::triggered, this, [this, index] {
            if (onItemClicked)
                onItemClicked(index);
        });
    }
}

void PLTagsMenu::setCheckedItems(const QList<bool>& checked)
{
    const QList<QAction*> items = actions();
    // setChecked does not emit triggered, so onItemClicked stays silent here.
    for (qsizetype index = 0; index < items.size(); ++index)
        items[index]->setChecked(index < checked.size() && checked[index]);
}

QList<bool> PLTagsMenu::checkedItems() const
{
    QList<bool> checked;
    for (const QAction* item : actions())
        checked.append(item->isChecked());
    return checked;
}

QImage PLTagsMenu::dotImage(const QColor& color)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialized pixels, so it is cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(8, 8), 6, 6);
    return image;
}
