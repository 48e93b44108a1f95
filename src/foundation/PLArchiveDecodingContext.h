#pragma once

#include <cstdint>

class PLArchiveReader;
class PLCalendarProjectServices;
class PLDocumentInterface;
class PLProject;
class PLStyle;

/// What the reader of a project archive tells the objects it decodes: the document and project being read
/// into, the project's calendar services, the style whose parts are being decoded, and how a template's
/// dates move. The document layer's unarchiver implements it; classes below that layer reach it through
/// the coder handed to initWithCoder, so none of them needs the document layer. A plain archive reader
/// carries no context. None of the objects is owned.
class PLArchiveDecodingContext
{
public:
    /// The context of the reader behind a coder, or null for a plain reader.
    static PLArchiveDecodingContext* fromCoder(PLArchiveReader& coder);

    virtual PLDocumentInterface* document() const = 0;
    virtual PLProject* project() const = 0;
    /// The services a decoded calendar asks of its project (UIDs, week start); null without a project.
    virtual PLCalendarProjectServices* calendarProjectServices() const = 0;
    /// The style whose parts are being decoded; a style sets itself while it reads its parts.
    virtual PLStyle* styleParent() const = 0;
    virtual void setStyleParent(PLStyle* styleParent) = 0;
    virtual bool isTemplate() const = 0;
    /// Minutes by which a template's dates move (new start minus oldStart); 0 for a project.
    virtual int64_t offset() const = 0;
    /// The project start stored in the archive (a PLDateTime).
    virtual int64_t oldStart() const = 0;

protected:
    PLArchiveDecodingContext() = default;
    ~PLArchiveDecodingContext() = default;
    PLArchiveDecodingContext(const PLArchiveDecodingContext&) = default;
    PLArchiveDecodingContext& operator=(const PLArchiveDecodingContext&) = default;
};
