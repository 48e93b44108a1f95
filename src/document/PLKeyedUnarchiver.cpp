#include "document/PLKeyedUnarchiver.h"

PLKeyedUnarchiver::PLKeyedUnarchiver(const QByteArray& data)
    : PLArchiveReader(data)
{ }

PLKeyedUnarchiver::~PLKeyedUnarchiver()
{
    m_document = nullptr;
    m_project = nullptr;
    m_calendarProjectServices = nullptr;
    m_styleParent = nullptr;
}

QVariant PLKeyedUnarchiver::decodeObjectWithData(const QByteArray& data, PLError* error)
{
    // Secure coding off and no document or project: pasteboard entries decode on their own.
    PLKeyedUnarchiver unarchiver(data);
    QVariant root = unarchiver.decodeRootObject();
    unarchiver.finishDecoding();
    if (!unarchiver.isValid()) {
        setError(error, unarchiver.error());
        return {};
    }
    return root;
}
