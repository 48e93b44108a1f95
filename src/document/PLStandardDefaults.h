#pragma once

#include "platform/PLArchivedColor.h"

#include <QByteArray>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <optional>

// The user defaults the application registers at start-up, and the resource tint colours kept in them.

/// Every registered key with its default value (booleans as bool, integers as qint64, strings, and the
/// three tint colours as archived colour data).
QVariantMap standardDefaults();

/// The colour as keyed-archive data; no colour is archived as the clear colour.
QByteArray dataForColor(const std::optional<PLArchivedColor>& color);
/// The colour archived in the data, through checkTintColor; nothing for no data, data that is not an archived
/// colour, or the clear colour.
std::optional<PLArchivedColor> colorForData(const QByteArray& data);
/// The colour, unless the value is not a colour or is the clear colour.
std::optional<PLArchivedColor> checkTintColor(const QVariant& value);

/// The tints of work (0), material (1) and cost (2) resources; a missing entry means no tint.
class PLResourceTintColors
{
public:
    /// The provisional colours before the defaults are read: none, brown, green.
    PLResourceTintColors();

    /// Reads the three colours from the user defaults again.
    void refreshFromUserDefaults();
    /// The tint of a resource type (0 material, 1 work, 2 cost); nothing for any other type.
    std::optional<PLArchivedColor> tintColorForResourceType(int64_t resourceType) const;
    const std::optional<PLArchivedColor>& colorAt(int index) const { return m_colors.at(index); }

    static PLArchivedColor systemBrownColor();
    static PLArchivedColor systemGreenColor();
    static PLArchivedColor clearColor();

private:
    std::array<std::optional<PLArchivedColor>, 3> m_colors;
};
