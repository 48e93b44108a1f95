/*
 * Turns the style choices computed by plEntryStyleMenu into either a submenu or the rows of a
 * combo box, and moves the mark afterwards when only the chosen key changes. Both builders start
 * afresh on each call and disable their control when the content is not enabled. Style items carry
 * their key, as the styleKey property in menus and as item data in combo boxes, and the two
 * selectCustomStyleWithName functions search by it.
 */
#include "viewconfig/ui/PLEntryStyleMenus.h"

#include "platform/PLCommandId.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QStandardItemModel>

namespace PLEntryStyleMenus {

namespace {

// Without a style or an image the icon is null, and the item shows its text alone.
QIcon previewIcon(const PLStylePtr& style)
{
    const QImage image = style ? style->previewImage() : QImage();
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace

void updateStyleMenu(QAction* parentItem, const PLContentViewDisplayConfig& config,
    const QList<const PLEntry*>& entries, std::function<void(const PLStylePtr&)> action, std::function<void()> edit)
{
    if (!parentItem)
        return;
    const PLEntryStyleMenuContent content = plEntryStyleMenu(config, entries, PLEntryStyleMenuVariant::Menu);
    // Remembered so that it can be deleted once the item no longer refers to it; in both branches
    // below setMenu comes before the delete.
    QMenu* old = parentItem->menu();
    if (!content.enabled) {
        parentItem->setMenu(nullptr);
        delete old;
        parentItem->setEnabled(false);
        parentItem->setText(content.parentTitle);
        return;
    }
    // An action does not own its submenu: the menu the item stands in does, so the last submenu (and the
    // styles its items hold) goes with it rather than outliving the view.
    auto* menu = new QMenu(qobject_cast<QWidget*>(parentItem->parent()));
    // Counted by index because markedIndex counts all items, separators and titles included: a
    // value of 3 marks the fourth item, whatever stands before it.
    for (int i = 0; i < content.items.size(); ++i) {
        const PLEntryStyleMenuItem& item = content.items[i];
        switch (item.kind) {
        case PLEntryStyleMenuItem::Separator:
            menu->addSeparator();
            break;
        case PLEntryStyleMenuItem::SectionTitle:
            // Disabled and not checkable, so it cannot be chosen and selectCustomStyleWithName
            // passes over it.
            menu->addAction(item.title)->setEnabled(false);
            break;
        case PLEntryStyleMenuItem::Edit: {
            // Carries the format command as the menu bar's items do; the caller runs it.
            QAction* editItem = menu->addAction(item.title);
            editItem->setData(QString(PLCommands::spelling(PLCommandId::FormatView)));
            // With the menu as context object, the connection ends when the menu is deleted on the
            // next update.
            if (edit)
                QObject::connect(editItem, &QAction::triggered, menu, [edit] { edit(); });
            break;
        }
        default: {
            QAction* entry = menu->addAction(previewIcon(item.style), item.title);
            entry->setCheckable(true);
            entry->setChecked(i == content.markedIndex);
            // An item without a style gets an empty key and later passes a null style to the
            // action.
            entry->setProperty("styleKey", item.style ? item.style->key() : QString());
            // Copied because item refers into content, which is gone when this function returns,
            // long before the item is triggered.
            const PLStylePtr style = item.style;
            QObject::connect(entry, &QAction::triggered, menu, [action, style] {
                if (action)
                    action(style);
            });
            break;
        }
        }
    }
    parentItem->setMenu(menu);
    delete old;
    parentItem->setText(content.parentTitle);
    parentItem->setEnabled(true);
}

// Moves the tick without rebuilding the menu and returns the title of the ticked item, or an empty
// string if no key matches.
QString selectCustomStyleWithName(const QString& key, QMenu* menu)
{
    QString title;
    if (!menu)
        return title;
    for (QAction* action : menu->actions()) {
        if (!action->isCheckable())
            continue;
        // Only the first match is ticked. An empty key matches nothing, so it clears all ticks,
        // even though items without a style have an empty key themselves.
        const bool marked = title.isEmpty() && action->property("styleKey").toString() == key && !key.isEmpty();
        action->setChecked(marked);
        if (marked)
            title = action->text();
    }
    return title;
}

void updateStylePopUpButton(QComboBox* popUp, const PLContentViewDisplayConfig& config,
    const QList<const PLEntry*>& entries, PLEntryStyleMenuVariant variant)
{
    if (!popUp)
        return;
    // Clearing and refilling change the current index; with signals blocked until the return,
    // listeners do not mistake this for a choice by the user.
    const QSignalBlocker blocker(popUp);
    popUp->clear();
    const PLEntryStyleMenuContent content = plEntryStyleMenu(config, entries, variant);
    if (!content.enabled) {
        popUp->setCurrentIndex(-1);
        popUp->setEnabled(false);
        return;
    }
    for (const PLEntryStyleMenuItem& item : content.items) {
        switch (item.kind) {
        case PLEntryStyleMenuItem::Separator:
            popUp->insertSeparator(popUp->count());
            break;
        case PLEntryStyleMenuItem::SectionTitle:
            popUp->addItem(item.title);
            // Combo box rows cannot be disabled through QComboBox itself, so the title just added
            // is reached through the model, which is a QStandardItemModel by default.
            if (auto* model = qobject_cast<QStandardItemModel*>(popUp->model()))
                model->item(popUp->count() - 1)->setEnabled(false);
            break;
        case PLEntryStyleMenuItem::Edit:
            popUp->addItem(item.title);
            // The tag has a role of its own, so this row holds no style key and a search by key
            // does not find it.
            popUp->setItemData(popUp->count() - 1, EditTag, TagRole);
            break;
        case PLEntryStyleMenuItem::Automatic:
            popUp->addItem(item.title, QString());
            break;
        default:
            // Every item that reaches this branch must have a style, since its key is read without
            // a check.
            popUp->addItem(previewIcon(item.style), item.title, item.style->key());
            break;
        }
    }
    // Each item above added exactly one row, separators included, so the index into the items is
    // also the row.
    popUp->setCurrentIndex(content.markedIndex);
    popUp->setEnabled(true);
}

void selectCustomStyleWithName(const QString& key, QComboBox* popUp)
{
    if (!popUp)
        return;
    // Cleared first, so an unknown key leaves nothing selected instead of the previous style.
    // Signals are not blocked here, so listeners hear of the change.
    popUp->setCurrentIndex(-1);
    // Returning here matters: the Automatic row stores an empty key, and the search below could
    // otherwise select it.
    if (key.isEmpty())
        return;
    const int index = popUp->findData(key);
    if (index >= 0)
        popUp->setCurrentIndex(index);
}

} // namespace PLEntryStyleMenus
