/*
 * Hosts the inspector pages behind a tab bar and shows one at a time. Pages are created in tab
 * order, so a tab's index is also the page's index in m_pages, and the tests for 0 and 2 further
 * down depend on that order. The tab bar's delegate methods ask the current page whether it may be
 * left and pass the new index on to displayChildViewAtIndex, which finishes hiding the old page
 * before it prepares the new one. Show and hide calls on the pane reach the current page only,
 * while a new document goes to all pages.
 */
#include "inspectors/ui/PLInspectorContainerViewController.h"

#include "document/ui/PLDocumentController.h"
#include "inspectors/ui/PLEntryInspectorController.h"
#include "inspectors/ui/PLInspectorChildViewController.h"
#include "inspectors/ui/PLProjectInspectorController.h"
#include "inspectors/ui/PLResourceListController.h"
#include "platform/PLLocalizedString.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

PLInspectorContainerView::PLInspectorContainerView(QWidget* parent)
    : QWidget(parent)
{ }

void PLInspectorContainerView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // Reads the palette on each paint, so the update in appearanceDidChange is enough to show new
    // colours.
    painter.fillRect(rect(), palette().color(QPalette::Window));
}

PLInspectorContainerViewController::PLInspectorContainerViewController(QWidget* parent)
    : PLInspectorContainerView(parent)
    , m_tabBarView(new PLTabBarView(this))
    , m_containerView(new QWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabBarView);
    layout->addWidget(m_containerView, 1);
    auto* containerLayout = new QVBoxLayout(m_containerView);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    m_tabBarView->setDelegate(this);
    m_tabBarView->setFixedHeight(28);
    // The order is fixed: 0 is the project page, 1 the entry page and 2 the resource list.
    // Inserting a page before these would misdirect reloadProjectStates and forwardLibraryCommand.
    m_pages.append(new PLProjectInspectorController(m_containerView));
    m_pages.append(new PLEntryInspectorController(m_containerView));
    m_pages.append(new PLResourceListController(m_containerView));
    for (auto* page : m_pages) {
        page->hide();
        // Title and tooltip are read just once, here, so a page has to set them in its
        // constructor.
        m_tabBarView->addTabItem(page->title(), page->tooltip());
    }
    m_appearanceObserver = PLNotificationCenter::defaultCenter().observe(
        PLAppearanceDidChange, nullptr, [this](const PLNotification&) { appearanceDidChange(); });
}

PLInspectorContainerViewController::~PLInspectorContainerViewController()
{
    // Pages stop observing before the document they observe goes away.
    if (auto* page = currentInspector())
        page->viewWillHide();
}

void PLInspectorContainerViewController::setDocument(PLDocumentInterface* document, PLInspectorWindowInterface* window)
{
    m_document = document;
    // Hidden pages get the document as well, since switching tabs does not pass it on.
    for (auto* page : m_pages)
        page->setDocument(document, window);
}

int PLInspectorContainerViewController::widthForControls() const
{
    // The pages scroll only up and down: a content wider than the pane is cut at the right.
    int content = PLEntryInspectorController::widthForControls();
    // The search is recursive and so includes scroll areas nested inside the pages. A widest
    // content of 300 with a 15-pixel scroll bar gives 315.
    for (const QScrollArea* area : findChildren<QScrollArea*>()) {
        if (area->widget())
            content = std::max(content, area->widget()->sizeHint().width());
    }
    return content + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

PLInspectorChildViewController* PLInspectorContainerViewController::currentInspector() const
{
    // A negative index stands for no page shown, so callers have to test for null.
    if (m_selectedIndex < 0 || m_selectedIndex >= m_pages.size())
        return nullptr;
    return m_pages.at(m_selectedIndex);
}

void PLInspectorContainerViewController::setSelectedIndex(int64_t index)
{
    displayChildViewAtIndex(index);
}

void PLInspectorContainerViewController::displayChildViewAtIndex(int64_t index)
{
    // Leaves the pane without a page. The index changes only after the hide steps, which still
    // need currentInspector() to find the page; a second negative call finds none and hides
    // nothing.
    if (index < 0) {
        if (auto* page = currentInspector()) {
            page->viewWillHide();
            m_containerView->layout()->removeWidget(page);
            page->hide();
            page->viewDidHide();
        }
        m_selectedIndex = index;
    } else if (index < m_pages.size() && index != m_selectedIndex) {
        // The old page is through with hiding before the new one gets viewWillShow, so the two do
        // not observe the model at the same time.
        if (auto* old = currentInspector()) {
            old->viewWillHide();
            m_containerView->layout()->removeWidget(old);
            old->hide();
            old->viewDidHide();
        }
        auto* page = m_pages.at(index);
        // Gives the page the container's size before viewWillShow, as it joins the layout only
        // afterwards.
        page->setGeometry(m_containerView->rect());
        page->viewWillShow();
        m_containerView->layout()->addWidget(page);
        page->show();
        page->viewDidShow();
        // The timer looks up the current page when it fires, so after a quick second switch the
        // focus goes to the page shown by then.
        QTimer::singleShot(100, this, [this] { selectInitialFirstResponder(); });
        // Set last: during the show calls above, currentInspector() still returns the page being
        // left.
        m_selectedIndex = index;
    }
    // Runs even when nothing was switched: with three pages, index 5 changes no page and the bar
    // is set back to the current one.
    m_tabBarView->setSelectedIndex(int(m_selectedIndex));
}

void PLInspectorContainerViewController::selectInitialFirstResponder()
{
    if (auto* page = currentInspector()) {
        if (QWidget* responder = page->initialFirstResponder())
            responder->setFocus(Qt::OtherFocusReason);
    }
}

void PLInspectorContainerViewController::viewWillShow()
{
    if (auto* page = currentInspector())
        page->viewWillShow();
}

void PLInspectorContainerViewController::viewDidShow()
{
    if (auto* page = currentInspector())
        page->viewDidShow();
}

void PLInspectorContainerViewController::viewWillHide()
{
    if (auto* page = currentInspector())
        page->viewWillHide();
}

void PLInspectorContainerViewController::viewDidHide()
{
    if (auto* page = currentInspector())
        page->viewDidHide();
}

// With no page shown nothing objects. The base page answers false, so a page that does not
// override viewShouldHide cannot be left through the tab bar.
bool PLInspectorContainerViewController::viewShouldHide() const
{
    auto* page = currentInspector();
    return !page || page->viewShouldHide();
}

void PLInspectorContainerViewController::reloadProjectStates()
{
    // Only the project page, at index 0, receives the reload; with another page shown the request
    // is dropped and not kept for later.
    if (m_selectedIndex == 0) {
        if (auto* page = currentInspector())
            page->performPageCommand(PLCommandId::ReloadProjectStates, QVariant());
    }
}

void PLInspectorContainerViewController::forwardLibraryCommand(PLCommandId command, const QVariant& argument)
{
    // The resource list is at index 2. Commands sent while another page is shown are lost, so that
    // page has to be selected first.
    if (m_selectedIndex != 2)
        return;
    if (auto* page = currentInspector())
        page->performPageCommand(command, argument);
}

void PLInspectorContainerViewController::showImportResourcesPopover(const QVariant& resources)
{
    forwardLibraryCommand(PLCommandId::ShowImportResourcesPopover, resources);
}

void PLInspectorContainerViewController::showImportResourcesFromAddressBookPopover()
{
    forwardLibraryCommand(PLCommandId::ShowImportResourcesFromAddressBookPopover, QVariant());
}

void PLInspectorContainerViewController::importResourcesFromAB(const QVariant& sender)
{
    forwardLibraryCommand(PLCommandId::ImportResourcesFromAddressBook, sender);
}

void PLInspectorContainerViewController::importResourcesFromFile(const QVariant& sender)
{
    forwardLibraryCommand(PLCommandId::ImportResourcesFromFile, sender);
}

void PLInspectorContainerViewController::addWorkResource(const QVariant& sender)
{
    forwardLibraryCommand(PLCommandId::AddWorkResource, sender);
}

void PLInspectorContainerViewController::addMaterialResource(const QVariant& sender)
{
    forwardLibraryCommand(PLCommandId::AddMaterialResource, sender);
}

void PLInspectorContainerViewController::addCostResource(const QVariant& sender)
{
    forwardLibraryCommand(PLCommandId::AddCostResource, sender);
}

bool PLInspectorContainerViewController::tabBarViewSelectedIndexShouldChange(PLTabBarView*, int)
{
    // Applies to changes made through the tab bar; setSelectedIndex called from code switches
    // without asking the page.
    return viewShouldHide();
}

void PLInspectorContainerViewController::tabBarViewSelectedIndexDidChange(PLTabBarView*, int index)
{
    // The switch ends by setting the bar's index again. If the bar reports that back, the index
    // already equals m_selectedIndex and no page is switched twice.
    setSelectedIndex(index);
}

void PLInspectorContainerViewController::appearanceDidChange()
{
    // The pane follows the application's palette, which carries the light or dark appearance.
    setPalette(QApplication::palette());
    update();
}
