#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QtEndian>

/// The older native containers the program still reads. No files of those versions are at hand, so the
/// tests make them: the compressed archive and the properties archive of a version-6 file written by our
/// own writer, wrapped in the header of version 4 or of one of the two version-3 layouts.
enum class OlderNativeLayout { Version4, Version3a, Version3b };

struct OlderNativeParts
{
    QByteArray properties;
    QByteArray compressed;
};

/// The properties archive and the compressed archive of a version-6 file.
inline OlderNativeParts olderNativePartsOf(const QByteArray& version6File)
{
    const qint32 length = qFromLittleEndian<qint32>(version6File.constData() + 36);
    return { version6File.mid(68, length), version6File.mid(68 + length) };
}

/// A container of the layout around the parts; the magic is written little-endian as the writers of those
/// versions did, or in the other byte order.
inline QByteArray olderNativeFile(const OlderNativeParts& parts, OlderNativeLayout layout, bool swappedMagic = false)
{
    const quint32 magic = layout == OlderNativeLayout::Version4 ? 0x504C6234
        : layout == OlderNativeLayout::Version3a                ? 0x504C6133
                                                                : 0x504C6233;
    const qsizetype header = layout == OlderNativeLayout::Version3a ? 20 : 52;
    QByteArray file(header, '\0');
    qToLittleEndian<quint32>(swappedMagic ? qbswap(magic) : magic, file.data() + 16);
    if (layout != OlderNativeLayout::Version3a) {
        qToLittleEndian<qint32>(qint32(parts.properties.size()), file.data() + 20);
        file.append(parts.properties);
    }
    file.replace(0, 16, QCryptographicHash::hash(parts.compressed, QCryptographicHash::Md5));
    file.append(parts.compressed);
    return file;
}

inline QByteArray olderNativeFile(const QByteArray& version6File, OlderNativeLayout layout, bool swappedMagic = false)
{
    return olderNativeFile(olderNativePartsOf(version6File), layout, swappedMagic);
}
