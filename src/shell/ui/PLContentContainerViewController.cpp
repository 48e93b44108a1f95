/*
 * Stacks a toolbar, a stretching middle area and a footer, and hosts a client view in the middle,
 * either inside the scroll view or directly in the area. No pointer to the client view is kept:
 * whether the scroll view is hidden records which case holds, and clientView reads the view back
 * from the widget tree accordingly. The area has no layout of its own, so its resize callback and
 * setClientView both run layoutContainerArea.
 */
#include "shell/ui/PLContentContainerViewController.h"

#include "controls/ui/PLMiniToolbarView.h"
#include "grid/ui/PLScrollView.h"
#include "shell/ui/PLContentClientView.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include <functional>

namespace {

// The area between the two toolbars: its children fill it whenever it is resized.
class PLContentContainerArea : public QWidget
{
public:
    using QWidget::QWidget;
    std::function<void()> didResize;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (didResize)
            didResize();
    }
};

} // namespace

PLContentContainerViewController::PLContentContainerViewController(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbarView = new PLMiniToolbarView(this);
    m_toolbarView->setFixedHeight(PLMiniToolbarView::standardHeight());
    m_toolbarView->setDrawTopBorder(false);
    m_toolbarView->setBackgroundColor(Qt::transparent);
    auto* area = new PLContentContainerArea(this);
    area->didResize = [this] { layoutContainerArea(); };
    m_containerView = area;
    m_footerView = new PLMiniToolbarView(this);
    m_footerView->setObjectName(QStringLiteral("footerView"));
    m_footerView->setFixedHeight(PLMiniToolbarView::standardHeight());
    m_footerView->setDrawTopBorder(true);
    m_footerView->setDrawBottomBorder(false);
    m_footerView->setBackgroundColor(Qt::transparent);
    layout->addWidget(m_toolbarView);
    // The toolbars have fixed heights, so the stretch factor gives the area all the remaining
    // height.
    layout->addWidget(m_containerView, 1);
    layout->addWidget(m_footerView);
    // The scroll view is the first child of the container area; a client view without one comes second.
    m_scrollView = new PLScrollView(m_containerView);
}

PLContentContainerViewController::PLContentContainerViewController(PLContentClientView* clientView, QWidget* parent)
    : PLContentContainerViewController(parent)
{
    setClientView(clientView);
}

PLContentContainerViewController::~PLContentContainerViewController() = default;

void PLContentContainerViewController::setClientView(PLContentClientView* clientView)
{
    // Null leaves the current view in place rather than clearing it.
    if (!clientView)
        return;
    if (clientView->needsScrollView()) {
        m_scrollView->show();
        m_scrollView->setDocumentView(clientView);
    } else {
        m_scrollView->hide();
        // Qt hides a widget when its parent is set, hence the explicit show afterwards.
        clientView->setParent(m_containerView);
        clientView->show();
    }
    clientView->setToolbarView(m_toolbarView);
    clientView->setFooterView(m_footerView);
    // Changing the view does not resize the area, so no resize event would place the new one.
    layoutContainerArea();
}

PLContentClientView* PLContentContainerViewController::clientView() const
{
    // Tests isHidden, not isVisible: after show, the scroll view is not hidden even while its
    // window is still off screen.
    if (!m_scrollView->isHidden())
        return m_scrollView->documentView();
    const QObjectList& children = m_containerView->children();
    if (children.size() > 1)
        return dynamic_cast<PLContentClientView*>(children.at(1));
    return nullptr;
}

void PLContentContainerViewController::layoutContainerArea()
{
    // The container area's children fill it: the scroll view, or the client view in its place.
    const QRect bounds(QPoint(0, 0), m_containerView->size());
    // The scroll view is sized even while hidden, so it already fits when a later client view
    // needs it.
    m_scrollView->setGeometry(bounds);
    if (m_scrollView->isHidden()) {
        if (QWidget* view = clientView())
            view->setGeometry(bounds);
    }
}
