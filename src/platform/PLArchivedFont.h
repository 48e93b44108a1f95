#pragma once

#include <QFont>
#include <QMetaType>
#include <QString>

#include <cstdint>

/// A font as the system's font class archives it: its name, point size and flags.
struct PLArchivedFont
{
    QString name;
    double size = 0.0;
    int64_t flags = 0;

    /// The font to draw with; the name is tried as a family when no font of that name exists.
    QFont toFont() const;
    static PLArchivedFont fromFont(const QFont& font);

    bool operator==(const PLArchivedFont& other) const = default;
};

Q_DECLARE_METATYPE(PLArchivedFont)
