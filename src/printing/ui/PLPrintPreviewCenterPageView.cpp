/*
 * Keeps the print preview's paper centred in a widget that fills its parent and grows when the
 * paper needs more room. The page controller owns the paper's state and calls back on a new paper
 * size, which runs tile() again. tile() also records the paper's rectangle, which the event filter
 * uses to tell whether the mouse has really left the page.
 */
#include "printing/ui/PLPrintPreviewCenterPageView.h"

#include "controls/ui/PLSpinningProgressIndicator.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintPreviewContentView.h"
#include "printing/ui/PLPrintPreviewHeaderFooterView.h"
#include "printing/ui/PLPrintPreviewLegendAuxView.h"
#include "printing/ui/PLPrintPreviewLegendContainerView.h"
#include "printing/ui/PLPrintPreviewLegendView.h"
#include "printing/ui/PLPrintPreviewPageBackgroundView.h"
#include "printing/ui/PLPrintPreviewPageController.h"
#include "printing/ui/PLPrintPreviewPageView.h"
#include "printing/ui/PLPrintPreviewProgressView.h"
#include "printing/views/PLPrintView.h"
#include "styles/PLColor.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

#include <cfloat>
#include <cmath>
#include <utility>

PLPrintPreviewCenterPageView::PLPrintPreviewCenterPageView(QWidget* parent)
    : QWidget(parent)
    , m_controller(std::make_unique<PLPrintPreviewPageController>(this))
{
    resize(800, 500);
    m_controller->paperSizeChanged = [this] { tile(); };
    m_controller->paperView()->installEventFilter(this);
    tile();
}

bool PLPrintPreviewCenterPageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_controller->paperView()) {
        if (event->type() == QEvent::Enter) {
            m_controller->setMouseOverPage(true);
        } else if (event->type() == QEvent::Leave) {
            // Leaving into a child of the paper is no leaving.
            const QPoint at = mapFromGlobal(QCursor::pos());
            // The pointer is mapped into this widget's coordinates, the ones tile() recorded the
            // paper's rectangle in.
            if (!m_currentDocumentRect.contains(at))
                m_controller->setMouseOverPage(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

PLPrintPreviewCenterPageView::~PLPrintPreviewCenterPageView()
{
    // The controller is a member and is destroyed after this body, so the callback is cut first
    // and cannot reach tile() on a view that is going away.
    m_controller->paperSizeChanged = nullptr;
}

void PLPrintPreviewCenterPageView::tile()
{
    QWidget* super = parentWidget();
    if (!super)
        return;
    const QSize paper = m_controller->paperView()->size();
    // A parent 800 wide with paper 900 wide gives 925; with paper 600 wide it stays 800.
    const QSize size(std::max(super->width(), paper.width() + 25), std::max(super->height(), paper.height() + 25));
    if (size != this->size())
        resize(size);
    // With 925 and 900 the margin is 12.5, which rounds to 13 on the left and leaves 12 on the
    // right.
    const QPoint origin(
        int(std::round((size.width() - paper.width()) / 2.0)), int(std::round((size.height() - paper.height()) / 2.0)));
    if (origin != m_controller->paperView()->pos())
        m_controller->paperView()->move(origin);
    m_currentDocumentRect = QRectF(m_controller->paperView()->geometry());
    update();
}

void PLPrintPreviewCenterPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A soft shadow one point right and down of the paper.
    const QRectF paper = QRectF(m_controller->paperView()->geometry()).translated(1, 1);
    // The translucent rectangles overlap, so the shadow is darkest next to the paper, where all
    // five lie on each other, and faintest at the outer edge, where one does.
    for (int step = 5; step >= 1; --step) {
        painter.fillRect(paper.adjusted(-step, -step, step, step), QColor(60, 60, 60, 10));
    }
    painter.fillRect(QRectF(m_controller->paperView()->geometry()), Qt::black);
}
