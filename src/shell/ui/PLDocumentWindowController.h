#pragma once

#include "inspectors/PLInspectorWindowInterface.h"
#include "model/entries/PLModelTypes.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "platform/PLCommandId.h"
#include "platform/PLNotificationCenter.h"
#include "printing/ui/PLPrintPreviewWindowSupport.h"
#include "shell/ui/PLApplicationController.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

template <class Responder> class PLCommandTable;
class PLAttachmentAccessoryView;
class PLContentClientView;
class PLContentLayoutView;
class PLContentView;
class PLDocument;
class PLDocumentWindow;
class PLFilterPopUpButton;
class PLFormatViewController;
class PLGridView;
class PLImagePreviewView;
struct PLMainMenuItems;
class PLInspectorContainerViewController;
class PLNavigationViewController;
class PLPathControl;
class PLProject;
class PLZoomPopUpButton;
class QAction;
class QMainWindow;
class QMenu;
class QRectF;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;

/// Posted when a document window becomes the main window (object: its document) or stops being it (no
/// object).
inline const QString CurrentDocumentDidChange = QStringLiteral("CurrentDocumentDidChange");

/// Runs the window of one document: the two nested splitters (navigation pane | main content, and inside
/// the main content the content layout view | inspector pane) with the workspace widths and visibility,
/// their restorable state per document file, the view switch and the view state kept with undo steps, the
/// zoom, and the status line in the footer of the current view. The model reaches it only through
/// `PLDocumentWindowControllerInterface`.
class PLDocumentWindowController : public PLDocumentWindowControllerInterface,
                                   public PLInspectorWindowInterface,
                                   public PLViewsMenuTarget,
                                   public PLPrintPreviewWindowInterface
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
    /// The embed choice of attaching files to tasks; the window owns it, no file dialog shows it.
    PLAttachmentAccessoryView* attachmentAccessoryView() const { return m_attachmentAccessoryView; }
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
    /// Opens the window's own format window over it.
    void formatView() override;
    /// The window's own format window; null until the Format command first ran.
    PLFormatViewController* formatViewController() const;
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
    /// The views menu's and the tables menus' items (tag and represented object).
    void onViewEntryClicked(QAction* item) override;
    void onTableEntryClicked(QAction* item) override;
    /// A new views menu for this window (no keys), as the path control shows it.
    QMenu* viewMenu();
    /// Refills the path control's two menus from the project and sizes it; nothing before it exists.
    void updateViewsMenu();
    /// Fills the View menu of the menu bar: the views with their tables (F1 …), the two pane toggles, zoom.
    void fillViewMenu(QMenu* menu);

    // The navigation sidebar, in the navigation pane.
    PLNavigationViewController* navigationViewController() const { return m_navigation; }

    // The toolbar: fixed, icons only. Items are found by identifier (the action's object name).
    static QStringList toolbarAllowedItemIdentifiers();
    static QStringList toolbarDefaultItemIdentifiers();
    QToolBar* toolbar() const { return m_toolbar; }
    QAction* toolbarItemWithIdentifier(const QString& identifier) const;
    /// The index among the toolbar's items, or -1.
    int indexOfToolbarItemWithIdentifier(const QString& identifier) const;
    /// The identifiers of the toolbar's items in order (spaces as "NSToolbarSpaceItem", flexible spaces as
    /// "NSToolbarFlexibleSpaceItem").
    QStringList toolbarItemIdentifiers() const;
    void showViewToolbarItem();
    void hideViewToolbarItem();
    QAction* viewPathToolbarItem() const { return m_viewPathToolbarItem; }
    PLPathControl* viewPathControl() const { return m_viewPathControl; }
    PLFilterPopUpButton* filterButton() const { return m_filterButton; }
    PLZoomPopUpButton* zoomButton() const { return m_zoomButton; }
    QToolButton* btnShowHideNavigators() const { return m_btnShowHideNavigators; }
    QToolButton* btnShowHideInspectors() const { return m_btnShowHideInspectors; }
    /// The spacer after the sidebar toggle whose width lines the next items up with the sidebar's edge.
    QWidget* trackingSeparator() const { return m_trackingSeparator; }
    /// Sizes the tracking separator to the sidebar's right edge.
    void invalidateTrackingSeparator();

    // Commands. The window's commands stand in one table (title key, standard key, rule and route of each);
    // a menu item carries its command's stored spelling in QAction::data, and the sender's tag goes with it.
    static const PLCommandTable<PLDocumentWindowController>& commandTable();
    /// Whether the command may run now (the enabling rules, in their order).
    bool validateCommand(PLCommandId command, int64_t tag = 0) const;
    /// The same for a stored spelling ("createNewTask:"); a spelling that names no command is disabled.
    bool validateCommand(const QString& command, int64_t tag = 0) const;
    bool validateUserInterfaceItem(const QAction* item) const;
    /// Routes the command to its target once it validates; answers whether it was routed.
    bool performCommand(PLCommandId command, int64_t tag = 0);
    bool performCommand(const QString& command, int64_t tag = 0);
    bool performCommand(QAction* item);
    /// Ends a cell edit of the current view before the command runs (not for the editor's own commands);
    /// false when the edited text is refused.
    bool endEditingForCommand(PLCommandId command);
    /// Validates the toolbar's items once control returns to the event loop (several calls, one pass).
    void setNeedsValidateToolbar();
    /// Validates the toolbar's items now.
    void validateToolbarItems();
    /// Enables each item of the menu that carries a command as validation answers.
    void validateMenu(QMenu* menu) const;
    /// Validates the menu bar's items that have a key, so that a key press finds each enabled exactly when
    /// its command may run now (the window calls it as a key is about to be matched).
    void validateMenuShortcuts() const;
    /// Ends every edit in the window.
    void abortEditing();
    /// The current view shows tasks (filter type 1) or resources (2).
    bool isTaskView() const;
    bool isResourceView() const;
    bool isAuxAreaVisible() const;

    // View state.
    QVariantMap viewState() const override;
    void setViewState(const QVariantMap& state) override;
    void showUndoneChange(const QVariantMap& state) override;

    // Zoom.
    /// A pinch (or Ctrl + wheel) of that magnification over the content.
    void magnifyWithEvent(double magnification);
    /// The zoom pop-up's choice: a percentage.
    void changeScale(int tag);

    // Status line.
    void setCurrentStatus(const QString& status, PLStatusKind kind) override;
    /// The status on the calling (main) thread.
    void setCurrentStatus2(const QString& status, PLStatusKind kind);
    void setCurrentStatusText(const QString& text) { setCurrentStatus(text, PLStatusKind::Done); }
    void resetCurrentStatus();
    void setCalculationProgress(double fraction) override;
    /// An alert on the window (window-modal, not blocking); its texts are kept for lastAlertText.
    void showAlert(
        const QString& text, const QString& informative, PLAlertStyle style = PLAlertStyle::Warning) override;
    /// A warning whose technical detail (what another program printed) stays in its Details disclosure; the
    /// texts shown say what failed in words.
    void showAlertWithDetails(const QString& text, const QString& informative, const QString& details);
    /// The detail of the last alert, behind its Details disclosure.
    const QString& lastAlertDetails() const { return m_lastAlertDetails; }
    /// The last status shown, and its kind.
    const QString& statusText() const { return m_statusText; }
    PLStatusKind statusKind() const { return m_statusKind; }

    // The rest of the model's calls.
    void reloadProjectStates() override;
    void updateStylesOfCurrentView() override;
    void documentWillReplaceProject() override;
    void documentDidFinishLoading() override;
    QImage imageRepresentationOfVisibleArea() const override;
    /// The current view composed for export (exchange/ui/PLImageExportView.h).
    QSizeF imagePictureSize() const override;
    QImage imageRepresentationAtScale(double scale, QString* error) const override;
    QByteArray singlePagePdfRepresentation() const override;
    /// An overlay (the print preview or the image preview) replaces the window's content.
    bool isPrintPreviewActive() const override;

    // The print preview over the window (the preview itself is the printing subsystem's).
    void showPrintPreview();
    /// The preview with Export and Cancel, writing a PDF with page layout to the path.
    void exportPdfWithPreview(const QString& path);
    void printPreviewOnBtnDoneClicked();
    void printPreviewOnBtnCancelClicked();
    void printPreviewOnBtnExportClicked();
    PLPrintPreviewWindowSupport& printPreviewSupport() { return *m_printPreview; }
    /// The edited print settings' undo manager while the preview shows, else the document's.
    PLUndoManager* printPreviewUndoManager() const;
    /// The window is closing: an open preview ends as Done would.
    void windowWillClose();
    // PLPrintPreviewWindowInterface.
    QMainWindow* previewWindow() override;
    PLDocument* previewDocument() override { return m_document; }
    PLContentViewDisplayConfig* currentViewConfig() override;
    std::unique_ptr<PLPrintView> currentContentPrintView() override;
    void currentContentWillShowPrintPreview() override;
    bool currentContentIsEditing() const override;
    void printPreviewDidHide() override;
    void currentContentTakesKeyboard() override;

    // The image preview: an image of a sheet's image cell grows from its cell (a rectangle in the current
    // view's left client view) over a picture of the window's content.
    void showImagePreview(const QImage& image, const QRectF& fromRect);
    void hideImagePreview();
    PLImagePreviewView* imagePreviewView() const;

    /// Whether windows put back the state of a file's last window (its view, its panes) and keep their own in
    /// the user defaults; a conversion on the command line shows the file's own view and leaves them alone.
    static inline bool s_keepsWorkspaceState = true;

    // Export, import, templates and sharing.
    /// Asks for the file of the export tag (1 XML, 2 CSV, 3 iCalendar, 4 OPML, 5 image, 6 PDF).
    void exportCommand(int64_t tag);
    /// Exports the project to the file: a PDF with page layout goes through the print preview; the other
    /// formats show "Saving" and are written 0.1 s later; a picture too large for its format or memory is first
    /// offered at a smaller scale. The options carry "FileExtension" and, for PDF, "PLMappingInfoPdfPageLayout".
    void exportTo(const QString& path, const QVariantMap& options);
    /// The export itself; false with the message shown when the file could not be written.
    bool exportNow(const QString& path, const QVariantMap& options);
    /// Asks before a picture export whose whole view is more than the format or memory holds: the view whole
    /// at the smaller scale that fits, or nothing (the picture is never cut).
    void offerPictureAtScale(const QString& path, const QVariantMap& options, double scale);
    /// Whether this build can write the export tag's format.
    static bool canExportTag(int64_t tag);
    void saveAsTemplate();
    void saveTemplateToChooser();
    void saveTemplateToFile();
    /// Writes the project's template archive to the path; false when nothing could be written.
    bool writeTemplateToPath(const QString& path);
    void importTasks();
    void importProject();
    /// The chosen file of the two imports; errors are shown in an alert on the window.
    void importTasksFromPath(const QString& path);
    void importProjectFromPath(const QString& path);
    /// The export options sheet (installed by the exchange's export): opened with the window, the export tag
    /// and the selected entries, it calls exportTo. Without it the window asks for the file itself and writes
    /// the formats that need no options.
    static inline std::function<void(PLDocumentWindowController* window, int64_t tag, const PLIndexSet& selected)>
        runExportOptionsSheet;
    /// The share-appointments sheet (installed by the exchange), opened with the window and the project indexes
    /// of the selected resources. The command stays without target until the sheet exists.
    static inline std::function<void(PLDocumentWindowController* window, const PLIndexSet& resources)>
        runShareAppointmentsSheet;
    void shareAppointments();
    /// Opens the text import with the file and the insertion row (installed by the exchange's text import;
    /// csv and txt files need it).
    static inline std::function<void(const QString& path, PLProject* project, uint64_t row, QWidget* window)>
        runTextImportSheet;
    /// The share menu under the toolbar's share button.
    void onShareToolbarButtonClicked();
    QMenu* sharePopupMenu();
    /// Writes a copy of the project into the private temporary folder and hands it to the service; answers
    /// the copy's path (empty when nothing was shared).
    QString shareCopy(const QString& serviceIdentifier);
    /// The last alert the window showed (for the tests), and the message of the last failure.
    const QString& lastAlertText() const { return m_lastAlertText; }

    /// Pops up the menu of the three kinds of feedback under the toolbar's feedback button (closing an open
    /// form first); a kind opens its form.
    void runFeedbackPanel();
    void showFeedbackForm(int type);
    QMenu* feedbackMenu();

    /// A chosen item of the menu bar's dynamic menus.
    void performMenuItem(QAction* item);
    void setMainMenuItems(PLMainMenuItems* items) { m_mainMenuItems = items; }

    // The inspector's questions, answered by the current view.
    void reloadPendingRows() override;
    PLIndexSet selectedEntries() const override;
    PLEntry* entryAtIndex(uint64_t index) const override;
    void selectPriorEntry() override;
    void selectNextEntry() override;
    bool canShowManageProjectCalendarsSheet() const override;
    /// The manage calendars sheet over this window (the window's command and the inspectors' calendar items).
    void showManageProjectCalendarsSheet() override;
    /// Keeps a view that shows entries of the record's kind, or switches to one, and selects the entry; the
    /// project summary task only beeps.
    void onProjectStateEntryClicked(const std::shared_ptr<PLProjectStateEntry>& record) override;
    bool currentViewHasAuxView() const override;
    bool canShareAppointments() const override;
    void shareAppointmentsForResources(const PLIndexSet& resources) override;

    // The resource library's commands: the library page shows first, the page acts 0.5 seconds later.
    /// Adds a resource of the type through the library (createNewWorkResource: and its kin where the current
    /// view's sheet does not take them).
    void addResourceThroughLibrary(PLResourceType type);
    void addNewResourcesFromAB();
    void importResources();
    /// Offers resources read from a file in the library's import popover (a PLImportedResourcesOffer).
    void showImportResourcesPopover(const QVariant& resources);

    // The sheets of the Project menu, window-modal over this window.
    void showProjectOptions();
    /// For the tasks selected in the current task view.
    void showUpdateTaskSheet();
    /// For the tasks selected in a task view; for the whole project elsewhere.
    void showUpdateProjectSheet();
    void moveProject();
    void onSaveBaseline();
    /// The filter editor.
    void showManageFilterSheet();
    /// The WBS renumbering sheet, with the tasks selected in a task view.
    void recalcWBSCode();
    /// The WBS code definition sheet: the project's code mask.
    void showWBSCodeDefinitionSheet();
    /// Applies the filter that a filter item of the Filter menu names (asking its values when it needs them).
    void onFilterMenuItem(QAction* item);

    /// Gives the keyboard to the current view's sheet. In a new, empty document it goes to the first row's
    /// first cell that takes typing, so that typed text makes the first task.
    void giveKeyboardToSheet();
    /// An empty sheet with nothing selected shows its current cell in its first row's first editable column.
    static void showCurrentCellInEmptySheet(PLGridView* grid);
    /// The window became or stopped being the main window.
    void windowDidBecomeMain();
    void windowDidResignMain();
    /// Whether the window may close now: only once the document has finished loading.
    bool windowShouldClose() const;

private:
    void showAlertBox(const QString& text, const QString& informative, PLAlertStyle style, const QString& details);
    void buildPanes();
    void buildNavigation();
    void buildToolbar();
    void addToolbarItem(const QString& identifier);
    QAction* makeToolbarButton(const QString& identifier, QToolButton** button);
    void navigationVisibilityDidChange();
    bool windowShowsSheet() const;
    /// Whether the window's keyboard focus lies in the current view (its sheet, chart or footer).
    bool contentViewHasFocus() const;
    /// The sheet's commands: the left client view, its content view, then this controller.
    bool tryToPerformOnLeftView(PLCommandId command, int64_t tag);
    bool leftViewRespondsTo(PLCommandId command) const;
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
    PLAttachmentAccessoryView* m_attachmentAccessoryView = nullptr;
    PLContentView* m_currentView = nullptr;
    bool m_navigationContainerVisible = false;
    bool m_inspectorContainerVisible = true;
    double m_navigationContainerWidth = DefaultPaneWidth;
    double m_inspectorContainerWidth = DefaultPaneWidth;
    bool m_restoringLayout = false;
    bool m_loadedOnce = false;
    /// Whether the sheet had the keyboard given once the window was shown and loaded.
    bool m_keyboardGiven = false;
    QString m_statusText;
    PLStatusKind m_statusKind = PLStatusKind::Done;
    std::vector<PLObserverToken> m_observers;

    PLNavigationViewController* m_navigation = nullptr;
    PLApplicationController m_menuBuilder;
    QToolBar* m_toolbar = nullptr;
    PLPathControl* m_viewPathControl = nullptr;
    QAction* m_viewPathToolbarItem = nullptr;
    QAction* m_viewPathAction = nullptr;
    PLFilterPopUpButton* m_filterButton = nullptr;
    PLZoomPopUpButton* m_zoomButton = nullptr;
    QToolButton* m_btnShowHideNavigators = nullptr;
    QToolButton* m_btnShowHideInspectors = nullptr;
    QWidget* m_trackingSeparator = nullptr;
    QTimer* m_viewItemTimer = nullptr;
    bool m_toolbarValidationPending = false;
    QPointer<PLFormatViewController> m_formatViewController;
    void switchToTaskViewForImport();
    std::unique_ptr<PLPrintPreviewWindowSupport> m_printPreview;
    QPointer<PLImagePreviewView> m_imagePreview;
    QPointer<QWidget> m_savedContent;
    QPointer<QWidget> m_savedFocus;
    QMenu* m_sharePopupMenu = nullptr;
    QMenu* m_feedbackMenu = nullptr;
    PLMainMenuItems* m_mainMenuItems = nullptr;
    QString m_lastAlertText;
    QString m_lastAlertDetails;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
