#pragma once

#include <QList>
#include <QString>

class PLUsageViewDisplayConfig;

/// One item of the menu of detail lines: a line of the catalogue, or a separator.
struct PLUsageDetailMenuItem
{
    QString identifier;
    QString caption;
    bool separator = false;
    /// The line is shown.
    bool checked = false;
    bool operator==(const PLUsageDetailMenuItem&) const = default;
};

/// The menu of detail lines that the usage grid's corner pops up: every line of the catalogue in its order,
/// with a separator where the catalogue has one, each checked while the configuration shows it. Choosing an
/// item shows or hides its line through the configuration, which never lets the last line go.
class PLUsageDetailMenu
{
public:
    static QList<PLUsageDetailMenuItem> items(const PLUsageViewDisplayConfig& config);
    /// Shows the line when hidden, hides it when shown; answers whether the lines changed (hiding the only
    /// shown line changes nothing).
    static bool toggle(PLUsageViewDisplayConfig& config, const QString& identifier);
};
