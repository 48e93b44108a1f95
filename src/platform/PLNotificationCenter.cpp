/*
 * Registers callbacks by name and sender and calls them for posted notifications. The
 * registrations live in a shared State; tokens and queued posts hold it weakly, so they may
 * outlive the centre. A delivery copies the matching observers under the mutex and calls them
 * after releasing it, so a callback can itself add, remove or post without deadlock. An observer
 * added during a delivery therefore first hears the next notification.
 */
#include "platform/PLNotificationCenter.h"

#include "platform/PLAssert.h"
#include "platform/PLDispatch.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Shared by both maps and by the lists of running deliveries, which keeps a callback alive while
// it runs even if it removes its own registration. Apart from the removed flag, nothing in it
// changes once it is registered.
struct Observer
{
    PLObserverId id = 0;
    QString name;
    const void* object = nullptr;
    PLNotificationCallback callback;
    // Set under the lock when the registration ends; checked before every call so that an observer
    // removed during a delivery is skipped for the rest of it.
    std::atomic<bool> removed { false };
};

using ObserverPtr = std::shared_ptr<Observer>;

} // namespace

// The mutex guards the id counter and both maps. A registration is entered in both maps and leaves
// both under one lock, so they agree whenever the mutex is free.
struct PLNotificationCenter::State
{
    mutable std::mutex mutex;
    PLObserverId nextId = 1;
    std::unordered_map<PLObserverId, ObserverPtr> byId;
    // Keyed by name; the empty name holds the observers of every name. Each list stays in id order.
    QHash<QString, std::vector<ObserverPtr>> byName;

    PLObserverId add(const QString& name, const void* object, PLNotificationCallback callback);
    void remove(PLObserverId id);
    std::vector<ObserverPtr> matching(const PLNotification& notification) const;
    void deliver(const PLNotification& notification) const;
};

PLObserverId PLNotificationCenter::State::add(const QString& name, const void* object, PLNotificationCallback callback)
{
    auto observer = std::make_shared<Observer>();
    observer->name = name;
    observer->object = object;
    observer->callback = std::move(callback);
    std::lock_guard lock(mutex);
    // Taking the id and appending to the list happen under the same lock; otherwise two threads
    // could append out of id order, which the merge in matching relies on.
    observer->id = nextId++;
    byId.emplace(observer->id, observer);
    byName[name].push_back(observer);
    return observer->id;
}

void PLNotificationCenter::State::remove(PLObserverId id)
{
    std::lock_guard lock(mutex);
    auto found = byId.find(id);
    if (found == byId.end())
        return;
    ObserverPtr observer = found->second;
    byId.erase(found);
    // A delivery that has already copied its list still holds this observer, and the flag makes it
    // skip the call. A callback already under way is not waited for.
    observer->removed = true;
    auto list = byName.find(observer->name);
    if (list == byName.end())
        return;
    std::erase(list.value(), observer);
    // An emptied list is dropped so that the map does not collect names nobody observes any more.
    if (list.value().empty())
        byName.erase(list);
}

std::vector<ObserverPtr> PLNotificationCenter::State::matching(const PLNotification& notification) const
{
    // Stands in for an absent list, so that the references below can bind to either one without
    // copying a vector.
    static const std::vector<ObserverPtr> none;
    std::lock_guard lock(mutex);
    auto named = byName.constFind(notification.name);
    // For an empty name the first lookup has already found the catch-all list; using it twice
    // would call its observers twice.
    auto any = notification.name.isEmpty() ? byName.constEnd() : byName.constFind(QString());
    const auto& first = named == byName.constEnd() ? none : named.value();
    const auto& second = any == byName.constEnd() ? none : any.value();

    // Both lists are in id order: merging keeps the order of registration across named and catch-all observers.
    std::vector<ObserverPtr> result;
    result.reserve(first.size() + second.size());
    auto lessById = [](const ObserverPtr& a, const ObserverPtr& b) { return a->id < b->id; };
    // Named observers 1 and 4 merged with catch-all observer 2 are called as 1, 2, 4.
    std::merge(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(result), lessById);
    // An observer without a sender filter stays; one with a filter stays only if the sender's
    // address is the same.
    std::erase_if(result,
        [&](const ObserverPtr& observer) { return observer->object && observer->object != notification.object; });
    return result;
}

void PLNotificationCenter::State::deliver(const PLNotification& notification) const
{
    for (const ObserverPtr& observer : matching(notification)) {
        if (!observer->removed)
            observer->callback(notification);
    }
}

PLNotificationCenter::PLNotificationCenter()
    : m_state(std::make_shared<State>())
{ }

PLNotificationCenter::~PLNotificationCenter() = default;

PLNotificationCenter& PLNotificationCenter::defaultCenter()
{
    static PLNotificationCenter center;
    return center;
}

PLObserverId PLNotificationCenter::addObserver(const QString& name, const void* object, PLNotificationCallback callback)
{
    // An empty callback gives id 0, which observe turns into an inactive token.
    PL_ASSERT(callback, return 0);
    return m_state->add(name, object, std::move(callback));
}

PLObserverToken PLNotificationCenter::observe(const QString& name, const void* object, PLNotificationCallback callback)
{
    PLObserverId id = addObserver(name, object, std::move(callback));
    return id ? PLObserverToken(m_state, id) : PLObserverToken();
}

void PLNotificationCenter::removeObserver(PLObserverId id)
{
    if (id)
        m_state->remove(id);
}

void PLNotificationCenter::post(const QString& name, const void* object, const QVariantMap& userInfo)
{
    post(PLNotification { name, object, userInfo });
}

void PLNotificationCenter::post(const PLNotification& notification)
{
    if (isMainThread()) {
        m_state->deliver(notification);
        return;
    }
    // The centre may be gone by the time the main thread gets to it.
    std::weak_ptr<State> weak = m_state;
    // The notification is captured by value because the caller's may be gone by then. Observers
    // are matched when the main thread delivers, not at the time of the post.
    dispatchAsyncMain([weak, notification] {
        if (auto state = weak.lock())
            state->deliver(notification);
    });
}

int PLNotificationCenter::observerCount() const
{
    std::lock_guard lock(m_state->mutex);
    return int(m_state->byId.size());
}

PLObserverToken::PLObserverToken(std::weak_ptr<PLNotificationCenter::State> state, PLObserverId id)
    : m_state(std::move(state))
    , m_id(id)
{ }

PLObserverToken::PLObserverToken(PLObserverToken&& other) noexcept
    : m_state(std::move(other.m_state))
    , m_id(std::exchange(other.m_id, 0))
{ }

PLObserverToken& PLObserverToken::operator=(PLObserverToken&& other) noexcept
{
    // Without this check, moving a token onto itself would end its own registration.
    if (this != &other) {
        reset();
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void PLObserverToken::reset()
{
    if (m_id) {
        // If the centre is gone, its registrations went with it and there is nothing to remove.
        if (auto state = m_state.lock())
            state->remove(m_id);
    }
    m_id = 0;
    m_state.reset();
}

PLObserverId PLObserverToken::release()
{
    m_state.reset();
    return std::exchange(m_id, 0);
}
