#pragma once

#include "foundation/PLArchiveDecodingContext.h"
#include "platform/PLArchiveReader.h"

#include <cstdint>

class PLCalendarProjectServices;
class PLDocumentInterface;
class PLProject;
class PLStyle;

/// The unarchiver of project archives and the decoding context of every model class: the document and
/// project being read into, the project's calendar services, the style whose parts are being decoded,
/// whether a template is opened and how far its dates move. Classes below the document layer read the
/// context through PLArchiveDecodingContext. It owns none of the objects it points to.
class PLKeyedUnarchiver : public PLArchiveReader, public PLArchiveDecodingContext
{
public:
    explicit PLKeyedUnarchiver(const QByteArray& data);
    ~PLKeyedUnarchiver() override;

    /// The project unarchiver behind a coder, or null when the coder is a plain reader.
    static PLKeyedUnarchiver* fromCoder(PLArchiveReader& coder) { return dynamic_cast<PLKeyedUnarchiver*>(&coder); }

    /// The object stored under "root", decoded without document or project and without class checks;
    /// invalid when the data holds no such object or cannot be read.
    static QVariant decodeObjectWithData(const QByteArray& data, PLError* error = nullptr);

    PLDocumentInterface* document() const override { return m_document; }
    void setDocument(PLDocumentInterface* document) { m_document = document; }
    PLProject* project() const override { return m_project; }
    void setProject(PLProject* project) { m_project = project; }
    PLCalendarProjectServices* calendarProjectServices() const override { return m_calendarProjectServices; }
    void setCalendarProjectServices(PLCalendarProjectServices* services) { m_calendarProjectServices = services; }
    PLStyle* styleParent() const override { return m_styleParent; }
    void setStyleParent(PLStyle* styleParent) override { m_styleParent = styleParent; }
    bool isTemplate() const override { return m_isTemplate; }
    void setIsTemplate(bool isTemplate) { m_isTemplate = isTemplate; }
    int64_t offset() const override { return m_offset; }
    void setOffset(int64_t offset) { m_offset = offset; }
    int64_t oldStart() const override { return m_oldStart; }
    void setOldStart(int64_t oldStart) { m_oldStart = oldStart; }

private:
    PLDocumentInterface* m_document = nullptr;
    PLProject* m_project = nullptr;
    PLCalendarProjectServices* m_calendarProjectServices = nullptr;
    PLStyle* m_styleParent = nullptr;
    bool m_isTemplate = false;
    int64_t m_offset = 0;
    int64_t m_oldStart = 0;
};
