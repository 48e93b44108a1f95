/*
 * Keeps lists of member widgets by gravity and rebuilds a vertical box layout from those that are
 * not hidden. Changes to members, spacing or insets end in rearrange(), which empties the layout
 * and fills it again in the order top, centre, bottom. An event filter on the members brings their
 * own show and hide calls to the same place, unless that reaction is suspended. The lists hold
 * guarded pointers, so a member destroyed elsewhere reads as null and is skipped.
 */
#include "controls/ui/PLAutosizeStackView.h"

#include "platform/PLAssert.h"
#include "platform/PLLog.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

PLAutosizeStackView::PLAutosizeStackView(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    // The layout's own spacing stays zero because rearrange() puts a spacing item into each gap; a
    // gap can then differ from the others.
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

PLAutosizeStackView::~PLAutosizeStackView()
{
    // Members are normally children and are destroyed only after this body, so their filters go
    // while the lists still exist.
    for (const auto& members : std::as_const(m_observed)) {
        for (const QPointer<QWidget>& view : members) {
            if (view)
                view->removeEventFilter(this);
        }
    }
}

void PLAutosizeStackView::setViews(const QList<QWidget*>& views, int gravity)
{
    // The old filters go before the new ones are installed. In the other order, a view that is in
    // both lists would lose its filter.
    for (const QPointer<QWidget>& old : m_observed.value(gravity)) {
        if (old)
            old->removeEventFilter(this);
    }
    QList<QPointer<QWidget>> members;
    for (QWidget* view : views) {
        view->setParent(this);
        view->installEventFilter(this);
        members.append(view);
    }
    m_observed.insert(gravity, members);
    rearrange();
}

QList<QWidget*> PLAutosizeStackView::observedViews(int gravity) const
{
    // Hidden members are included and destroyed ones left out; a gravity without a list gives an
    // empty result.
    QList<QWidget*> views;
    for (const QPointer<QWidget>& view : m_observed.value(gravity)) {
        if (view)
            views.append(view);
    }
    return views;
}

QList<QWidget*> PLAutosizeStackView::viewsInGravity(int gravity) const
{
    QList<QWidget*> shown;
    for (QWidget* view : observedViews(gravity)) {
        // isHidden() rather than isVisible(): a member still counts while the stack's own window
        // is not on screen.
        if (!view->isHidden())
            shown.append(view);
    }
    return shown;
}

QList<QWidget*> PLAutosizeStackView::views() const
{
    return viewsInGravity(Top) + viewsInGravity(Center) + viewsInGravity(Bottom);
}

// Registers the view without laying it out; the caller must call rearrange() afterwards. The
// duplicate check covers this gravity's list only.
void PLAutosizeStackView::commitView(QWidget* view, int gravity)
{
    QList<QPointer<QWidget>>& members = m_observed[gravity];
    // Adding a member twice is a programming error: it is logged and ignored.
    PL_ASSERT(!members.contains(QPointer<QWidget>(view)), return );
    view->setParent(this);
    view->installEventFilter(this);
    members.append(view);
}

void PLAutosizeStackView::addView(QWidget* view, int gravity)
{
    if (!view)
        return;
    commitView(view, gravity);
    rearrange();
}

void PLAutosizeStackView::insertView(QWidget* view, int index, int gravity)
{
    if (!view)
        return;
    QList<QPointer<QWidget>>& members = m_observed[gravity];
    PL_ASSERT(!members.contains(QPointer<QWidget>(view)), return );
    view->setParent(this);
    view->installEventFilter(this);
    // The index counts hidden members too and is clamped: with 3 members, 10 appends and -1 puts
    // the view first.
    members.insert(std::clamp<qsizetype>(index, 0, members.size()), view);
    rearrange();
}

void PLAutosizeStackView::removeView(QWidget* view)
{
    const int gravity = gravityForObservedView(view);
    if (gravity < 0) {
        qCInfo(plLog) << "View not found in stack.";
        rearrange();
        return;
    }
    // The view stays a child of the stack and is not deleted; only its filter, its place and its
    // custom spacing go.
    view->removeEventFilter(this);
    m_layout->removeWidget(view);
    m_observed[gravity].removeAll(QPointer<QWidget>(view));
    m_customSpacing.remove(view);
    rearrange();
}

void PLAutosizeStackView::removeAllViews()
{
    for (const int gravity : { Top, Center, Bottom }) {
        // observedViews() returns a separate list, so removeView() can change m_observed during
        // the loop. It leaves out destroyed members, whose null entries would otherwise remain in
        // the list.
        for (QWidget* view : observedViews(gravity))
            removeView(view);
        PL_ASSERT(m_observed.value(gravity).isEmpty(), m_observed.remove(gravity));
    }
}

void PLAutosizeStackView::hideViews(const QList<QWidget*>& views)
{
    // Each member that becomes hidden triggers a rearrange() through the event filter. Suspend the
    // automatic layout around a large batch to get a single pass on resuming.
    for (QWidget* view : views)
        view->hide();
}

void PLAutosizeStackView::showViews(const QList<QWidget*>& views)
{
    for (QWidget* view : views)
        view->show();
}

int PLAutosizeStackView::gravityForObservedView(QWidget* view) const
{
    for (const int gravity : { Top, Center, Bottom }) {
        if (m_observed.value(gravity).contains(QPointer<QWidget>(view)))
            return gravity;
    }
    return -1;
}

void PLAutosizeStackView::resumeAutoLayoutWhenSubviewVisibilityChanges()
{
    // Shows and hides ignored while suspended left no record, so the whole layout is rebuilt from
    // the current state.
    m_doLayout = true;
    rearrange();
}

void PLAutosizeStackView::setSpacing(double spacing)
{
    m_spacing = spacing;
    rearrange();
}

void PLAutosizeStackView::setCustomSpacing(double spacing, QWidget* afterView)
{
    // Passing kUseDefaultSpacing returns the view to the common spacing. The value has no effect
    // while the view is the last one shown.
    m_customSpacing.insert(afterView, spacing);
    rearrange();
}

void PLAutosizeStackView::setEdgeInsets(const QMargins& insets)
{
    m_insets = insets;
    rearrange();
}

double PLAutosizeStackView::intrinsicHeight() const
{
    double height = m_insets.top() + m_insets.bottom();
    const QList<QWidget*> shown = views();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QWidget* view = shown[i];
        // A plain widget without a layout has an invalid size hint, so its current height counts
        // instead.
        height += view->sizeHint().isValid() ? view->sizeHint().height() : view->height();
        // Gaps lie only between shown views: heights 20 and 30 with spacing 8 and no insets give
        // 58, or 54 with a custom spacing of 4 after the first.
        if (i + 1 < shown.size()) {
            const double custom = m_customSpacing.value(view, kUseDefaultSpacing);
            height += custom == kUseDefaultSpacing ? m_spacing : custom;
        }
    }
    return height;
}

QSize PLAutosizeStackView::sizeHint() const
{
    return { QWidget::sizeHint().width(), int(std::ceil(intrinsicHeight())) };
}

void PLAutosizeStackView::rearrange()
{
    // takeAt() hands over the layout item, which must be deleted here; deleting it does not delete
    // the widget it holds.
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    m_layout->setContentsMargins(m_insets);
    const QList<QWidget*> shown = views();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        m_layout->addWidget(shown[i]);
        if (i + 1 < shown.size()) {
            const double custom = m_customSpacing.value(shown[i], kUseDefaultSpacing);
            m_layout->addSpacing(int(custom == kUseDefaultSpacing ? m_spacing : custom));
        }
    }
    updateGeometry();
}

bool PLAutosizeStackView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // These events follow a member's own show() or hide(), even while the stack itself is not
    // visible. The event is then passed on, not consumed.
    if ((type == QEvent::ShowToParent || type == QEvent::HideToParent) && m_doLayout && watched->isWidgetType())
        rearrange();
    return QWidget::eventFilter(watched, event);
}
