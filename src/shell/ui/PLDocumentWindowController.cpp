// The document window's panes, workspace and restorable state.

#include "shell/ui/PLDocumentWindowController.h"

#include "dialogs/ui/PLAttachmentAccessoryView.h"
#include "document/PLDocument.h"
#include "exchange/ui/PLExportPropsController.h"
#include "exchange/ui/PLShareAppointmentsSheetController.h"
#include "format/ui/PLFormatViewController.h"
#include "inspectors/ui/PLInspectorContainerViewController.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLContentLayoutView.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLFilterPopUpButton.h"
#include "shell/ui/PLNavigationViewController.h"
#include "shell/ui/PLZoomPopUpButton.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "views/sheets/PLAttachmentOpener.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The four pane keys name the same values in two places: the application-wide defaults that new
// windows start from, and the state map kept for one document file. The defaults hold the widths
// as integers, the map as doubles.
const QString kNavigationVisibleKey = QStringLiteral("PLNavigationContainerVisible");
const QString kNavigationWidthKey = QStringLiteral("PLNavigationContainerWidth");
const QString kInspectorVisibleKey = QStringLiteral("PLInspectorContainerVisible");
const QString kInspectorWidthKey = QStringLiteral("PLInspectorContainerWidth");
const QString kViewStateKey = QStringLiteral("PLViewState");
const QString kExpandedSectionsKey = QStringLiteral("ExpandedNavigationSections");
// The restorable states of the windows, by document file, in the application's settings.
const QString kRestorableStatesKey = QStringLiteral("PLDocumentWindowRestorableStates");

// Zero and negative widths count as "no width stored" and become 250, while 180 stays 180.
// Everything read from the defaults or from a state map passes through here, so a pane that is
// shown again cannot open at zero width.
double paneWidthOrDefault(double width)
{
    return width > 0 ? width : PLDocumentWindowController::DefaultPaneWidth;
}

// The canonical path resolves symbolic links and relative parts, so a document opened by different
// routes keeps one state. Qt answers an empty canonical path for a file that does not exist, and
// then the absolute path serves as the key.
QString restorableStateFileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

// The order matters: the workspace defaults are read first because building the panes applies
// them, and the document learns of its controller only after panes, navigation and toolbar are
// built, so that a call from the model finds the widgets in place.
PLDocumentWindowController::PLDocumentWindowController(PLDocument* document, PLDocumentWindow* window)
    : m_document(document)
    , m_window(window)
{
    readWorkspaceDefaults();
    // Attachments of every view open through the checked opener.
    PLAttachmentOpener::install();
    // The exchange's sheets, unless a test put its own in place.
    if (!runExportOptionsSheet) {
        // The hook is static and shared by all windows, so the first window fills it for the later
        // ones. The lambda captures nothing and gets its window as an argument, which lets it
        // outlive the window that installed it.
        runExportOptionsSheet = [](PLDocumentWindowController* window, int64_t tag, const PLIndexSet& selected) {
            PLExportPropsController::runModalSheetWithController(window, tag, selected);
        };
    }
    if (!runShareAppointmentsSheet) {
        runShareAppointmentsSheet = [](PLDocumentWindowController* window, const PLIndexSet& resources) {
            PLShareAppointmentsSheetController::runModalSheetWithController(window, resources);
        };
    }
    m_printPreview = std::make_unique<PLPrintPreviewWindowSupport>(*this);
    buildPanes();
    buildNavigation();
    buildToolbar();
    m_attachmentAccessoryView = new PLAttachmentAccessoryView(m_window);
    m_attachmentAccessoryView->hide();
    m_attachmentAccessoryView->btnEmbed()->setText(
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("EmbedFile")));
    observeDocument();
    m_document->setController(this);
    // What the project had to say while it was read without a window is the first status.
    if (const QString& message = project()->lastWarningMessage(); !message.isEmpty())
        m_statusText = message, m_statusKind = PLStatusKind::Warning;
}

PLDocumentWindowController::~PLDocumentWindowController()
{
    // Does nothing more if the document was already detached when the window closed.
    detachDocument();
}

PLProject* PLDocumentWindowController::project() const
{
    return m_document ? m_document->project() : nullptr;
}

// Takes the window apart in a fixed order: the state is saved while document and current view
// still exist, then the parts let go of the document, and the pointer is cleared last. A second
// call returns at once, so both the closing window and the destructor may call it.
void PLDocumentWindowController::detachDocument()
{
    if (!m_document)
        return;
    // A preview shown as the window closes ends as Done.
    windowWillClose();
    // Has to run before the content view is destroyed below: without a current view the encoded
    // state would lack the view's part, and without a document nothing would be saved.
    saveRestorableState();
    PLFormatViewController::documentWindowWillClose(m_document);
    m_observers.clear();
    if (m_navigation)
        m_navigation->setDocument(nullptr);
    if (m_filterButton)
        m_filterButton->setDocument(nullptr);
    if (m_zoomButton)
        m_zoomButton->setDocument(nullptr);
    if (m_contentLayoutView)
        m_contentLayoutView->destroyContentView();
    // The content view is gone by now; a null pointer makes the inspector's questions answer with
    // empty results rather than reach into a deleted view.
    m_currentView = nullptr;
    if (m_inspector)
        m_inspector->setDocument(nullptr, nullptr);
    // Another controller may have registered with the document in the meantime, and its
    // registration must stay.
    if (m_document->controller() == this)
        m_document->setController(nullptr);
    m_document = nullptr;
}

void PLDocumentWindowController::readWorkspaceDefaults()
{
    PLUserDefaults& defaults = PLUserDefaults::standardUserDefaults();
    m_navigationContainerVisible = defaults.boolForKey(kNavigationVisibleKey);
    m_navigationContainerWidth = paneWidthOrDefault(double(defaults.integerForKey(kNavigationWidthKey)));
    m_inspectorContainerVisible = defaults.boolForKey(kInspectorVisibleKey);
    m_inspectorContainerWidth = paneWidthOrDefault(double(defaults.integerForKey(kInspectorWidthKey)));
}

// Nests the splitters. In the outer one the navigation pane is index 0 and the main content 1; in
// the inner one the content is index 0 and the inspector 1. applyPaneWidths and
// splitViewDidResizeSubviews rely on these indexes, so a change of order here must be made there
// too.
void PLDocumentWindowController::buildPanes()
{
    m_outerSplit = new QSplitter(Qt::Horizontal, m_window);
    m_outerSplit->setObjectName(QStringLiteral("outerSplitView"));
    m_outerSplit->setHandleWidth(1);
    m_navigationContainer = new QWidget(m_outerSplit);
    m_navigationContainer->setObjectName(QStringLiteral("navigationContainer"));
    auto* navigationLayout = new QVBoxLayout(m_navigationContainer);
    navigationLayout->setContentsMargins(0, 0, 0, 0);
    m_mainContent = new QWidget(m_outerSplit);
    auto* mainLayout = new QVBoxLayout(m_mainContent);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    m_innerSplit = new QSplitter(Qt::Horizontal, m_mainContent);
    m_innerSplit->setObjectName(QStringLiteral("innerSplitView"));
    m_innerSplit->setHandleWidth(1);
    mainLayout->addWidget(m_innerSplit);
    m_contentLayoutView = new PLContentLayoutView(m_innerSplit);
    // A sheet with its chart at their narrowest: a small window takes its width from the panes beside.
    m_contentLayoutView->setMinimumWidth(2 * PLContentView::MinimumPaneWidth + 1);
    m_inspector = new PLInspectorContainerViewController(m_innerSplit);
    m_inspector->setDocument(m_document, this);
    m_inspector->setSelectedIndex(0);
    // Until the user gives the inspector a width of their own, it opens wide enough for its pages' controls.
    if (!PLUserDefaults::standardUserDefaults().hasStoredValue(kInspectorWidthKey))
        m_inspectorContainerWidth = std::max(m_inspectorContainerWidth, double(m_inspector->widthForControls()));
    // The widgets already have their splitters as parents; adding them explicitly, one after the
    // other, settles the indexes that the stretch factors and the pane code use.
    m_outerSplit->addWidget(m_navigationContainer);
    m_outerSplit->addWidget(m_mainContent);
    m_innerSplit->addWidget(m_contentLayoutView);
    m_innerSplit->addWidget(m_inspector);
    // The panes at the sides keep their widths; the content gives when the window is resized.
    m_outerSplit->setStretchFactor(0, 0);
    m_outerSplit->setStretchFactor(1, 1);
    m_innerSplit->setStretchFactor(0, 1);
    m_innerSplit->setStretchFactor(1, 0);
    // Only the side panes can be dragged shut. A side pane dragged to zero is taken as hidden by
    // splitViewDidResizeSubviews.
    m_outerSplit->setCollapsible(1, false);
    m_innerSplit->setCollapsible(0, false);
    m_window->setCentralWidget(m_outerSplit);
    applyPaneWidths();
    QObject::connect(m_outerSplit, &QSplitter::splitterMoved, m_outerSplit,
        [this](int, int) { splitViewDidResizeSubviews(m_outerSplit); });
    QObject::connect(m_innerSplit, &QSplitter::splitterMoved, m_innerSplit,
        [this](int, int) { splitViewDidResizeSubviews(m_innerSplit); });
    m_contentLayoutView->magnify = [this](double magnification) { magnifyWithEvent(magnification); };
    // While a preview covers the window's content, a pinch must not zoom the view beneath it.
    m_contentLayoutView->acceptsMagnify = [this] { return !isPrintPreviewActive(); };
}

// Empties the pane before it takes the new view; null just leaves it empty. The old widgets are
// deleted, so the view passed in must not be one that already sits in the pane.
void PLDocumentWindowController::setNavigationView(QWidget* view)
{
    QLayout* layout = m_navigationContainer->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        // The member is cleared before the delete, or it would point to a destroyed sidebar.
        if (item->widget() == m_navigation)
            m_navigation = nullptr;
        // Taking an item out of a layout hands over the item but leaves its widget alive as a
        // child of the container, so both are deleted here.
        delete item->widget();
        delete item;
    }
    if (view)
        layout->addWidget(view);
}

// Gives the pane its width and the neighbour the rest. With sizes {0, 1000} in a splitter 1000
// wide, showing index 0 at 250 sets {250, 750}; hiding it again sets {0, 1000}. The remembered
// width is not touched, and its fraction is cut off.
void PLDocumentWindowController::setPaneVisible(QSplitter* splitter, int index, bool visible, double width)
{
    QList<int> sizes = splitter->sizes();
    if (sizes.size() != 2)
        return;
    // The sizes can add up to less than the splitter's width, for instance while a widget is
    // hidden and counts as 0. Sizes {0, 0} at a width of 800 with a pane of 250 still give {250,
    // 550}.
    const int total = std::max(sizes[0] + sizes[1], splitter->width());
    const int pane = visible ? int(width) : 0;
    sizes[index] = pane;
    // A pane wider than the whole splitter leaves its neighbour 0, never a negative size.
    sizes[1 - index] = std::max(0, total - pane);
    splitter->widget(index)->setVisible(visible);
    splitter->setSizes(sizes);
}

// Brings both splitters in line with the visibility flags and widths held in the members. Code
// that changes those members calls this afterwards; the members themselves stay as they are.
void PLDocumentWindowController::applyPaneWidths()
{
    // While this is set, splitViewDidResizeSubviews ignores size changes, so sizes set by code are
    // not taken for the user's choice.
    m_restoringLayout = true;
    setPaneVisible(m_outerSplit, 0, m_navigationContainerVisible, m_navigationContainerWidth);
    setPaneVisible(m_innerSplit, 1, m_inspectorContainerVisible, m_inspectorContainerWidth);
    m_restoringLayout = false;
    navigationVisibilityDidChange();
}

// Reads a dragged handle back into the members. Dragging the sidebar to 310 stores 310 and
// visible; dragging it on to 0 stores only hidden, so showing it later brings back 310.
void PLDocumentWindowController::splitViewDidResizeSubviews(QSplitter* splitter)
{
    if (m_restoringLayout)
        return;
    const QList<int> sizes = splitter->sizes();
    if (sizes.size() != 2)
        return;
    if (splitter == m_outerSplit) {
        m_navigationContainerVisible = sizes[0] > 0;
        if (m_navigationContainerVisible)
            m_navigationContainerWidth = double(sizes[0]);
    } else {
        m_inspectorContainerVisible = sizes[1] > 0;
        if (m_inspectorContainerVisible)
            m_inspectorContainerWidth = double(sizes[1]);
    }
}

// Returns early when the pane is already shown, which spares a new layout and leaves the user's
// sizes alone. Otherwise the pane opens at its last remembered width.
void PLDocumentWindowController::showNavigationContainer()
{
    if (m_navigationContainerVisible)
        return;
    m_navigationContainerVisible = true;
    applyPaneWidths();
}

void PLDocumentWindowController::hideNavigationContainer()
{
    if (!m_navigationContainerVisible)
        return;
    m_navigationContainerVisible = false;
    applyPaneWidths();
}

void PLDocumentWindowController::toggleNavigationContainerVisibility()
{
    m_navigationContainerVisible ? hideNavigationContainer() : showNavigationContainer();
}

void PLDocumentWindowController::showInspectorContainer()
{
    if (m_inspectorContainerVisible)
        return;
    m_inspectorContainerVisible = true;
    applyPaneWidths();
}

void PLDocumentWindowController::hideInspectorContainer()
{
    if (!m_inspectorContainerVisible)
        return;
    m_inspectorContainerVisible = false;
    applyPaneWidths();
}

void PLDocumentWindowController::toggleInspectorContainerVisibility()
{
    m_inspectorContainerVisible ? hideInspectorContainer() : showInspectorContainer();
}

// The inspector's pages go by index: 0 for the project, 1 for the entry, 2 for the resource
// library. An inspector already on screen only changes its page.
void PLDocumentWindowController::showProjectInfoInspector()
{
    showInspectorContainer();
    m_inspector->setSelectedIndex(0);
}

void PLDocumentWindowController::showEntryInspector()
{
    showInspectorContainer();
    m_inspector->setSelectedIndex(1);
}

void PLDocumentWindowController::showResourceLibrary()
{
    showInspectorContainer();
    m_inspector->setSelectedIndex(2);
}

void PLDocumentWindowController::formatView()
{
    if (!m_document)
        return;
    // Created on first use and then kept. The member is a QPointer, so it turns null if the format
    // window is deleted elsewhere, and the next call makes a new one.
    if (!m_formatViewController)
        m_formatViewController = new PLFormatViewController(m_window);
    m_formatViewController->showForDocument(m_document);
}

PLFormatViewController* PLDocumentWindowController::formatViewController() const
{
    return m_formatViewController;
}

// Fractions of the widths are dropped: 262.5 is stored as 262. Once an inspector width is stored,
// buildPanes no longer widens the inspector to fit its controls.
void PLDocumentWindowController::saveCurrentWorkspaceToDefaults()
{
    PLUserDefaults& defaults = PLUserDefaults::standardUserDefaults();
    defaults.setInteger(int64_t(m_navigationContainerWidth), kNavigationWidthKey);
    defaults.setInteger(int64_t(m_inspectorContainerWidth), kInspectorWidthKey);
    defaults.setBool(m_navigationContainerVisible, kNavigationVisibleKey);
    defaults.setBool(m_inspectorContainerVisible, kInspectorVisibleKey);
}

// The view state goes in only while a view is on screen; restoreWorkspaceState takes a missing
// entry as "leave the view alone".
QVariantMap PLDocumentWindowController::encodeRestorableWorkspaceState() const
{
    QVariantMap state;
    state.insert(kNavigationVisibleKey, m_navigationContainerVisible);
    state.insert(kInspectorVisibleKey, m_inspectorContainerVisible);
    state.insert(kNavigationWidthKey, m_navigationContainerWidth);
    state.insert(kInspectorWidthKey, m_inspectorContainerWidth);
    if (m_currentView)
        state.insert(kViewStateKey, viewState());
    return state;
}

// An empty map changes nothing, and a key that is absent keeps the window's present value. A
// stored width of 0, or one that is not a number, becomes 250.
void PLDocumentWindowController::restoreWorkspaceState(const QVariantMap& state)
{
    if (state.isEmpty())
        return;
    m_navigationContainerVisible = state.value(kNavigationVisibleKey, m_navigationContainerVisible).toBool();
    m_inspectorContainerVisible = state.value(kInspectorVisibleKey, m_inspectorContainerVisible).toBool();
    m_navigationContainerWidth
        = paneWidthOrDefault(state.value(kNavigationWidthKey, m_navigationContainerWidth).toDouble());
    m_inspectorContainerWidth
        = paneWidthOrDefault(state.value(kInspectorWidthKey, m_inspectorContainerWidth).toDouble());
    // The panes are laid out before the view state is set, so the view is restored into panes that
    // already have their widths.
    applyPaneWidths();
    const QVariant viewStateValue = state.value(kViewStateKey);
    if (viewStateValue.isValid())
        setViewState(viewStateValue.toMap());
}

// Saves nothing for a detached window, for a document without a file, or while keeping of
// workspace state is switched off.
void PLDocumentWindowController::saveRestorableState() const
{
    if (!m_document || m_document->filePath().isEmpty() || !s_keepsWorkspaceState)
        return;
    PLUserDefaults& defaults = PLUserDefaults::standardUserDefaults();
    // One dictionary holds the states of all files, so it is read whole, changed at this file's
    // key and written back; writing only this state would drop the others.
    QVariantMap states = defaults.dictionaryForKey(kRestorableStatesKey);
    states.insert(restorableStateFileKey(m_document->filePath()), encodeRestorableWorkspaceState());
    defaults.setObject(states, kRestorableStatesKey);
}

// Looks the file up under the same key that saveRestorableState writes. A file without a state
// gives an empty map, which restoreWorkspaceState ignores.
QVariantMap PLDocumentWindowController::restorableStateForFile(const QString& path)
{
    if (path.isEmpty() || !s_keepsWorkspaceState)
        return {};
    return PLUserDefaults::standardUserDefaults()
        .dictionaryForKey(kRestorableStatesKey)
        .value(restorableStateFileKey(path))
        .toMap();
}

void PLDocumentWindowController::windowDidBecomeMain()
{
    // Before the first load there is no sheet content to type into, and once the keyboard was
    // given, coming back to the window must not move the focus again.
    if (!m_keyboardGiven && m_loadedOnce)
        giveKeyboardToSheet();
    PLNotificationCenter::defaultCenter().post(CurrentDocumentDidChange, m_document);
}

void PLDocumentWindowController::windowDidResignMain()
{
    PLNotificationCenter::defaultCenter().post(CurrentDocumentDidChange, nullptr);
}

// Refuses while the document is still loading; a window that has let go of its document may close
// at any time.
bool PLDocumentWindowController::windowShouldClose() const
{
    return !m_document || m_document->didFinishLoading();
}

void PLDocumentWindowController::reloadPendingRows()
{
    if (!m_currentView)
        return;
    // Either side can be missing, so each is checked before its postponed reload is carried out.
    for (PLContentClientView* view : { m_currentView->leftView(), m_currentView->rightView() }) {
        if (view)
            view->flushPendingReload();
    }
}

// Without a view on screen the set is empty, and entryAtIndex answers null, so callers must expect
// both.
PLIndexSet PLDocumentWindowController::selectedEntries() const
{
    return m_currentView ? m_currentView->selectedEntries() : PLIndexSet();
}

PLEntry* PLDocumentWindowController::entryAtIndex(uint64_t index) const
{
    return m_currentView ? m_currentView->entryAtIndex(index) : nullptr;
}

void PLDocumentWindowController::selectPriorEntry()
{
    // A view may have no active side, and then the command does nothing.
    if (m_currentView && m_currentView->activeView())
        m_currentView->activeView()->selectPriorEntry();
}

void PLDocumentWindowController::selectNextEntry()
{
    if (m_currentView && m_currentView->activeView())
        m_currentView->activeView()->selectNextEntry();
}

void PLDocumentWindowController::reloadProjectStates()
{
    if (m_inspector)
        m_inspector->reloadProjectStates();
}

QImage PLDocumentWindowController::imageRepresentationOfVisibleArea() const
{
    return m_contentLayoutView ? m_contentLayoutView->imageRepresentationOfVisibleArea() : QImage();
}

QSizeF PLDocumentWindowController::imagePictureSize() const
{
    return m_currentView ? m_currentView->imagePictureSize() : QSizeF();
}

// With no current view the image is null and the error text is left as the caller passed it, so a
// caller has to test the image too.
QImage PLDocumentWindowController::imageRepresentationAtScale(double scale, QString* error) const
{
    return m_currentView ? m_currentView->imageRepresentationAtScale(scale, error) : QImage();
}

QByteArray PLDocumentWindowController::singlePagePdfRepresentation() const
{
    return m_currentView ? m_currentView->pdfRepresentation() : QByteArray();
}
