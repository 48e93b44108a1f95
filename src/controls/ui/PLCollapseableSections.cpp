/*
 * Builds two kinds of folding section and opens or closes them by changing the fixed height of
 * their content. The animated changes of both run animateCollapseableHeight inside
 * PLViewAnimation::animate, raise m_inAnimation to keep a second one out, and settle their state
 * in the completion block, which checks a QPointer first because the controller may be gone by
 * then. The panel keeps an open/closed flag beside its height and reports finished toggles to a
 * delegate. The header section has no such flag: a height above 0 is its open state, saved in the
 * user defaults when an animation ends.
 */
#include "controls/ui/PLCollapseableSections.h"

#include "controls/ui/PLViewAnimation.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUserDefaults.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

QString plCollapseableShowTitle()
{
    return PLLocalizedStringWithDefault(QStringLiteral("LocalizableStrings"), QStringLiteral("Show"), QString());
}

QString plCollapseableHideTitle()
{
    return PLLocalizedStringWithDefault(QStringLiteral("LocalizableStrings"), QStringLiteral("Hide"), QString());
}

namespace {
/// One height animated from its present value to `to`, eased in and out, in the current animation group.
void animateCollapseableHeight(
    PLAnimationContext& context, double from, double to, double seconds, const std::function<void(double)>& apply)
{
    auto* animation = new QVariantAnimation;
    animation->setStartValue(from);
    animation->setEndValue(to);
    // Seconds become whole milliseconds: 0.25 gives 250.
    animation->setDuration(int(seconds * 1000));
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
        [apply](const QVariant& value) { apply(value.toDouble()); });
    // Ends on exactly `to`, which the header section relies on: its toggle compares the height
    // with 0.
    QObject::connect(animation, &QAbstractAnimation::finished, animation, [apply, to] { apply(to); });
    context.add(animation);
}
} // namespace

// ---- panel ----

PLCollapseablePanelController::PLCollapseablePanelController(QObject* parent)
    : QObject(parent)
    , m_containerView(new QWidget)
{
    auto* layout = new QVBoxLayout(m_containerView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_headerView = new QWidget(m_containerView);
    m_headerView->setFixedHeight(int(m_titleHeight));
    auto* header = new QHBoxLayout(m_headerView);
    header->setContentsMargins(int(m_titleInset), 0, 4, 0);
    m_disclosureButton = new QToolButton(m_headerView);
    // The check mark mirrors the open state; every change of that state in this class also sets
    // it, along with the Show/Hide text.
    m_disclosureButton->setCheckable(true);
    m_disclosureButton->setChecked(true);
    m_disclosureButton->setFocusPolicy(Qt::NoFocus);
    m_disclosureButton->hide();
    m_titleButton = new QPushButton(m_headerView);
    m_titleButton->setFlat(true);
    m_titleButton->setFocusPolicy(Qt::NoFocus);
    QFont bold = m_titleButton->font();
    bold.setBold(true);
    m_titleButton->setFont(bold);
    m_titleButton->setStyleSheet(QStringLiteral("text-align: left"));
    m_showHideButton = new QPushButton(plCollapseableHideTitle(), m_headerView);
    m_showHideButton->setFlat(true);
    m_showHideButton->setFocusPolicy(Qt::NoFocus);
    m_showHideButton->hide();
    header->addWidget(m_disclosureButton);
    header->addWidget(m_titleButton, 1);
    header->addWidget(m_showHideButton);
    m_contentArea = new QWidget(m_containerView);
    m_contentLayout = new QVBoxLayout(m_contentArea);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    // The panel starts in the open state but with no height; setContent gives it the real one.
    m_contentArea->setFixedHeight(0);
    m_bottomLine = new QFrame(m_containerView);
    m_bottomLine->setFrameShape(QFrame::HLine);
    m_bottomLine->setFrameShadow(QFrame::Plain);
    layout->addWidget(m_headerView);
    layout->addWidget(m_contentArea);
    layout->addWidget(m_bottomLine);
    m_headerView->setAttribute(Qt::WA_Hover);
    // The header's enter and leave events reach eventFilter, which shows and hides the Show/Hide
    // button.
    m_headerView->installEventFilter(this);
    connect(m_showHideButton, &QPushButton::clicked, this, [this] { toggleDisclosure(); });
    connect(m_titleButton, &QPushButton::clicked, this, [this] { toggleDisclosure(); });
}

PLCollapseablePanelController::~PLCollapseablePanelController()
{
    // The view may already have been deleted by a parent widget it was placed in. The QPointer is
    // null then, and the delete does nothing.
    delete m_containerView;
}

QAbstractButton* PLCollapseablePanelController::showHideButton() const
{
    return m_showHideButton;
}

QAbstractButton* PLCollapseablePanelController::disclosureButton() const
{
    return m_disclosureButton;
}

QAbstractButton* PLCollapseablePanelController::titleTextButton() const
{
    return m_titleButton;
}

void PLCollapseablePanelController::setContent(QWidget* content, double contentHeight)
{
    // A second call adds its widget below the earlier content instead of replacing it. With null,
    // only the height changes.
    if (content)
        m_contentLayout->addWidget(content);
    m_contentHeight = contentHeight;
    setClosingHeight(m_disclosureIsClosed ? 0 : contentHeight);
}

void PLCollapseablePanelController::setTitle(const QString& title)
{
    m_titleButton->setText(title);
}

void PLCollapseablePanelController::setClosingHeight(double height)
{
    m_closingHeight = height;
    // Widget heights are whole pixels, so 37.5 shows as 38, while m_closingHeight keeps the
    // fraction for the next animation to start from.
    m_contentArea->setFixedHeight(int(std::lround(height)));
}

void PLCollapseablePanelController::setContentHeight(double height)
{
    m_contentHeight = height;
    // A hidden panel only stores the new height; setHidden(false) applies it later if the panel is
    // open.
    if (isHidden())
        return;
    setClosingHeight(m_disclosureIsClosed ? 0 : height);
}

void PLCollapseablePanelController::setTitleInset(double inset)
{
    m_titleInset = inset;
    if (auto* header = m_headerView->layout())
        header->setContentsMargins(int(inset), 0, 4, 0);
}

void PLCollapseablePanelController::setIsPanelExpanded(bool expanded)
{
    if (expanded)
        showPanel();
    else
        hidePanel();
}

void PLCollapseablePanelController::showPanel()
{
    // A request that comes while the panel is hidden or animating is dropped, not kept for later.
    // The flag is tested as well, so opening an open panel does nothing.
    if (isHidden() || m_inAnimation || !m_disclosureIsClosed)
        return;
    setClosingHeight(m_contentHeight);
    m_showHideButton->setText(plCollapseableHideTitle());
    m_disclosureButton->setChecked(true);
    m_disclosureIsClosed = false;
}

void PLCollapseablePanelController::hidePanel()
{
    if (isHidden() || m_inAnimation || m_disclosureIsClosed)
        return;
    setClosingHeight(0);
    m_showHideButton->setText(plCollapseableShowTitle());
    m_disclosureButton->setChecked(false);
    m_disclosureIsClosed = true;
}

void PLCollapseablePanelController::toggleDisclosure()
{
    if (m_inAnimation)
        return;
    // m_disclosureIsClosed keeps its old value until the completion block runs, so isPanelExpanded
    // answers with the state before the toggle while the height moves.
    const bool opening = m_disclosureIsClosed;
    // The step and completion callbacks can outlive the panel, so they hold this guarded pointer
    // instead of `this`.
    QPointer<PLCollapseablePanelController> self(this);
    PLViewAnimation::animate(
        [&](PLAnimationContext& context) {
            m_inAnimation = true;
            // Starts from the present height. With a content height of 120, closing runs from 120
            // to 0 and opening from 0 to 120.
            animateCollapseableHeight(
                context, m_closingHeight, opening ? m_contentHeight : 0, animationDuration, [self](double h) {
                    if (self)
                        self->setClosingHeight(h);
                });
            m_disclosureButton->setChecked(opening);
            m_showHideButton->setText(opening ? plCollapseableHideTitle() : plCollapseableShowTitle());
        },
        [self, opening] {
            if (!self)
                return;
            // Both flags are settled before the delegate is called, so it sees the new state and
            // can start another toggle from its callback.
            self->m_disclosureIsClosed = !opening;
            self->m_inAnimation = false;
            if (self->m_delegate) {
                if (opening)
                    self->m_delegate->panelControllerDidExpand(self);
                else
                    self->m_delegate->panelControllerDidCollapse(self);
            }
        });
}

void PLCollapseablePanelController::setHidden(bool hidden)
{
    // Hiding leaves m_disclosureIsClosed alone, and that flag decides the height on return: with a
    // content height of 120, an open panel comes back at 120 and a closed one at 0, under a 22
    // high header.
    if (hidden) {
        setClosingHeight(0);
        m_headerView->setFixedHeight(0);
        m_containerView->hide();
    } else {
        m_headerView->setFixedHeight(int(m_titleHeight));
        setClosingHeight(m_disclosureIsClosed ? 0 : m_contentHeight);
        m_containerView->show();
    }
}

bool PLCollapseablePanelController::isHidden() const
{
    // Reads the view's own hidden flag, not whether it can be seen: a panel that has been shown
    // does not become hidden because a window or widget around it is.
    return m_containerView->isHidden();
}

void PLCollapseablePanelController::setBottomLineVisible(bool visible)
{
    m_bottomLine->setVisible(visible);
}

bool PLCollapseablePanelController::isBottomLineVisible() const
{
    return !m_bottomLine->isHidden();
}

QVariantMap PLCollapseablePanelController::viewState() const
{
    // The identifier forms the key, so a panel without one saves nothing. With "info" the key is
    // "infoContentheight", and its value is the present height, 0 when collapsed.
    if (m_identifier.isEmpty())
        return {};
    return { { viewStateKey(), QVariant(float(m_closingHeight)) } };
}

void PLCollapseablePanelController::setViewState(const QVariantMap& state)
{
    // The key must be present: a missing value would read as 0 and collapse the panel.
    if (m_identifier.isEmpty() || !state.contains(viewStateKey()))
        return;
    // Only a stored 0 has an effect. A stored 120 leaves the panel as it is, because the open
    // height comes from setContent or setContentHeight and not from the saved state.
    if (state.value(viewStateKey()).toFloat() == 0.0f) {
        setClosingHeight(0);
        m_inAnimation = false;
        m_disclosureButton->setChecked(false);
        m_showHideButton->setText(plCollapseableShowTitle());
        m_disclosureIsClosed = true;
    }
}

bool PLCollapseablePanelController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_headerView) {
        // Only disclosure type 2 shows the button on hover. Leaving hides it for any type, so a
        // type changed while the pointer is inside does not leave it showing.
        if (event->type() == QEvent::Enter && m_disclosureType == 2)
            m_showHideButton->show();
        else if (event->type() == QEvent::Leave)
            m_showHideButton->hide();
    }
    // The base filter returns false, so the header still handles these events itself.
    return QObject::eventFilter(watched, event);
}

// ---- header ----

PLCollapseableHeaderViewController::PLCollapseableHeaderViewController(
    QWidget* content, QWidget* topControl, QObject* parent)
    : QObject(parent)
    , m_view(new QWidget)
    , m_contentView(content)
{
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QWidget(m_view);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 2, 4, 2);
    m_title = new QLabel(header);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_hideShowButton = new QPushButton(plCollapseableHideTitle(), header);
    m_hideShowButton->setFlat(true);
    m_hideShowButton->setFocusPolicy(Qt::NoFocus);
    // Shown only while the pointer is over the section, the button keeps its room hidden: the fields below
    // do not move as it comes and goes.
    QSizePolicy keepsRoom = m_hideShowButton->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    m_hideShowButton->setSizePolicy(keepsRoom);
    m_hideShowButton->hide();
    headerLayout->addWidget(m_title, 1);
    headerLayout->addWidget(m_hideShowButton);
    layout->addWidget(header);
    if (m_contentView) {
        // The content becomes a child of m_view and is deleted with it.
        m_contentView->setParent(m_view);
        layout->addWidget(m_contentView);
    }
    m_bottomMargin = new QWidget(m_view);
    m_bottomMargin->setFixedHeight(8);
    layout->addWidget(m_bottomMargin);
    // QRect::bottom() is one less than the true lower edge, hence the + 1: a control at y 40 with
    // height 21 has bottom 60 and gives 60 + 1 + 8 = 69. The geometry is relative to the control's
    // parent and is read only here, so the control must be in place before construction. Without
    // one, the height is 8.
    m_containerHeight = topControl ? topControl->geometry().bottom() + 1 + 8 : 8;
    // The section starts fully open, without animation, which matches the button's "Hide" text.
    setContentHeight(m_containerHeight);
    m_view->setAttribute(Qt::WA_Hover);
    // The filter sits on the whole view, so the button stays while the pointer is over the content
    // too, not just the title row.
    m_view->installEventFilter(this);
    connect(m_hideShowButton, &QPushButton::clicked, this, [this] { toggleContainerVisibility(); });
}

PLCollapseableHeaderViewController::~PLCollapseableHeaderViewController()
{
    // Null if a parent widget has already deleted the view.
    delete m_view;
}

QAbstractButton* PLCollapseableHeaderViewController::hideShowButton() const
{
    return m_hideShowButton;
}

void PLCollapseableHeaderViewController::setTitle(const QString& title)
{
    m_title->setText(title);
}

void PLCollapseableHeaderViewController::setContentHeight(double height)
{
    // The number is kept even without a content widget, so the open state and the toggle still
    // work.
    m_contentHeight = height;
    if (m_contentView)
        m_contentView->setFixedHeight(int(std::lround(height)));
}

void PLCollapseableHeaderViewController::setContainerHeight(double height)
{
    m_containerHeight = height;
    // A closed section only stores the new height: going from 80 to 120 leaves the content at 0,
    // and the next showContainer opens it to 120.
    if (m_contentHeight > 0 && m_contentHeight != height)
        setContentHeight(height);
}

void PLCollapseableHeaderViewController::setIsVisible(bool visible)
{
    // Both ways are animated, unlike the panel's setIsPanelExpanded. isVisible follows the moving
    // height, so it stays true while closing until 0 is reached.
    if (visible)
        showContainer();
    else
        hideContainer();
}

void PLCollapseableHeaderViewController::toggleContainerVisibility()
{
    if (m_contentHeight == 0)
        showContainer();
    else
        hideContainer();
}

void PLCollapseableHeaderViewController::showContainer()
{
    // Nothing to do when the content is already at its full height; a partly open one is opened
    // the rest of the way.
    if (m_inAnimation || m_contentHeight >= m_containerHeight)
        return;
    QPointer<PLCollapseableHeaderViewController> self(this);
    PLViewAnimation::animate(
        [&](PLAnimationContext& context) {
            m_inAnimation = true;
            animateCollapseableHeight(context, m_contentHeight, m_containerHeight, animationDuration, [self](double h) {
                if (self)
                    self->setContentHeight(h);
            });
            m_hideShowButton->setText(plCollapseableHideTitle());
        },
        [self] {
            if (!self)
                return;
            // The bottom margin returns only after the content is fully open, whereas
            // hideContainer removes it before closing starts. The default is written here too, so
            // a section destroyed during the animation saves nothing.
            self->m_inAnimation = false;
            self->m_bottomMarginActive = true;
            self->m_bottomMargin->show();
            if (!self->m_userDefaultsKey.isEmpty())
                PLUserDefaults::standardUserDefaults().setBool(true, self->m_userDefaultsKey);
        });
}

void PLCollapseableHeaderViewController::hideContainer()
{
    if (m_inAnimation || !(m_contentHeight > 0))
        return;
    QPointer<PLCollapseableHeaderViewController> self(this);
    PLViewAnimation::animate(
        [&](PLAnimationContext& context) {
            // A hide request during an opening animation never gets here; the guard above drops
            // it.
            m_inAnimation = true;
            m_bottomMarginActive = false;
            m_bottomMargin->hide();
            animateCollapseableHeight(context, m_contentHeight, 0, animationDuration, [self](double h) {
                if (self)
                    self->setContentHeight(h);
            });
            m_hideShowButton->setText(plCollapseableShowTitle());
        },
        [self] {
            if (!self)
                return;
            self->m_inAnimation = false;
            if (!self->m_userDefaultsKey.isEmpty())
                PLUserDefaults::standardUserDefaults().setBool(false, self->m_userDefaultsKey);
        });
}

void PLCollapseableHeaderViewController::restoreFromUserDefaults()
{
    // setUserDefaultsKey only stores the key, so it has to be called before this.
    if (m_userDefaultsKey.isEmpty())
        return;
    // A key with neither a value nor a registered default reads as "hidden".
    const bool shown = PLUserDefaults::standardUserDefaults().boolForKey(m_userDefaultsKey);
    // Applies the stored state at once, without animation and without writing it back. If the
    // section already matches, nothing changes: a stored false takes a height of 69 to 0, but
    // leaves 0 as it is.
    if (shown) {
        if (m_contentHeight < m_containerHeight) {
            setContentHeight(m_containerHeight);
            m_bottomMarginActive = true;
            m_bottomMargin->show();
            m_hideShowButton->setText(plCollapseableHideTitle());
        }
    } else if (m_contentHeight > 0) {
        m_bottomMarginActive = false;
        m_bottomMargin->hide();
        setContentHeight(0);
        m_hideShowButton->setText(plCollapseableShowTitle());
    }
}

bool PLCollapseableHeaderViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::Enter)
            m_hideShowButton->show();
        else if (event->type() == QEvent::Leave)
            m_hideShowButton->hide();
    }
    // The events are only observed; the view still receives them.
    return QObject::eventFilter(watched, event);
}
