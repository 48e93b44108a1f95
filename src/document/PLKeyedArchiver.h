#pragma once

#include "foundation/PLArchiveEncodingContext.h"
#include "platform/PLArchiveWriter.h"

#include <memory>
#include <unordered_map>

class PLCalendar;
class PLDocumentInterface;
class PLProject;
class PLStyle;

/// The archiver of project archives: a keyed archive writer that carries the document and project being
/// written and the style whose parts are being archived. It owns none of them.
class PLKeyedArchiver : public PLArchiveWriter, public PLArchiveEncodingContext
{
public:
    PLKeyedArchiver() = default;
    ~PLKeyedArchiver() override;

    /// The project archiver behind a coder, or null when the coder is a plain writer.
    static PLKeyedArchiver* fromCoder(PLArchiveWriter& coder) { return dynamic_cast<PLKeyedArchiver*>(&coder); }

    PLDocumentInterface* document() const { return m_document; }
    void setDocument(PLDocumentInterface* document) { m_document = document; }
    PLProject* project() const { return m_project; }
    void setProject(PLProject* project) { m_project = project; }
    PLStyle* styleParent() const { return m_styleParent; }
    void setStyleParent(PLStyle* styleParent) { m_styleParent = styleParent; }
    /// Never set by the project writer: a template is written like a project, minus some keys.
    bool isTemplate() const { return m_isTemplate; }
    void setIsTemplate(bool isTemplate) { m_isTemplate = isTemplate; }

    /// Alike as calendarsArchiveAlike says. Calculation calendars are derived, read-only copies: thousands
    /// of assignments hold equal ones.
    std::shared_ptr<PLCalendar> sharedCalcCalendar(const std::shared_ptr<PLCalendar>& calendar) override;

private:
    std::unordered_multimap<size_t, std::shared_ptr<PLCalendar>> m_calcCalendars;
    PLDocumentInterface* m_document = nullptr;
    PLProject* m_project = nullptr;
    PLStyle* m_styleParent = nullptr;
    bool m_isTemplate = false;
};
