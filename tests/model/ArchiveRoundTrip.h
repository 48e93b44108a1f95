#pragma once

#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLCoding.h"

#include <memory>

/// The object written into a keyed archive and read back (null when the archive did not give back a T).
template <class T> std::shared_ptr<T> archiveRoundTrip(const std::shared_ptr<T>& object, QByteArray* archive = nullptr)
{
    const QByteArray data = PLArchiveWriter::archivedData(codingVariant(object));
    if (archive)
        *archive = data;
    PLError error;
    return codingObject<T>(PLArchiveReader::unarchivedObject(data, &error));
}
