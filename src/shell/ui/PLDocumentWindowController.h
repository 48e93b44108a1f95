#pragma once

#include "inspectors/PLInspectorWindowInterface.h"
#include "model/PLDocumentWindowControllerInterface.h"
#include "platform/PLNotificationCenter.h"

#include <QComboBox>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <vector>

class PLContentLayoutView;
class PLContentView;
class PLDocument;
class PLDocumentWindow;
class PLInspectorContainerViewController;
class PLProject;
class QSplitter;
class QWidget;

/// Posted when a document window becomes the main window (object: its document) or stops being it (no
/// object).
inline const QString CurrentDocumentDidChange = QStringLiteral("CurrentDocumentDidChange");

/// Runs the window of one document: the two nested splitters (navigation pane | main content, and inside
/// the main content the content layout view | inspector pane) with the workspace widths and visibility,
/// their restorable state per document file, the view switch and the view state kept with undo steps, the
/// zoom, and the status line in the footer of the current view. The model reaches it only through
/// `PLDocumentWindowControllerInterface`.
class PLDocumentWindowController : public PLDocumentWindowControllerInterface, public PLInspectorWindowInterface
{
public:
    static constexpr double DefaultPaneWidth = 250;
    /// A status without progress stays this long.
    static constexpr int StatusDisplayMs = 1500;

    PLDocumentWindowController(PLDocument* document, PLDocumentWindow* window);
    ~PLDocumentWindowController() override;

    PLDocument* document() const { return m_document; }
    PLProject* project() const;
    PLDocumentWindow* window() const { return m_window; }
    /// Lets go of the document (the window closes); keeps the window's restorable state first.
    void detachDocument();

    // Panes.
    QSplitter* outerSplitView() const { return m_outerSplit; }
    QSplitter* innerSplitView() const { return m_innerSplit; }
    PLContentLayoutView* contentLayoutView() const { return m_contentLayoutView; }
    QWidget* navigationContainer() const { return m_navigationContainer; }
    PLInspectorContainerViewController* inspectorContainerController() const { return m_inspector; }
    /// Puts the navigation sidebar's view into its pane (owned by the pane from then on).
    void setNavigationView(QWidget* view);

    bool isNavigationContainerVisibel() const { return m_navigationContainerVisible; }
    bool isInspectorContainerVisible() const { return m_inspectorContainerVisible; }
    double navigationContainerWidth() const { return m_navigationContainerWidth; }
    double inspectorContainerWidth() const { return m_inspectorContainerWidth; }
    void showNavigationContainer();
    void hideNavigationContainer();
    void toggleNavigationContainerVisibility();
    void showInspectorContainer();
    void hideInspectorContainer();
    void toggleInspectorContainerVisibility();
    void showProjectInfoInspector();
    void showEntryInspector();
    void showResourceLibrary();
    /// Writes the widths and visibility of both panes to the user defaults; new windows start from them.
    void saveCurrentWorkspaceToDefaults();

    // Restorable state.
    QVariantMap encodeRestorableWorkspaceState() const;
    void restoreWorkspaceState(const QVariantMap& state);
    /// Keeps the restorable state under the document's file in the application's settings.
    void saveRestorableState() const;
    /// The state kept for a file; empty when none.
    static QVariantMap restorableStateForFile(const QString& path);

    // The view on screen.
    PLContentView* currentView() const { return m_currentView; }
    void showViewWithConfig(PLContentViewDisplayConfig* config) override;
    /// Switches to the standard view of the tag (0 … 6; clamped).
    void showView(int tag);
    void onViewEntryClicked(const QString& viewName);
    /// Switches to a table of the view of `config` (this view or another).
    void onTableEntryClicked(const QString& tableName, PLContentViewDisplayConfig* config);
    static QString standardViewNameForTag(int tag);

    // View state.
    QVariantMap viewState() const override;
    void setViewState(const QVariantMap& state) override;

    // Zoom.
    /// A pinch (or Ctrl + wheel) of that magnification over the content.
    void magnifyWithEvent(double magnification);
    /// The zoom pop-up's choice: a percentage.
    void changeScale(int tag);
    /// The zoom pop-up the window keeps in step (made by the toolbar); may be null.
    void setZoomPopup(QComboBox* popup);
    QComboBox* zoomPopup() const { return m_zoomPopup; }
    void updateZoomButton();

    // Status line.
    void setCurrentStatus(const QString& status, PLStatusKind kind) override;
    /// The status on the calling (main) thread.
    void setCurrentStatus2(const QString& status, PLStatusKind kind);
    void setCurrentStatusText(const QString& text) { setCurrentStatus(text, PLStatusKind::Done); }
    void resetCurrentStatus();
    void setCalculationProgress(double fraction) override;
    /// The last status shown, and its kind.
    const QString& statusText() const { return m_statusText; }
    PLStatusKind statusKind() const { return m_statusKind; }

    // The rest of the model's calls.
    void reloadProjectStates() override;
    void updateStylesOfCurrentView() override;
    void documentWillReplaceProject() override;
    void documentDidFinishLoading() override;
    QImage imageRepresentationOfVisibleArea() const override;
    bool isPrintPreviewActive() const override { return false; }

    // The inspector's questions, answered by the current view.
    PLIndexSet selectedEntries() const override;
    PLEntry* entryAtIndex(uint64_t index) const override;
    void selectPriorEntry() override;
    void selectNextEntry() override;

    /// The window became or stopped being the main window.
    void windowDidBecomeMain();
    void windowDidResignMain();
    /// Whether the window may close now: only once the document has finished loading.
    bool windowShouldClose() const;

private:
    void buildPanes();
    void observeDocument();
    void readWorkspaceDefaults();
    void applyPaneWidths();
    void splitViewDidResizeSubviews(QSplitter* splitter);
    void setPaneVisible(QSplitter* splitter, int index, bool visible, double width);
    void showStatusNow(const QString& status, PLStatusKind kind);
    void displayConfigDidChange();

    PLDocument* m_document;
    PLDocumentWindow* m_window;
    QSplitter* m_outerSplit = nullptr;
    QSplitter* m_innerSplit = nullptr;
    QWidget* m_navigationContainer = nullptr;
    QWidget* m_mainContent = nullptr;
    PLContentLayoutView* m_contentLayoutView = nullptr;
    PLInspectorContainerViewController* m_inspector = nullptr;
    PLContentView* m_currentView = nullptr;
    QPointer<QComboBox> m_zoomPopup;
    bool m_navigationContainerVisible = false;
    bool m_inspectorContainerVisible = true;
    double m_navigationContainerWidth = DefaultPaneWidth;
    double m_inspectorContainerWidth = DefaultPaneWidth;
    bool m_restoringLayout = false;
    bool m_loadedOnce = false;
    QString m_statusText;
    PLStatusKind m_statusKind = PLStatusKind::Done;
    std::vector<PLObserverToken> m_observers;
};
