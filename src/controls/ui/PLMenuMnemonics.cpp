#include "controls/ui/PLMenuMnemonics.h"

#include "controls/PLMnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace PLMenuMnemonics {

namespace {

/// The text the mnemonics last put on an item, and the plain title it was made from: a title set since by
/// the program differs from the first and is taken as a new plain title.
const char* const markedTextProperty = "PLMnemonicMarkedText";
const char* const plainTextProperty = "PLMnemonicPlainText";
const char* const keptProperty = "PLMnemonicsKept";

void assignTo(const QList<QAction*>& items)
{
    QList<QAction*> shown;
    QStringList titles;
    for (QAction* item : items) {
        if (item->isSeparator() || !item->isVisible() || item->text().isEmpty())
            continue;
        shown.append(item);
        titles.append(plainText(item));
    }
    const QStringList marked = PLMnemonics::withMnemonics(titles);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QAction* item = shown.at(i);
        item->setProperty(plainTextProperty, titles.at(i));
        item->setProperty(markedTextProperty, marked.at(i));
        if (item->text() != marked.at(i))
            item->setText(marked.at(i));
    }
}

} // namespace

QString plainText(const QAction* item)
{
    if (!item)
        return {};
    const QVariant marked = item->property(markedTextProperty);
    if (marked.isValid() && marked.toString() == item->text())
        return item->property(plainTextProperty).toString();
    return item->text();
}

void assign(QMenuBar* bar)
{
    if (bar)
        assignTo(bar->actions());
}

void assign(QMenu* menu)
{
    if (menu)
        assignTo(menu->actions());
}

void keepAssigned(QMenu* menu)
{
    if (!menu || menu->property(keptProperty).toBool())
        return;
    menu->setProperty(keptProperty, true);
    // Connected after the menu's own handlers, so it runs once they have filled and retitled the items.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu = QPointer<QMenu>(menu)] {
        if (!menu)
            return;
        assign(menu);
        for (QAction* item : menu->actions()) {
            if (item->menu() && item->menu() != menu)
                keepAssigned(item->menu());
        }
    });
}

} // namespace PLMenuMnemonics
