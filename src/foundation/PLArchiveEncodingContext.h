#pragma once

#include <memory>

class PLArchiveWriter;
class PLCalendar;

/// What the writer of a project archive offers the objects it encodes. The document layer's archiver
/// implements it; classes below that layer reach it through the coder handed to encodeWithCoder, so none of
/// them needs the document layer. A plain archive writer carries no context.
class PLArchiveEncodingContext
{
public:
    /// The context of the writer behind a coder, or null for a plain writer.
    static PLArchiveEncodingContext* fromCoder(PLArchiveWriter& coder);

    /// The first calendar handed here during this archive that archives alike with calendar, else calendar
    /// itself: equal calculation calendars are written once.
    virtual std::shared_ptr<PLCalendar> sharedCalcCalendar(const std::shared_ptr<PLCalendar>& calendar) = 0;

protected:
    PLArchiveEncodingContext() = default;
    ~PLArchiveEncodingContext() = default;
    PLArchiveEncodingContext(const PLArchiveEncodingContext&) = default;
    PLArchiveEncodingContext& operator=(const PLArchiveEncodingContext&) = default;
};
