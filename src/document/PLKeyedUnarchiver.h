#pragma once

#include "platform/PLArchiveReader.h"

#include <cstdint>

class PLDocument;
class PLProject;
class PLStyle;

/// The unarchiver of project archives and the decoding context of every model class: the document and
/// project being read into, the style whose parts are being decoded, whether a template is opened and
/// how far its dates move. It owns none of the objects it points to.
class PLKeyedUnarchiver : public PLArchiveReader
{
public:
    explicit PLKeyedUnarchiver(const QByteArray& data);
    ~PLKeyedUnarchiver() override;

    /// The project unarchiver behind a coder, or null when the coder is a plain reader.
    static PLKeyedUnarchiver* fromCoder(PLArchiveReader& coder) { return dynamic_cast<PLKeyedUnarchiver*>(&coder); }

    /// The object stored under "root", decoded without document or project and without class checks;
    /// invalid when the data holds no such object or cannot be read.
    static QVariant decodeObjectWithData(const QByteArray& data, PLError* error = nullptr);

    PLDocument* document() const { return m_document; }
    void setDocument(PLDocument* document) { m_document = document; }
    PLProject* project() const { return m_project; }
    void setProject(PLProject* project) { m_project = project; }
    PLStyle* styleParent() const { return m_styleParent; }
    void setStyleParent(PLStyle* styleParent) { m_styleParent = styleParent; }
    bool isTemplate() const { return m_isTemplate; }
    void setIsTemplate(bool isTemplate) { m_isTemplate = isTemplate; }
    /// Minutes by which a template's dates move (new start minus oldStart); 0 for a project.
    int64_t offset() const { return m_offset; }
    void setOffset(int64_t offset) { m_offset = offset; }
    /// The project start stored in the archive (a PLDateTime).
    int64_t oldStart() const { return m_oldStart; }
    void setOldStart(int64_t oldStart) { m_oldStart = oldStart; }

private:
    PLDocument* m_document = nullptr;
    PLProject* m_project = nullptr;
    PLStyle* m_styleParent = nullptr;
    bool m_isTemplate = false;
    int64_t m_offset = 0;
    int64_t m_oldStart = 0;
};
