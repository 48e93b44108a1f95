#pragma once

#include "platform/PLContactsStore.h"

#include <QString>

#include <optional>

/// One row of the contacts picker: a letter row that heads a group, or a person listed by display name.
struct PLPeopleTableEntry
{
    bool isGroup = false;
    /// The letter of a group row, the display name of a person's row.
    QString caption;
    /// The person of a person's row; none for a letter row.
    std::optional<PLContactsPerson> abPeson;
};
