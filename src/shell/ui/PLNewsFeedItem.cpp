/*
 * Turns the values that PLNewsFeed::parseFeed gathers from an item element into a PLNewsFeedItem.
 */
#include "shell/ui/PLNewsFeedItem.h"

std::optional<PLNewsFeedItem> PLNewsFeedItem::fromDictionary(const QVariantMap& values)
{
    PLNewsFeedItem item;
    bool any = false;
    // The map is ordered by key, upper case before lower case, so if both "Title" and "title" are
    // present, "title" comes later and wins.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString key = it.key().toLower();
        if (key == QLatin1String("title"))
            item.title = it.value().toString();
        else if (key == QLatin1String("description"))
            item.desc = it.value().toString();
        else if (key == QLatin1String("link"))
            item.link = it.value().toString();
        else if (key == QLatin1String("guid"))
            item.guid = it.value().toString();
        else if (key == QLatin1String("pubdate"))
            item.date = it.value().toLongLong();
        else
            continue;
        any = true;
    }
    if (!any)
        return std::nullopt;
    return item;
}
