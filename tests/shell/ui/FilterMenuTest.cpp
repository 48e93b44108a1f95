/*
 * Follows the filter menu from filling to effect. The menu is filled from the project, and the
 * window's controller gets the chosen action itself, whose command id, tag and represented object
 * tell the entries apart. The outcome is read back from the project's current config. A filter
 * that needs values takes a detour through a sheet, whose OK button completes the change.
 */
#include "dialogs/ui/PLFilterParamSheetController.h"
#include "filters/PLFilterDescription.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/DocumentWindowTestSupport.h"
#include "shell/ui/PLFilterMenuSupport.h"
#include "shell/ui/PLMenuItemInfo.h"

#include <QDialog>
#include <QMenu>
#include <QPushButton>

namespace {

using FilterMenu = DocumentWindowTest;

QAction* filterItemNamed(const QMenu& menu, const QString& name)
{
    // Matches the represented object rather than the visible text, so the wording of a title does
    // not matter.
    for (QAction* item : menu.actions()) {
        if (PLMenuItemInfo::representedObject(item).toString() == name)
            return item;
    }
    return nullptr;
}

TEST_F(FilterMenu, ListsTheViewsFiltersAndAppliesThemThroughTheWindow)
{
    openWindow();
    QMenu menu;
    PLFilterMenuSupport::fillFilterMenu(&menu, &project());
    const QList<QAction*> items = menu.actions();
    // The 11 filters counted below plus None, Reapply and Manage make 14, which leaves at least
    // two other entries such as separators. Stopping here on a short list also keeps the index
    // size - 2 valid.
    ASSERT_GE(items.size(), 16);
    EXPECT_EQ(PLMenuItemInfo::tag(items.first()), PLFilterMenuSupport::NoneTag);
    EXPECT_TRUE(items.first()->isChecked());
    EXPECT_EQ(PLMenuItemInfo::tag(items.last()), PLFilterMenuSupport::ManageTag);
    EXPECT_EQ(PLMenuItemInfo::tag(items.at(items.size() - 2)), PLFilterMenuSupport::ReapplyTag);
    int filters = 0;
    for (QAction* item : items) {
        if (!item->isSeparator()) {
            EXPECT_EQ(PLMenuItemInfo::commandId(item), PLCommandId::OnFilterClicked);
            EXPECT_TRUE(controller()->validateUserInterfaceItem(item)) << item->text().toStdString();
        }
        filters += PLMenuItemInfo::tag(item) == PLFilterMenuSupport::FilterTag ? 1 : 0;
    }
    EXPECT_EQ(filters, 11) << "the task view lists the task filters";

    // A plain filter applies at once; the menu then checks it.
    QAction* critical = filterItemNamed(menu, QStringLiteral("PLTaskFilterCritical"));
    ASSERT_NE(critical, nullptr);
    ASSERT_TRUE(controller()->performCommand(critical));
    EXPECT_EQ(project().currentConfig()->currentFilterName(), QStringLiteral("PLTaskFilterCritical"));
    // After the refill the action is looked up again by name instead of reusing the earlier
    // pointer.
    PLFilterMenuSupport::fillFilterMenu(&menu, &project());
    EXPECT_TRUE(filterItemNamed(menu, QStringLiteral("PLTaskFilterCritical"))->isChecked());

    // One that asks for values opens its sheet and changes nothing until it is confirmed.
    QAction* range = filterItemNamed(menu, QStringLiteral("PLTaskFilterDateRange"));
    ASSERT_NE(range, nullptr);
    ASSERT_TRUE(controller()->performCommand(range));
    PLFilterParamSheetController* sheet = nullptr;
    for (QDialog* dialog : window->findChildren<QDialog*>()) {
        // The window can have other dialogs as children, so the type is checked, and a sheet that
        // has already ended is passed over.
        if (auto* candidate = dynamic_cast<PLFilterParamSheetController*>(dialog); candidate && !candidate->isEnded())
            sheet = candidate;
    }
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->filter()->name(), QStringLiteral("PLTaskFilterDateRange"));
    EXPECT_EQ(project().currentConfig()->currentFilterName(), QStringLiteral("PLTaskFilterCritical"));
    sheet->okButton()->click();
    EXPECT_EQ(project().currentConfig()->currentFilterName(), QStringLiteral("PLTaskFilterDateRange"));
    EXPECT_TRUE(PLLocalizedStringMissingKeys().isEmpty()) << PLLocalizedStringMissingKeys().join(u' ').toStdString();
    // Objects released with deleteLater() wait for an event loop, which the test does not run, so
    // their deletion is forced here for all receivers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
