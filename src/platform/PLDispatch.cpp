/*
 * Hands work to the thread of the application object through Qt's queued calls; without an
 * application object the work runs at once on the calling thread.
 */
#include "platform/PLDispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

bool isMainThread()
{
    auto* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void dispatchAsyncMain(std::function<void()> work)
{
    auto* app = QCoreApplication::instance();
    if (!app) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void dispatchSyncMain(const std::function<void()>& work)
{
    auto* app = QCoreApplication::instance();
    if (!app || isMainThread()) {
        work();
        return;
    }
    // A blocking queued call to the caller's own thread would deadlock, so the isMainThread test
    // has to come first.
    QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}
