#pragma once

#include "foundation/PLDateTime.h"

#include <QString>
#include <QVariantMap>

#include <optional>

/// One item of the news feed.
class PLNewsFeedItem
{
public:
    /// The item of the values read from an item element ("title", "description", "link", "guid" as texts,
    /// "pubDate" as a PLDateTime number; names compared case-insensitively, others ignored); nothing when
    /// none of them is there.
    static std::optional<PLNewsFeedItem> fromDictionary(const QVariantMap& values);

    QString guid;
    /// 0 (the first minute of 2000) when the item has no date.
    PLDateTime date = 0;
    QString title;
    QString desc;
    QString link;
};
