#pragma once

#include "platform/PLNotificationCenter.h"

#include <QList>
#include <QString>

#include <algorithm>

/// Records the notifications of one name (all names when empty) sent by one object while it lives.
class NotificationRecorder
{
public:
    NotificationRecorder(const QString& name, const void* object)
        : m_token(PLNotificationCenter::defaultCenter().observe(
            name, object, [this](const PLNotification& notification) { notifications.append(notification); }))
    { }

    qsizetype count() const { return notifications.size(); }
    qsizetype count(const QString& name) const
    {
        return std::count_if(notifications.begin(), notifications.end(),
            [&name](const PLNotification& notification) { return notification.name == name; });
    }
    void clear() { notifications.clear(); }

    QList<PLNotification> notifications;

private:
    PLObserverToken m_token;
};
