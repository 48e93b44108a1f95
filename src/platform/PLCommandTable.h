#pragma once

#include "platform/PLAssert.h"
#include "platform/PLCommandId.h"

#include <QKeySequence>
#include <QList>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

/// The commands one responder carries out, registered once: each with the string-table key of its menu
/// title (null where the menu names the item itself), its standard key (or, where Qt has none for it, keys of
/// its own, the first shown in its menu item), and its validate and perform
/// functions (either may be empty: no rule of its own, nothing done by the table). Menus, toolbars, keys
/// and validation find a command by id with one array look-up. Build a table once, as a function's
/// static.
template <class Responder> class PLCommandTable
{
public:
    using Validate = std::function<bool(const Responder& responder, int64_t tag)>;
    /// Answers whether the command was carried out (routed to its target).
    using Perform = std::function<bool(Responder& responder, int64_t tag)>;

    struct Command
    {
        Command(PLCommandId id = PLCommandId::None, uint32_t flags = 0, Validate validate = {}, Perform perform = {},
            const char* titleKey = nullptr, QKeySequence::StandardKey key = QKeySequence::UnknownKey,
            QList<QKeySequence> ownKeys = {})
            : id(id)
            , flags(flags)
            , validate(std::move(validate))
            , perform(std::move(perform))
            , titleKey(titleKey)
            , key(key)
            , ownKeys(std::move(ownKeys))
        { }

        /// The keys of the command: every binding of its standard key, else its own keys.
        QList<QKeySequence> keySequences() const
        {
            return key != QKeySequence::UnknownKey ? QKeySequence::keyBindings(key) : ownKeys;
        }

        PLCommandId id = PLCommandId::None;
        /// What the responder's routing does with the command before its rule (the responder defines the
        /// values; 0 for none).
        uint32_t flags = 0;
        Validate validate;
        Perform perform;
        const char* titleKey = nullptr;
        QKeySequence::StandardKey key = QKeySequence::UnknownKey;
        QList<QKeySequence> ownKeys;
    };

    PLCommandTable(std::initializer_list<Command> commands)
    {
        m_index.fill(-1);
        m_commands.reserve(commands.size());
        for (const Command& command : commands) {
            const auto slot = size_t(command.id);
            PL_ASSERT(command.id != PLCommandId::None && slot < m_index.size() && m_index[slot] < 0, continue);
            m_index[slot] = int16_t(m_commands.size());
            m_commands.push_back(command);
        }
    }

    /// The command's entry, or null when the responder does not know the command.
    const Command* find(PLCommandId id) const
    {
        const auto slot = size_t(id);
        if (slot >= m_index.size() || m_index[slot] < 0)
            return nullptr;
        return &m_commands[size_t(m_index[slot])];
    }
    bool contains(PLCommandId id) const { return find(id) != nullptr; }
    const std::vector<Command>& commands() const { return m_commands; }

private:
    std::vector<Command> m_commands;
    std::array<int16_t, size_t(PLCommandId::Count)> m_index {};
};
