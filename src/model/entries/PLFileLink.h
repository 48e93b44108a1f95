#pragma once

#include "platform/PLCoding.h"

#include <QByteArray>
#include <QString>

/// The file attached to a task: linked by path, or embedded with its contents.
class PLFileLink : public PLCoding
{
public:
    PLFileLink() = default;
    /// Embeds the file's contents when embedd is set, else links to its path; then validates.
    PLFileLink(const QString& path, bool embedd);

    static QString className() { return QStringLiteral("PLFileLink"); }
    static void registerArchiveClass();

    /// Takes the path and the contents of the file at it; valid only when the contents could be read.
    void embeddFile(const QString& path);
    /// Valid when the contents are embedded or a file exists at the path.
    void validateLink();

    const QString& path() const { return m_path; }
    /// Also sets the file name (the last path component) and validates; a null path clears the name.
    void setPath(const QString& path);
    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }
    /// The embedded contents; null when the file is only linked.
    const QByteArray& data() const { return m_data; }
    void setData(const QByteArray& data) { m_data = data; }
    bool isLinkValid() const { return m_linkValid; }

    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    QString m_fileName;
    QString m_path;
    QByteArray m_data;
    bool m_linkValid = false;
};
