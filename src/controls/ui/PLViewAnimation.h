#pragma once

#include <QList>
#include <QVariant>

#include <functional>

class QAbstractAnimation;
class QObject;

/// What an animation group's block adds its animations to. The duration applies to the property
/// animations that the block makes through `animate`.
class PLAnimationContext
{
public:
    double duration = 0.25;
    /// Animates `property` of `target` to `value` over the context's duration, eased in and out.
    void animate(QObject* target, const char* property, const QVariant& value);
    /// Adds an animation the caller made; the group owns it from now on.
    void add(QAbstractAnimation* animation);

private:
    friend struct PLViewAnimation;
    QList<QAbstractAnimation*> m_animations;
};

/// Animation groups with one process-wide count of groups whose block is running, so that a view can tell
/// whether a change should be animated. Main thread only.
struct PLViewAnimation
{
    using Group = std::function<void(PLAnimationContext&)>;

    /// Runs `group` at once (the count raised while it runs) and starts what it added; `completion` runs
    /// when every animation has finished, at once when the group added none.
    static void animate(const Group& group, std::function<void()> completion = {});
    static void animateWithDuration(
        double seconds, const std::function<void()>& animations, std::function<void()> completion = {});
    static bool isInAnimationContext();
    /// The context of the innermost group whose block is running, or null.
    static PLAnimationContext* currentContext();
};
