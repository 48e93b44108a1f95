#pragma once

#include "foundation/PLDateTime.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

/// The first section of an OLE property set stream (summary and document summary information), read for
/// the few value types the MPP import takes: 16-bit integers, 8-bit and UTF-16 texts, and FILETIMEs.
class PLMppPropertySet
{
public:
    /// The set of the stream's bytes; nothing when they are no property set.
    static std::optional<PLMppPropertySet> read(const QByteArray& bytes);

    /// Property ids of the summary information.
    enum SummaryId : uint32_t {
        CodePage = 1,
        Title = 2,
        Subject = 3,
        Keywords = 5,
        Comments = 6,
        LastAuthor = 8,
        RevisionNumber = 9,
        Created = 12,
        LastSaved = 13
    };
    /// Property ids of the document summary information.
    enum DocumentSummaryId : uint32_t { Manager = 14, Company = 15 };

    std::optional<int> shortValue(uint32_t id) const;
    /// An 8-bit text decoded with the set's code page when that is 1250 to 1254, else 1252; a UTF-16 text
    /// as it is.
    std::optional<QString> string(uint32_t id) const;
    /// A FILETIME as the minutes of its local time (the machine's zone), seconds dropped.
    std::optional<PLDateTime> localDateTime(uint32_t id) const;

    /// Text in a Windows code page; unknown pages are read as 1252.
    static QString decodeCodePage(const QByteArray& bytes, int codePage);

private:
    struct Value
    {
        uint32_t type = 0;
        QByteArray bytes;
    };

    QHash<uint32_t, Value> m_values;
};
