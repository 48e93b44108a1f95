#include "controls/ui/PLApplicationLifetime.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPointer>

#include <utility>

namespace {

QList<QPointer<QObject>>& keptObjects()
{
    static QList<QPointer<QObject>> objects;
    return objects;
}

void deleteKeptObjects()
{
    // The last kept first: a later object may use an earlier one while it goes.
    QList<QPointer<QObject>> objects = std::exchange(keptObjects(), {});
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        delete it->data();
}

} // namespace

void keepUntilApplicationEnds(QObject* object)
{
    if (!object)
        return;
    // Called first as the application object goes, while its windows are still there.
    if (keptObjects().isEmpty())
        qAddPostRoutine(deleteKeptObjects);
    object->setParent(nullptr);
    keptObjects().append(object);
}
