/*
 * Builds a menu from a fixed table that pairs each kind of change with a title key and item keys.
 * Every key goes through PLLocalizedString, and the items share one action, so the tag tells that
 * action which choice was made.
 */
#include "foundation/PLSchedulingOptionsMenu.h"

#include "platform/PLLocalizedString.h"

#include <QHash>

std::shared_ptr<PLMenuDescription> schedulingOptionsMenu(int32_t kind, const PLMenuAction& action)
{
    struct Choices
    {
        // Lookup keys, not displayed text.
        const char* title;
        QList<const char*> items;
    };
    // Built once, at the first call. Kinds 6 and 10 share their item keys, as do 7 and 9; only the
    // titles differ.
    static const QHash<int32_t, Choices> choices {
        { 1,
            { "PLResourceAddedTitle",
                { "PLResourceAddedOption1", "PLResourceAddedOption2", "PLResourceAddedOption3" } } },
        { 2,
            { "PLResourceRemovedTitle",
                { "PLResourceRemovedOption1", "PLResourceRemovedOption2", "PLResourceRemovedOption3" } } },
        { 3, { "PLDurationIncreasedTitle", { "PLDurationIncreasedOption1", "PLDurationIncreasedOption2" } } },
        { 4, { "PLDurationDecreasedTitle", { "PLDurationDecreasedOption1", "PLDurationDecreasedOption2" } } },
        { 6, { "PLWorkTaskIncreasedTitle", { "PLWorkIncreasedOption1", "PLWorkIncreasedOption2" } } },
        { 7, { "PLWorkTaskDecreasedTitle", { "PLWorkDecreasedOption1", "PLWorkDecreasedOption2" } } },
        { 8, { "PLUnitsChangedTitle", { "PLUnitsChangedOption1", "PLUnitsChangedOption2" } } },
        { 9, { "PLWorkResoureDecreasedTitle", { "PLWorkDecreasedOption1", "PLWorkDecreasedOption2" } } },
        { 10, { "PLWorkResoureIncreasedTitle", { "PLWorkIncreasedOption1", "PLWorkIncreasedOption2" } } },
    };
    if (kind == 0)
        return nullptr;
    auto menu = std::make_shared<PLMenuDescription>(QStringLiteral(""));
    const auto found = choices.constFind(kind);
    // An empty menu, unlike the null for kind 0, so callers must handle both.
    if (found == choices.cend())
        return menu;
    const QString table = QStringLiteral("PLSchedulingMessages");
    menu->addSectionTitle(PLLocalizedString(table, QString::fromLatin1(found->title)));
    // Tags follow the table's order, so reordering the keys changes what each tag means.
    qint64 tag = 1;
    for (const char* key : found->items)
        menu->addItemWithTitle(PLLocalizedString(table, QString::fromLatin1(key)), action, QString(), tag++);
    return menu;
}
