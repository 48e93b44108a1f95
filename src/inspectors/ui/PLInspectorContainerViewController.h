#pragma once

#include "controls/ui/PLTabBarView.h"
#include "platform/PLCommandId.h"
#include "platform/PLNotificationCenter.h"

#include <QList>
#include <QWidget>

#include <cstdint>

class PLDocumentInterface;
class PLInspectorChildViewController;
class PLInspectorWindowInterface;

/// The background of the inspector pane: the window's background colour over its whole bounds.
class PLInspectorContainerView : public QWidget
{
public:
    explicit PLInspectorContainerView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The inspector pane beside a document window: a tab bar over a content area that shows one of three
/// pages, always in this order: the project, the selected entries, the resource library. A page that
/// holds an invalid field refuses to be left, and the tab bar then keeps its tab.
class PLInspectorContainerViewController : public PLInspectorContainerView, public PLTabBarViewDelegate
{
public:
    explicit PLInspectorContainerViewController(QWidget* parent = nullptr);
    ~PLInspectorContainerViewController() override;

    PLDocumentInterface* document() const { return m_document; }
    /// Hands the document and its window to every page, in page order.
    void setDocument(PLDocumentInterface* document, PLInspectorWindowInterface* window);

    int64_t selectedIndex() const { return m_selectedIndex; }
    /// Shows the page at the index (−1 hides the page shown; an index past the pages changes nothing);
    /// the tab bar then selects the shown page's tab.
    void setSelectedIndex(int64_t index);
    PLInspectorChildViewController* currentInspector() const;
    /// The width at which every page shows its controls whole beside a vertical scroll bar: the pane's width
    /// until the user gives it one.
    int widthForControls() const;
    const QList<PLInspectorChildViewController*>& pages() const { return m_pages; }
    PLTabBarView* tabBarView() const { return m_tabBarView; }
    QWidget* containerView() const { return m_containerView; }

    void viewWillShow();
    void viewDidShow();
    void viewWillHide();
    void viewDidHide();
    bool viewShouldHide() const;
    /// The project page lists the last calculation's errors and warnings again.
    void reloadProjectStates();

    // Commands of the resource library: passed on only while the library page is shown.
    void showImportResourcesPopover(const QVariant& resources);
    void showImportResourcesFromAddressBookPopover();
    void importResourcesFromAB(const QVariant& sender);
    void importResourcesFromFile(const QVariant& sender);
    void addWorkResource(const QVariant& sender);
    void addMaterialResource(const QVariant& sender);
    void addCostResource(const QVariant& sender);

    bool tabBarViewSelectedIndexShouldChange(PLTabBarView* tabBar, int index) override;
    void tabBarViewSelectedIndexDidChange(PLTabBarView* tabBar, int index) override;

    /// Gives the shown page's first control the keyboard (0.1 seconds after a page is shown).
    void selectInitialFirstResponder();

private:
    void displayChildViewAtIndex(int64_t index);
    void forwardLibraryCommand(PLCommandId command, const QVariant& argument);
    void appearanceDidChange();

    PLDocumentInterface* m_document = nullptr;
    int64_t m_selectedIndex = -1;
    PLTabBarView* m_tabBarView;
    QWidget* m_containerView;
    QList<PLInspectorChildViewController*> m_pages;
    PLObserverToken m_appearanceObserver;
};
