/*
 * Collects the animations that a block creates and plays them together as one parallel group. A
 * context sits on a stack while its block runs; afterwards its animations move into a group that
 * calls the completion when it finishes. Nested calls push their own contexts and start their own
 * groups.
 */
#include "controls/ui/PLViewAnimation.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace {
int viewAnimationCount = 0;
QList<PLAnimationContext*> viewAnimationContextStack;
} // namespace

void PLAnimationContext::animate(QObject* target, const char* property, const QVariant& value)
{
    auto* animation = new QPropertyAnimation(target, property);
    // Seconds become whole milliseconds with the fraction cut off: 0.25 gives 250.
    animation->setDuration(int(duration * 1000));
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setEndValue(value);
    add(animation);
}

void PLAnimationContext::add(QAbstractAnimation* animation)
{
    if (animation)
        m_animations.append(animation);
}

void PLViewAnimation::animate(const Group& group, std::function<void()> completion)
{
    PLAnimationContext context;
    ++viewAnimationCount;
    // The context lives in this call, so a pointer from currentContext must not be kept after the
    // block returns.
    viewAnimationContextStack.append(&context);
    if (group)
        group(context);
    viewAnimationContextStack.removeLast();
    --viewAnimationCount;
    if (context.m_animations.isEmpty()) {
        if (completion)
            completion();
        return;
    }
    // Owned by the application as well as deleting itself when it stops, so an animation still running when the
    // program quits is freed with it.
    auto* parallel = new QParallelAnimationGroup(QCoreApplication::instance());
    for (QAbstractAnimation* animation : std::as_const(context.m_animations))
        parallel->addAnimation(animation);
    QObject::connect(parallel, &QAbstractAnimation::finished, parallel, [completion = std::move(completion)] {
        if (completion)
            completion();
    });
    parallel->start(QAbstractAnimation::DeleteWhenStopped);
}

void PLViewAnimation::animateWithDuration(
    double seconds, const std::function<void()>& animations, std::function<void()> completion)
{
    animate(
        [seconds, &animations](PLAnimationContext& context) {
            // Set before the block runs, since the context reads its duration as each animation is
            // made.
            context.duration = seconds;
            if (animations)
                animations();
        },
        std::move(completion));
}

bool PLViewAnimation::isInAnimationContext()
{
    return viewAnimationCount > 0;
}

PLAnimationContext* PLViewAnimation::currentContext()
{
    return viewAnimationContextStack.isEmpty() ? nullptr : viewAnimationContextStack.last();
}
