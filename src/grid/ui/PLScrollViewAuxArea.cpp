// The auxiliary area of the scroll view: showing, hiding and resizing it, animated or at once, with the
// partner scroll view in step.

#include "grid/ui/PLScrollView.h"

#include <QEasingCurve>
#include <QVariantAnimation>

namespace {

constexpr int kAuxAnimationMilliseconds = 150;
constexpr int kAuxAnimationMarks = 10;

} // namespace

// Leaves m_oldAuxAreaHeight and the partner alone, so a caller that needs the former height saves
// it before the call and passes the new height on itself.
void PLScrollView::applyAuxAreaHeight(double height)
{
    m_auxAreaHeight = height;
    m_auxAreaVisible = height > 0;
    tile();
    viewport()->update();
    update();
}

void PLScrollView::setAuxAreaHeight(double height)
{
    if (height == m_auxAreaHeight)
        return;
    m_oldAuxAreaHeight = m_auxAreaHeight;
    applyAuxAreaHeight(height);
    if (m_synchedScrollView)
        m_synchedScrollView->updateAuxAreaHeight(height);
}

void PLScrollView::updateAuxAreaHeight(double height)
{
    m_oldAuxAreaHeight = m_auxAreaHeight;
    applyAuxAreaHeight(height);
}

void PLScrollView::setIsAuxViewVisible(bool visible)
{
    // Without this test a second hide would save 0 as the height to return to.
    if (visible == m_auxAreaVisible)
        return;
    m_auxAreaVisible = visible;
    if (visible) {
        m_auxAreaHeight = m_oldAuxAreaHeight;
    } else {
        m_oldAuxAreaHeight = m_auxAreaHeight;
        m_auxAreaHeight = 0;
    }
}

void PLScrollView::showAuxView(bool animated)
{
    if (!m_hasAuxView)
        return;
    // Read before the target is replaced below: -1 is idle, 0 a hide under way, above 0 a show or
    // resize.
    const double running = m_newAuxAreaHeight;
    // Shown, or on its way there.
    if (running > 0 || (running < 0 && m_auxAreaVisible))
        return;
    stopAuxAnimation();
    // A hide that is stopped was never told to the delegate.
    if (running < 0)
        m_auxAreaWasVisible = false;
    m_auxAreaVisible = true;
    // A scroll view that never showed its area has no height to return to.
    const double height = m_oldAuxAreaHeight > 0 ? m_oldAuxAreaHeight : m_minAuxAreaHeight;
    m_newAuxAreaHeight = height;
    if (animated) {
        startAuxAnimation();
        return;
    }
    applyAuxAreaHeight(height);
    // Idle again before the delegate hears of the change, so newAuxAreaHeight() already gives -1
    // in its callbacks.
    m_newAuxAreaHeight = -1;
    if (m_synchedScrollView)
        m_synchedScrollView->updateAuxAreaHeight(height);
    finishAuxAreaChange();
}

void PLScrollView::showAuxViewWithNewHeight(double height, bool animated)
{
    if (!m_hasAuxView)
        return;
    const double running = m_newAuxAreaHeight;
    stopAuxAnimation();
    // A change that interrupts an animation keeps the visibility noted when that animation began,
    // since the delegate has heard nothing in between.
    if (running < 0)
        m_auxAreaWasVisible = m_auxAreaVisible;
    m_auxAreaVisible = true;
    m_newAuxAreaHeight = height;
    if (animated) {
        startAuxAnimation();
        return;
    }
    applyAuxAreaHeight(height);
    m_newAuxAreaHeight = -1;
    if (m_synchedScrollView)
        m_synchedScrollView->updateAuxAreaHeight(height);
    finishAuxAreaChange();
}

void PLScrollView::hideAuxView(bool animated)
{
    if (!m_hasAuxView)
        return;
    const double running = m_newAuxAreaHeight;
    if (running == 0 || (running < 0 && !m_auxAreaVisible))
        return;
    stopAuxAnimation();
    if (running < 0) {
        m_auxAreaWasVisible = true;
        m_oldAuxAreaHeight = m_auxAreaHeight;
    } else {
        // A show that is stopped was on its way to this height: showing again returns to it.
        m_oldAuxAreaHeight = running;
    }
    // The steps start from the height reached: a show stopped at 40 hides through 36, 32 and so
    // on, while showing again still aims at its full target.
    m_auxHideStartHeight = m_auxAreaHeight;
    m_newAuxAreaHeight = 0;
    if (animated) {
        startAuxAnimation();
        return;
    }
    m_auxAreaHeight = 0;
    m_auxAreaVisible = false;
    m_newAuxAreaHeight = -1;
    tile();
    viewport()->update();
    update();
    if (m_synchedScrollView)
        m_synchedScrollView->updateAuxAreaHeight(0);
    finishAuxAreaChange();
}

void PLScrollView::startAuxAnimation()
{
    if (!m_auxAnimation) {
        m_auxAnimation = new QVariantAnimation(this);
        m_auxAnimation->setDuration(kAuxAnimationMilliseconds);
        m_auxAnimation->setEasingCurve(QEasingCurve::InOutQuad);
        m_auxAnimation->setStartValue(0.0);
        m_auxAnimation->setEndValue(1.0);
        // The eased progress passes the ten marks in order, each applied once.
        connect(m_auxAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            const double progress = value.toDouble();
            // One update can pass several marks: a jump from 0.08 to 0.34 applies 0.1, 0.2 and 0.3
            // in turn. The 1e-9 keeps rounding from holding a mark back.
            while (m_auxAnimationMarks < kAuxAnimationMarks
                && progress + 1e-9 >= double(m_auxAnimationMarks + 1) / kAuxAnimationMarks) {
                ++m_auxAnimationMarks;
                auxAnimationDidReachProgressMark(double(m_auxAnimationMarks) / kAuxAnimationMarks);
            }
        });
        connect(m_auxAnimation, &QVariantAnimation::finished, this, [this] {
            // Applies the marks that no value update reached, so the end comes after mark 1.0.
            while (m_auxAnimationMarks < kAuxAnimationMarks) {
                ++m_auxAnimationMarks;
                auxAnimationDidReachProgressMark(double(m_auxAnimationMarks) / kAuxAnimationMarks);
            }
            auxAnimationDidEnd();
        });
    }
    // After a full run the count is 10, and neither loop would apply a mark in the next run.
    m_auxAnimationMarks = 0;
    m_auxAnimation->start();
}

void PLScrollView::stopAuxAnimation()
{
    if (!m_auxAnimation || m_auxAnimation->state() != QAbstractAnimation::Running)
        return;
    // With signals blocked, the stop cannot reach auxAnimationDidEnd. The height reached stays as
    // it is, and the caller sets the new target.
    const QSignalBlocker blocker(m_auxAnimation);
    m_auxAnimation->stop();
}

void PLScrollView::auxAnimationDidReachProgressMark(double progress)
{
    // A show or resize. From 0 to 100 the first mark gives 10, the second 10 + 0.2 * 90 = 28, the
    // third 28 + 0.3 * 72 = 49.6. The last mark takes the target itself, so no remainder is left.
    if (m_newAuxAreaHeight > 0) {
        // Each mark moves the height by its share of the distance left, so the growth slows at the end.
        setAuxAreaHeight(
            progress >= 1.0 ? m_newAuxAreaHeight : m_auxAreaHeight + progress * (m_newAuxAreaHeight - m_auxAreaHeight));
        return;
    }
    if (m_newAuxAreaHeight < 0)
        return;
    // Hiding keeps the height to return to.
    const double height = m_auxHideStartHeight * (1.0 - progress);
    // setAuxAreaHeight would store each step as the former height, so it is bypassed here. From
    // 200 the steps are 180, 160 and so on down to 0.
    applyAuxAreaHeight(height);
    if (m_synchedScrollView)
        m_synchedScrollView->updateAuxAreaHeight(height);
}

void PLScrollView::auxAnimationDidEnd()
{
    if (m_newAuxAreaHeight < 0)
        return;
    m_auxAreaHeight = m_newAuxAreaHeight;
    m_auxAreaVisible = m_newAuxAreaHeight != 0;
    m_newAuxAreaHeight = -1;
    tile();
    finishAuxAreaChange();
}

// Compares the visibility with the one noted before the change and notes it anew, even without a
// delegate. A resize of a shown area thus reports only its end; a show or hide reports the
// visibility first.
void PLScrollView::finishAuxAreaChange()
{
    const bool changed = m_auxAreaVisible != m_auxAreaWasVisible;
    m_auxAreaWasVisible = m_auxAreaVisible;
    if (!m_scrollViewDelegate)
        return;
    if (changed)
        m_scrollViewDelegate->scrollViewDidChangeAuxAreaVisibility(this, m_auxAreaVisible);
    m_scrollViewDelegate->scrollViewDidEndAuxAreaAnimation(this);
}
