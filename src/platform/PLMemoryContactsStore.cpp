/*
 * Answers the added people while access is granted, otherwise none.
 */
#include "platform/PLMemoryContactsStore.h"

QList<PLContactsPerson> PLMemoryContactsStore::people() const
{
    return m_accessGranted ? m_people : QList<PLContactsPerson>();
}
