/*
 * Keeps a file's path, name and optional contents, and caches whether the link can be used. The
 * flag is a snapshot: setting a non-null path, embedding and decoding refresh it, while a file
 * deleted later goes unnoticed until validateLink() runs again. Archiving writes name, path and
 * contents but not the flag, which decoding works out anew.
 */
#include "model/entries/PLFileLink.h"

#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString FileNameKey = QStringLiteral("PLFileLinkFileName");
const QString PathKey = QStringLiteral("PLFileLinkPath");
const QString DataKey = QStringLiteral("PLFileLinkData");

} // namespace

PLFileLink::PLFileLink(const QString& path, bool embedd)
{
    if (embedd)
        embeddFile(path);
    else
        setPath(path);
    validateLink();
}

void PLFileLink::embeddFile(const QString& path)
{
    // setPath() validates while m_data still holds the earlier contents, so validation has to run
    // again after the read.
    setPath(path);
    QFile file(path);
    m_data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // Only contents that were really read make the attachment usable wherever the file goes.
    validateLink();
}

void PLFileLink::validateLink()
{
    m_linkValid = !m_data.isNull() || (!m_path.isEmpty() && QFileInfo::exists(m_path));
}

void PLFileLink::setPath(const QString& path)
{
    m_path = path;
    if (path.isNull()) {
        m_fileName = QString();
        return;
    }
    m_fileName = QFileInfo(path).fileName();
    validateLink();
}

void PLFileLink::encodeWithCoder(PLArchiveWriter& coder) const
{
    // Null members go out as invalid QVariants, which keeps null distinct from empty;
    // validateLink() relies on that difference for m_data.
    coder.encodeObject(m_fileName.isNull() ? QVariant() : QVariant(m_fileName), FileNameKey);
    coder.encodeObject(m_path.isNull() ? QVariant() : QVariant(m_path), PathKey);
    coder.encodeObject(m_data.isNull() ? QVariant() : QVariant(m_data), DataKey);
}

bool PLFileLink::initWithCoder(PLArchiveReader& coder)
{
    const QVariant fileName = coder.decodeObject(FileNameKey);
    const QVariant path = coder.decodeObject(PathKey);
    const QVariant data = coder.decodeObject(DataKey);
    // A value of another type becomes null instead of being converted.
    m_fileName = fileName.typeId() == QMetaType::QString ? fileName.toString() : QString();
    m_path = path.typeId() == QMetaType::QString ? path.toString() : QString();
    m_data = data.typeId() == QMetaType::QByteArray ? data.toByteArray() : QByteArray();
    validateLink();
    return true;
}

void PLFileLink::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLFileLink>(className());
}
