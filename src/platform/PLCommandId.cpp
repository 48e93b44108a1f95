/*
 * Translates between command ids and their stored spellings. The array is indexed by the id's
 * number and the hash is built from that array at the first look-up, so both directions come from
 * the one list in PL_COMMANDS.
 */
#include "platform/PLCommandId.h"

#include <QHash>
#include <QString>

#include <array>

namespace {

// The leading empty string stands for None at index 0; without it each id would answer the
// spelling of the next row.
constexpr std::array<const char*, size_t(PLCommandId::Count)> commandSpellings { "",
#define PL_COMMAND_SPELLING(id, spelling) spelling,
    PL_COMMANDS(PL_COMMAND_SPELLING)
#undef PL_COMMAND_SPELLING
};

const QHash<QString, PLCommandId>& commandsBySpelling()
{
    static const QHash<QString, PLCommandId> table = [] {
        QHash<QString, PLCommandId> byName;
        // Starts at 1 to keep the empty spelling of None out of the table.
        for (size_t index = 1; index < commandSpellings.size(); ++index)
            byName.insert(QString::fromLatin1(commandSpellings[index]), PLCommandId(index));
        return byName;
    }();
    return table;
}

} // namespace

QLatin1StringView PLCommands::spelling(PLCommandId id)
{
    const auto index = size_t(id);
    // Count, or a number cast from beyond the list, answers an empty view and does not read past
    // the array.
    return index < commandSpellings.size() ? QLatin1StringView(commandSpellings[index]) : QLatin1StringView();
}

PLCommandId PLCommands::fromSpelling(QStringView spelling)
{
    if (spelling.isEmpty())
        return PLCommandId::None;
    return commandsBySpelling().value(spelling.toString(), PLCommandId::None);
}

// The switch names the exceptions, so a command newly added to the list counts as one that ends
// the edit until it gets a case here.
bool PLCommands::isTextEditingCommand(PLCommandId id)
{
    switch (id) {
    case PLCommandId::Cut:
    case PLCommandId::Copy:
    case PLCommandId::Paste:
    case PLCommandId::DeleteItem:
    case PLCommandId::SelectAll:
    case PLCommandId::PerformFindPanelAction:
    case PLCommandId::PerformTextFinderAction:
        return true;
    default:
        return false;
    }
}
