#include "shell/ui/PLContentView.h"

#include "exchange/ui/PLImageExportView.h"
#include "grid/ui/PLGridView.h"
#include "grid/ui/PLScrollView.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "printing/views/PLPrintTableView.h"
#include "shell/ui/PLContentContainerViewController.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"
#include "views/network/ui/PLNetworkView.h"
#include "views/usage/ui/PLUsageDetailView.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcContentView, "plenko.shell.contentview")

// The sheet takes this share of a first opening: width / 2.3.
constexpr double kFirstSplitDivisor = 2.3;

} // namespace

PLContentView::PLContentView(PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_displayConfig(config)
{
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

PLContentView::~PLContentView()
{
    // The client views go with their containers; they must not call back into a view being destroyed.
    for (PLContentClientView* view : { leftView(), rightView() }) {
        if (view)
            view->setContentView(nullptr);
    }
    m_activeView = nullptr;
}

void PLContentView::setLeftView(PLContentClientView* view)
{
    delete m_leftViewController;
    m_leftViewController = view ? new PLContentContainerViewController(view, this) : nullptr;
}

void PLContentView::setRightView(PLContentClientView* view)
{
    delete m_rightViewController;
    m_rightViewController = view ? new PLContentContainerViewController(view, this) : nullptr;
}

PLContentClientView* PLContentView::leftView() const
{
    return m_leftViewController ? m_leftViewController->clientView() : nullptr;
}

PLContentClientView* PLContentView::rightView() const
{
    return m_rightViewController ? m_rightViewController->clientView() : nullptr;
}

PLScrollView* PLContentView::leftScrollView() const
{
    return m_leftViewController ? m_leftViewController->scrollView() : nullptr;
}

PLScrollView* PLContentView::rightScrollView() const
{
    return m_rightViewController ? m_rightViewController->scrollView() : nullptr;
}

PLGridView* PLContentView::gridView() const
{
    return dynamic_cast<PLGridView*>(leftView());
}

PLBarView* PLContentView::barView() const
{
    return dynamic_cast<PLBarView*>(rightView());
}

PLMiniToolbarView* PLContentView::statusFooter() const
{
    return m_leftViewController ? m_leftViewController->footerView() : nullptr;
}

void PLContentView::initViews()
{
    if (m_leftViewController && m_rightViewController) {
        m_splitView = new QSplitter(Qt::Horizontal, this);
        m_splitView->setHandleWidth(1);
        m_splitView->setChildrenCollapsible(false);
        m_splitView->addWidget(m_leftViewController);
        m_splitView->addWidget(m_rightViewController);
        m_leftViewController->setMinimumWidth(MinimumPaneWidth);
        m_rightViewController->setMinimumWidth(MinimumPaneWidth);
        // When the window is resized the chart gives and the sheet keeps its width.
        m_splitView->setStretchFactor(0, 0);
        m_splitView->setStretchFactor(1, 1);
        // The sheet's width the user gives it is the view's own: a save while the view is shown keeps it.
        QObject::connect(m_splitView, &QSplitter::splitterMoved, this, [this](int position) {
            if (m_displayConfig && position > 0)
                m_displayConfig->setSplitterPos(uint64_t(position));
        });
        layout()->addWidget(m_splitView);
        m_splitView->setGeometry(rect());
        setSplitterPosition(std::floor(width() / kFirstSplitDivisor));
        // Only the chart shows a vertical scroll bar; it moves the sheet too.
        leftScrollView()->setHasVerticalScroller(false);
        leftScrollView()->setSynchedScrollView(rightScrollView());
        rightScrollView()->setSynchedScrollView(leftScrollView());
        coupleVerticalScrolling();
    } else if (PLContentContainerViewController* single
        = m_leftViewController ? m_leftViewController : m_rightViewController) {
        layout()->addWidget(single);
    }
    for (PLScrollView* scrollView : { leftScrollView(), rightScrollView() }) {
        if (scrollView)
            scrollView->setScrollViewDelegate(this);
    }
}

void PLContentView::scrollViewDidChangeAuxAreaVisibility(PLScrollView*, bool visible)
{
    for (PLContentContainerViewController* container : { m_leftViewController, m_rightViewController }) {
        PLContentClientView* client = container ? container->clientView() : nullptr;
        PLContentClientView* aux = client ? client->auxView() : nullptr;
        if (!aux)
            continue;
        if (visible) {
            aux->viewDidShow();
            aux->reloadData();
        } else {
            aux->viewDidHide();
        }
    }
}

void PLContentView::scrollViewDidEndAuxAreaAnimation(PLScrollView*)
{
    for (PLContentContainerViewController* container : { m_leftViewController, m_rightViewController }) {
        PLContentClientView* client = container ? container->clientView() : nullptr;
        if (auto* aux = client ? dynamic_cast<PLAuxView*>(client->auxView()) : nullptr)
            aux->animationDidEnd();
    }
}

void PLContentView::coupleVerticalScrolling()
{
    PLScrollView* left = leftScrollView();
    PLScrollView* right = rightScrollView();
    QObject::connect(left->verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this, left, right](int) { followScroll(left, right); });
    QObject::connect(right->verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this, left, right](int) { followScroll(right, left); });
}

void PLContentView::followScroll(PLScrollView* from, PLScrollView* to)
{
    // Each side drives the other; the guard stops the echo of the other side's own move.
    if (m_syncingScroll)
        return;
    const double y = from->documentOrigin().y();
    if (to->documentOrigin().y() == y)
        return;
    m_syncingScroll = true;
    to->scrollToDocumentPoint(QPointF(to->documentOrigin().x(), y));
    m_syncingScroll = false;
}

double PLContentView::splitterPosition() const
{
    if (!m_splitView || m_splitView->sizes().isEmpty())
        return 0;
    return double(m_splitView->sizes().constFirst());
}

void PLContentView::setSplitterPosition(double position)
{
    if (!m_splitView)
        return;
    const int total = std::max(m_splitView->width(), width());
    const int left = int(std::floor(position));
    m_splitView->setSizes({ left, std::max(0, total - left - m_splitView->handleWidth()) });
}

void PLContentView::applyInitialSplitterPosition()
{
    // A view not yet on screen has no final width: it takes its divider when it is shown.
    m_splitterPlaced = false;
    if (!m_splitView || !isVisible() || width() <= 0)
        return;
    m_splitView->setGeometry(rect());
    const uint64_t stored = m_displayConfig ? m_displayConfig->splitterPos() : 0;
    setSplitterPosition(stored ? double(stored) : width() / kFirstSplitDivisor);
    m_splitterPlaced = true;
}

void PLContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_splitView && !m_splitterPlaced)
        applyInitialSplitterPosition();
}

void PLContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_splitView && !m_splitterPlaced)
        applyInitialSplitterPosition();
}

void PLContentView::documentDidFinishLoading()
{
    for (PLContentClientView* view : { leftView(), rightView() }) {
        if (view)
            view->documentDidFinishLoading();
    }
    applyInitialSplitterPosition();
    if (PLContentClientView* left = leftView())
        left->setFocus(Qt::OtherFocusReason);
}

void PLContentView::viewWillShow()
{
    for (PLContentClientView* view : { leftView(), rightView() }) {
        if (view)
            view->viewWillShow();
    }
    applyInitialSplitterPosition();
}

void PLContentView::viewDidShow()
{
    for (PLContentClientView* view : { leftView(), rightView() }) {
        if (view)
            view->viewDidShow();
    }
    if (PLContentClientView* left = leftView())
        left->setFocus(Qt::OtherFocusReason);
}

void PLContentView::viewWillHide()
{
    for (PLContentClientView* view : { leftView(), rightView() }) {
        if (view)
            view->viewWillHide();
    }
    // Only a divider that was placed on screen is the view's: a view built while the window was still being
    // laid out (and left for the view its state names) would store the width of a window not yet shown.
    if (m_splitView && m_splitterPlaced && m_displayConfig && leftScrollView())
        m_displayConfig->setSplitterPos(uint64_t(std::floor(double(m_leftViewController->width()))));
}

void PLContentView::updateStyles()
{
    for (PLContentClientView* view : { leftView(), rightView() }) {
        if (view)
            view->updateStyles();
    }
}

void PLContentView::abortEditing()
{
    for (PLContentClientView* view : { leftView(), rightView() }) {
        if (view)
            view->abortEditing();
    }
}

bool PLContentView::endEditingForCommand(PLCommandId command)
{
    for (PLContentClientView* view : { leftView(), rightView() }) {
        if (view && !view->endEditingForCommand(command))
            return false;
    }
    return true;
}

void PLContentView::currentThemeDidChange()
{
    for (PLContentClientView* view : { leftView(), rightView() }) {
        if (view)
            view->currentThemeDidChange();
    }
}

void PLContentView::setScaleFactor(double scaleFactor)
{
    for (PLContentClientView* view : { leftView(), rightView() }) {
        if (view)
            view->setScaleFactor(scaleFactor);
    }
}

double PLContentView::scaleFactor() const
{
    if (PLContentClientView* left = leftView())
        return left->scaleFactor();
    return m_displayConfig ? m_displayConfig->scaleFactor() : 1.0;
}

bool PLContentView::inEditing() const
{
    PLContentClientView* left = leftView();
    return left && left->isEditing();
}

void PLContentView::setActiveView(PLContentClientView* view)
{
    if (m_activeView && m_activeView != view)
        m_activeView->willChangeActiveView(view);
    m_activeView = view;
}

QWidget* PLContentView::viewForPopover() const
{
    return m_activeView ? m_activeView->viewForPopover() : nullptr;
}

QRectF PLContentView::rectForPopover() const
{
    return m_activeView ? m_activeView->rectForPopover() : QRectF();
}

PLEntry* PLContentView::entryAtIndex(uint64_t index) const
{
    return m_activeView ? m_activeView->entryAtIndex(index) : nullptr;
}

PLIndexSet PLContentView::selectedRows() const
{
    return m_activeView ? m_activeView->selectedRows() : PLIndexSet();
}

PLIndexSet PLContentView::selectedCells() const
{
    return m_activeView ? m_activeView->selectedCells() : PLIndexSet();
}

PLIndexSet PLContentView::selectedCols() const
{
    return m_activeView ? m_activeView->selectedCols() : PLIndexSet();
}

uint64_t PLContentView::numberOfEntries() const
{
    PLContentClientView* left = leftView();
    return left ? left->numberOfEntries() : 0;
}

PLIndexSet PLContentView::selectedEntries() const
{
    PLContentClientView* left = leftView();
    return left ? left->selectedEntries() : PLIndexSet();
}

PLIndexSet PLContentView::selectedTaskIDs() const
{
    PLContentClientView* left = leftView();
    return left ? left->selectedTaskIDs() : PLIndexSet();
}

PLIndexSet PLContentView::selectedResourceIDs() const
{
    PLContentClientView* left = leftView();
    return left ? left->selectedResourceIDs() : PLIndexSet();
}

QString PLContentView::selectedColumn() const
{
    PLContentClientView* left = leftView();
    return left ? left->selectedColumn() : QString();
}

void PLContentView::selectionDidChange(PLContentClientView* view)
{
    (void)view;
    PLProject* project = m_document ? m_document->project() : nullptr;
    PLContentClientView* left = leftView();
    if (project && m_displayConfig && left) {
        // A column chosen in the chart is no column of the table: only the sheet's counts.
        const bool sheetActive = m_activeView == left && m_displayConfig->hasTables();
        if (m_displayConfig->filterType() == 1) {
            project->setSelectedTaskIndexes(left->selectedTaskIDs());
            if (sheetActive)
                project->setSelectedTaskColumn(left->selectedColumn());
        } else if (m_displayConfig->filterType() == 2) {
            project->setSelectedResourceIndexes(left->selectedResourceIDs());
            if (sheetActive)
                project->setSelectedResourceColumn(left->selectedColumn());
        }
    }
    for (PLContentContainerViewController* container : { m_leftViewController, m_rightViewController }) {
        PLContentClientView* client = container ? container->clientView() : nullptr;
        if (!client)
            continue;
        for (const QPointer<QWidget>& item : container->toolbarView()->items()) {
            if (auto* button = dynamic_cast<PLMiniToolbarButton*>(item.data()))
                button->setEnabled(client->validateCommand(PLCommands::fromSpelling(button->objectName()), button));
        }
    }
    if (selectionDidChangeHandler)
        selectionDidChangeHandler();
}

void PLContentView::scrollToStartOfDocument()
{
    if (PLScrollView* left = leftScrollView()) {
        // The sheet showed its selected row while it was read, in a sheet that did not have the window's height
        // yet: from the first row, the laid-out sheet shows that row again where it needs to scroll at all.
        left->scrollToDocumentPoint(QPointF());
        if (PLGridView* sheet = gridView(); sheet && sheet->focusedRow() >= 0)
            sheet->scrollRowToVisible(uint64_t(sheet->focusedRow()));
    }
    // The Gantt chart, or the usage grid beside a usage sheet: whatever lines up with a timescale.
    auto* chart = dynamic_cast<PLTimelineParentView*>(rightView());
    PLProject* project = m_document ? m_document->project() : nullptr;
    if (!chart || !project || !chart->timelineView())
        return;
    PLDateTime start = project->effectivStartDate();
    if (isNoDate(start) || start == PLDistantFutureDateTime)
        start = project->startDate();
    if (isNoDate(start))
        return;
    // Two columns of room before the first bar, as far as the timescale reaches. A read document laid its
    // views out before its tasks were scheduled, and the range the timescale kept may still be the one of
    // an empty project (around today): it is taken again from the project first.
    PLTimelineHeaderView* timescale = chart->timelineView();
    if (PLTimelineClientDisplayConfig* config = timescale->displayConfig();
        config && !config->useCustomTimelineRange()) {
        config->updateTimelineRange();
        timescale->updateTimelineRange();
    }
    chart->scrollTimelineToX(std::max(0.0, timescale->posForDate(start) - 2 * timescale->columnWidth()));
}

namespace {

/// A point as the user defaults keep it (they hold plain values only): a list of x and y.
QVariantList pointState(const QPointF& point)
{
    return { point.x(), point.y() };
}

} // namespace

QVariantMap PLContentView::viewState() const
{
    QVariantMap state;
    if (!m_displayConfig)
        return state;
    state.insert(QStringLiteral("PLViewName"), m_displayConfig->name());
    if (m_displayConfig->hasTables())
        state.insert(QStringLiteral("PLTableName"), m_displayConfig->currentTableName());
    if (PLContentClientView* left = leftView()) {
        // A view that scrolls itself (the Kanban board) sits in no scroll view of the container.
        if (const PLScrollView* scroll = leftScrollView())
            state.insert(QStringLiteral("PLLeftViewScrollPos"), pointState(scroll->documentOrigin()));
        state.insert(left->viewState());
    }
    if (m_splitView)
        state.insert(QStringLiteral("PLSplitterPos"), std::floor(double(m_leftViewController->width())));
    if (PLContentClientView* right = rightView()) {
        if (const PLScrollView* scroll = rightScrollView())
            state.insert(QStringLiteral("PLRightViewScrollPos"), pointState(scroll->documentOrigin()));
        // On a key both views write, the right view's value wins.
        const QVariantMap own = right->viewState();
        for (auto it = own.constBegin(); it != own.constEnd(); ++it)
            state.insert(it.key(), it.value());
    }
    return state;
}

void PLContentView::setViewState(const QVariantMap& state)
{
    if (PLContentClientView* left = leftView())
        left->setViewState(state);
    if (PLContentClientView* right = rightView()) {
        const QVariant position = state.value(QStringLiteral("PLSplitterPos"));
        setSplitterPosition(position.isValid() ? position.toDouble() : width() / kFirstSplitDivisor);
        right->setViewState(state);
    }
}

QImage PLContentView::imageRepresentationOfVisibleArea()
{
    if (width() <= 0 || height() <= 0) {
        qCWarning(lcContentView) << "Plenko - Error, could not generate preview-image!";
        return {};
    }
    QImage image(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatioF());
    image.fill(Qt::transparent);
    // The widgets paint through their renderers into the image; nothing is read back from the screen.
    render(&image);
    return image;
}

namespace {

/// The views a picture of the content view is composed of: the network diagram alone, or the sheet with the
/// chart or the usage grid beside it. Other kinds (the Kanban board) compose none; the report composes its
/// own.
std::optional<PLImageExportView> exportComposition(const PLContentView& view)
{
    // Whole: an exported picture is never cut.
    const QSizeF maxSize(0, 0);
    PLContentClientView* left = view.leftView();
    if (auto* network = dynamic_cast<PLNetworkView*>(left))
        return PLImageExportView(nullptr, nullptr, network, maxSize);
    auto* sheet = dynamic_cast<PLGridView*>(left);
    PLContentClientView* right = view.rightView();
    const bool timeline = dynamic_cast<PLBarView*>(right) || dynamic_cast<PLUsageDetailView*>(right);
    if (!sheet || (right && !timeline))
        return std::nullopt;
    return PLImageExportView(sheet, right, nullptr, maxSize);
}

} // namespace

bool PLContentView::composesPicture() const
{
    return exportComposition(*this).has_value();
}

QSizeF PLContentView::imagePictureSize() const
{
    const std::optional<PLImageExportView> composition = exportComposition(*this);
    return composition ? composition->frame().size() : QSizeF();
}

QImage PLContentView::imageRepresentationAtScale(double scale, QString* error) const
{
    const std::optional<PLImageExportView> composition = exportComposition(*this);
    return composition ? composition->imageRepresentation(error, scale) : QImage();
}

QByteArray PLContentView::pdfRepresentation() const
{
    const std::optional<PLImageExportView> composition = exportComposition(*this);
    return composition ? composition->pdfRepresentation() : QByteArray();
}

void PLContentView::showInspectorForEntryType(const QString& /*entryType*/)
{
    if (showEntryInspectorHandler)
        showEntryInspectorHandler();
}

std::unique_ptr<PLPrintView> PLContentView::printView() const
{
    return nullptr;
}
