/*
 * Binds one reusable set of controls to the graph handed in and carries values both ways.
 * editGraph keeps a weak reference to the graph, initControls copies its resource and the colour
 * and label switch of its first series into the controls, and the change handlers write a choice
 * back to the model. While a graph is being edited, a configuration notification from its document
 * runs initControls again. Each closing path ends that subscription.
 */
#include "views/gantt/ui/PLResourceUsagePropsController.h"

#include "controls/ui/PLColorPicker.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLColor.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLSummaryGraphValue.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kTable = QStringLiteral("PLResourceUsageProps");

QString text(const QString& key)
{
    return PLLocalizedString(kTable, key);
}

} // namespace

PLResourceUsagePropsController& PLResourceUsagePropsController::sharedController()
{
    // Created on the first call, which has to come after QApplication because the constructor
    // builds widgets. Nothing deletes it, so no static destructor tears the widgets down after the
    // application object has gone.
    static auto* controller = new PLResourceUsagePropsController();
    return *controller;
}

PLResourceUsagePropsController::PLResourceUsagePropsController()
{
    m_view = new QWidget();
    auto* grid = new QGridLayout(m_view);
    auto* title = new QLabel(text(QStringLiteral("ResourceUsagePropsTitle")), m_view);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(new QLabel(text(QStringLiteral("Resource")), m_view), 1, 0);
    m_pbResource = new PLPopUpButton(m_view);
    m_pbResource->setAction([this](int index) { onResourceChanged(index); });
    grid->addWidget(m_pbResource, 1, 1);
    grid->addWidget(new QLabel(text(QStringLiteral("BarColor")), m_view), 2, 0);
    m_cpBarColor = new PLColorPicker(m_view);
    m_cpBarColor->setAction([this](int) { onBarColorChanged(); });
    grid->addWidget(m_cpBarColor, 2, 1);
    m_cbShowLabels = new QCheckBox(text(QStringLiteral("ShowLabels")), m_view);
    // setChecked in initControls emits toggled too, so m_loading keeps a refresh from writing the
    // value back to the series.
    QObject::connect(m_cbShowLabels, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading)
            onShowLabelsChanged(on);
    });
    grid->addWidget(m_cbShowLabels, 3, 1);
    m_btnDone = new QPushButton(text(QStringLiteral("Done")), m_view);
    QObject::connect(m_btnDone, &QPushButton::clicked, this, [this] { onBtnDoneClicked(); });
    grid->addWidget(m_btnDone, 4, 1, Qt::AlignRight);
    m_popover = new PLNonVibrantPopover(m_view, this);
    m_popover->setBehavior(PLPopover::Transient);
    m_popover->setDelegate(this);
    // Its pop-up opens only when it can take the keyboard.
    m_popover->setCanBecomeKey(true);
}

void PLResourceUsagePropsController::editGraph(const std::shared_ptr<PLSummaryGraph>& graph)
{
    m_graph = graph;
    m_pbResource->removeAllItems();
    initControls();
    // The old token is dropped even if the new graph is null or has no document; the controls are
    // then not refreshed by notifications. The callback does not look at which graph of the
    // document changed.
    m_observer.reset();
    if (PLDocumentInterface* document = graph ? graph->document() : nullptr)
        m_observer = PLNotificationCenter::defaultCenter().observe(
            PLSummaryGraphConfigDidChange, document, [this](const PLNotification&) { initControls(); });
}

void PLResourceUsagePropsController::showRelativeToRect(
    const QRectF& rect, QWidget* view, const std::shared_ptr<PLSummaryGraph>& graph)
{
    // Filled first, so that sizeHint measures the controls with their contents in place.
    editGraph(graph);
    m_popover->setContentSize(m_view->sizeHint());
    m_popover->showRelativeToRect(rect, view, 3);
}

bool PLResourceUsagePropsController::popoverVisible() const
{
    return m_popover->isShown();
}

void PLResourceUsagePropsController::hidePopover()
{
    if (m_popover->isShown())
        m_popover->close();
    // Covers a graph set through editGraph alone, where no open popover reports its closing.
    m_observer.reset();
}

void PLResourceUsagePropsController::popoverDidClose(PLPopover*)
{
    // m_graph stays set, so currentGraph still returns the last graph for as long as something
    // else owns it.
    m_pbResource->removeAllItems();
    m_observer.reset();
}

void PLResourceUsagePropsController::onBtnDoneClicked()
{
    // Ended before closing, so that a change posted during the close cannot fill the controls
    // again.
    m_observer.reset();
    if (m_popover->isShown())
        m_popover->close();
}

void PLResourceUsagePropsController::initControls()
{
    const auto graph = m_graph.lock();
    // Without a first series the controls keep what they had, which after editGraph means an empty
    // resource list.
    if (!graph || graph->values().isEmpty() || !graph->values().front())
        return;
    m_loading = true;
    fillResourceList();
    // The automatic graph follows the resource list and cannot be given another resource here.
    m_pbResource->setEnabled(graph->summaryGraphType() == PLSummaryGraph::ResourceUsage);
    const auto& series = graph->values().front();
    m_cpBarColor->setDefaultColor(series->defaultColor());
    // A series without a colour of its own shows the default one.
    m_cpBarColor->setCurrentColor(series->color() ? series->color() : series->defaultColor());
    m_cbShowLabels->setChecked(series->showLabel());
    m_loading = false;
}

void PLResourceUsagePropsController::fillResourceList()
{
    const auto graph = m_graph.lock();
    m_pbResource->removeAllItems();
    PLProject* project = graph ? graph->project() : nullptr;
    if (!project)
        return;
    QList<std::shared_ptr<PLResource>> work;
    // Other resource types are left out. The name order also decides which resource the fallback
    // below takes.
    for (const auto& resource : project->resourcesSortedByName())
        if (resource && resource->resourceType() == PLResourceType::Work) {
            work.append(resource);
            m_pbResource->addItem(resource->name(), qlonglong(resource->resourceId()));
        }
    const auto current = graph->resource();
    // Falls back to the first Work resource when the graph has none or has one that is not listed.
    // With ids 3 and 5 listed in that order and a graph on 7, no tag matches, so entry 0 is
    // selected and the graph gets resource 3. Undo and notification are off for this assignment
    // and then return to their earlier values, since the user did not ask for the change.
    if ((!current || !m_pbResource->selectItemWithTag(int(current->resourceId()))) && !work.isEmpty()) {
        m_pbResource->selectItemAtIndex(0);
        const bool undo = graph->registerUndo();
        const bool notify = graph->notify();
        graph->setRegisterUndo(false);
        graph->setNotify(false);
        graph->setResource(work.front());
        graph->setRegisterUndo(undo);
        graph->setNotify(notify);
    }
}

void PLResourceUsagePropsController::onResourceChanged(int index)
{
    const auto graph = m_graph.lock();
    QAction* item = m_pbResource->itemAtIndex(index);
    PLProject* project = graph ? graph->project() : nullptr;
    if (!project || !item)
        return;
    // The entry holds an id, not a pointer, so a resource that has left the project since the list
    // was filled matches nothing and is ignored. Choosing the current resource again writes
    // nothing.
    for (const auto& resource : project->resourcesSortedByName())
        if (resource && resource->resourceId() == item->data().toLongLong()) {
            if (resource != graph->resource())
                graph->setResource(resource);
            return;
        }
}

void PLResourceUsagePropsController::onBarColorChanged()
{
    const auto graph = m_graph.lock();
    if (!graph || graph->values().isEmpty() || !graph->values().front())
        return;
    PLColorPtr color;
    if (m_cpBarColor->indexOfSelectedItem() == 0) {
        // Default: the picker shows it as its current colour from now on.
        m_cpBarColor->selectItemAtIndex(2);
        // Choosing the default stores that colour in the series; it does not clear the series'
        // colour.
        color = m_cpBarColor->defaultColor();
    } else {
        color = m_cpBarColor->currentColor();
    }
    if (color)
        graph->values().front()->setColor(PLColor::colorWithColor(color->color()));
}

// m_loading is tested in the toggled handler, not here, so a direct call writes even during a
// refresh.
void PLResourceUsagePropsController::onShowLabelsChanged(bool show)
{
    const auto graph = m_graph.lock();
    if (graph && !graph->values().isEmpty() && graph->values().front())
        graph->values().front()->setShowLabel(show);
}
