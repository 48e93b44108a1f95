#pragma once

#include "platform/PLContactsStore.h"

/// Contacts held in memory, for tests: the people as added, access granted unless refused.
class PLMemoryContactsStore : public PLContactsStore
{
public:
    void setAccessGranted(bool granted) { m_accessGranted = granted; }
    void addPerson(const PLContactsPerson& person) { m_people.append(person); }

    bool hasAccess() const override { return m_accessGranted; }
    QList<PLContactsPerson> people() const override;

private:
    bool m_accessGranted = true;
    QList<PLContactsPerson> m_people;
};
