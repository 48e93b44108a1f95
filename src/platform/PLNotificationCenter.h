#pragma once

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>

/// A named message: `object` is the sender's identity (usually the document), compared by address only.
struct PLNotification
{
    QString name;
    const void* object = nullptr;
    QVariantMap userInfo;
};

using PLNotificationCallback = std::function<void(const PLNotification&)>;
using PLObserverId = uint64_t;

class PLObserverToken;

/// Process-wide message bus. Observers are callbacks registered under a name (empty: every name) and an
/// optional sender filter. Delivery happens on the main thread; registration works from any thread.
class PLNotificationCenter
{
public:
    PLNotificationCenter();
    ~PLNotificationCenter();
    PLNotificationCenter(const PLNotificationCenter&) = delete;
    PLNotificationCenter& operator=(const PLNotificationCenter&) = delete;

    static PLNotificationCenter& defaultCenter();

    /// Registers a callback for notifications called `name` (all names when empty) sent by `object`
    /// (any sender when null). Answers the id that removeObserver takes; 0 is never a valid id.
    PLObserverId addObserver(const QString& name, const void* object, PLNotificationCallback callback);

    /// As addObserver, but the registration ends when the returned token is destroyed.
    [[nodiscard]] PLObserverToken observe(const QString& name, const void* object, PLNotificationCallback callback);

    /// Ends a registration. Safe during delivery: a removed observer is not called again, not even by the
    /// notification being delivered. Unknown ids are ignored.
    void removeObserver(PLObserverId id);

    /// Delivers at once when called on the main thread; from another thread the notification is queued and
    /// delivered on the main thread.
    void post(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});
    void post(const PLNotification& notification);

    /// Number of live registrations (for diagnostics and tests).
    int observerCount() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

/// Owns one registration and removes it when destroyed, so that an object cannot leave a dangling observer.
/// Outliving its centre is harmless.
class PLObserverToken
{
public:
    PLObserverToken() = default;
    ~PLObserverToken() { reset(); }
    PLObserverToken(PLObserverToken&& other) noexcept;
    PLObserverToken& operator=(PLObserverToken&& other) noexcept;
    PLObserverToken(const PLObserverToken&) = delete;
    PLObserverToken& operator=(const PLObserverToken&) = delete;

    bool isActive() const { return m_id != 0; }
    PLObserverId id() const { return m_id; }

    /// Removes the registration now.
    void reset();
    /// Gives up ownership without removing: the caller removes the id itself.
    PLObserverId release();

private:
    friend class PLNotificationCenter;
    PLObserverToken(std::weak_ptr<PLNotificationCenter::State> state, PLObserverId id);

    std::weak_ptr<PLNotificationCenter::State> m_state;
    PLObserverId m_id = 0;
};
