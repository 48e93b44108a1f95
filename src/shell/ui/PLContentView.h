#pragma once

#include "grid/ui/PLScrollView.h"
#include "platform/PLIndexSet.h"
#include "shell/ui/PLContentClientView.h"

#include <QImage>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class PLBarView;
class PLContentContainerViewController;
class PLContentViewDisplayConfig;
class PLDocumentInterface;
class PLEntry;
class PLGridView;
class PLPrintTableView;
class PLPrintView;
class PLScrollView;
class QSplitter;

/// What the document window shows for the current view configuration: a left client view (the sheet, or
/// the whole view of a single-pane kind) and an optional right one (the chart), each in a container with
/// its mini toolbars, side by side in a splitter. It keeps the two sides' vertical scrolling in step, the
/// splitter position in the configuration, follows which side has the focus, pushes the selection into
/// the project and answers the window's selection queries. Subclasses make the client views of their kind
/// and call `initViews`; the base alone is the empty view of a kind that no view is registered for.
class PLContentView : public QWidget, public PLContentViewInterface, public PLScrollViewDelegate
{
public:
    /// The narrowest the sheet and the chart beside it become when the window is made small: the chart gives
    /// first, down to this, then the sheet, then the panes beside the content.
    static constexpr int MinimumPaneWidth = 120;

    PLContentView(PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent = nullptr);
    ~PLContentView() override;

    PLDocumentInterface* document() const { return m_document; }
    PLContentViewDisplayConfig* displayConfig() const { return m_displayConfig; }
    virtual QString viewName() const { return {}; }

    /// Builds the layout once the subclass has set its views.
    void initViews();
    void setLeftView(PLContentClientView* view);
    void setRightView(PLContentClientView* view);

    PLContentContainerViewController* leftViewController() const { return m_leftViewController; }
    PLContentContainerViewController* rightViewController() const { return m_rightViewController; }
    QSplitter* splitView() const { return m_splitView; }
    PLContentClientView* leftView() const;
    PLContentClientView* rightView() const;
    PLScrollView* leftScrollView() const;
    PLScrollView* rightScrollView() const;
    PLGridView* gridView() const;
    PLBarView* barView() const;
    /// Where an opened document starts: the sheet at its first row and column, scrolled only as far as its
    /// selected row needs, and the chart at the project's start.
    void scrollToStartOfDocument();
    /// The footer of the left container, where the window's status line shows; null without a left view.
    PLMiniToolbarView* statusFooter() const;

    // Life cycle, sent by the window and the content layout view.
    virtual void documentDidFinishLoading();
    virtual void viewWillShow();
    virtual void viewDidShow();
    virtual void viewWillHide();

    // Forwarded to both client views.
    void updateStyles();
    void abortEditing();
    /// Both client views end their edits before the command; false when one refuses its text.
    bool endEditingForCommand(PLCommandId command);
    void currentThemeDidChange();
    void setScaleFactor(double scaleFactor);
    double scaleFactor() const;
    bool inEditing() const;

    // Answered by the active view.
    PLContentClientView* activeView() const { return m_activeView; }
    void setActiveView(PLContentClientView* view) override;
    /// Shown: both auxiliary views (of the sheet and of the chart) show and reload; hidden: both hide.
    void scrollViewDidChangeAuxAreaVisibility(PLScrollView* scrollView, bool visible) override;
    /// Both auxiliary views hear that the animation ended.
    void scrollViewDidEndAuxAreaAnimation(PLScrollView* scrollView) override;
    QWidget* viewForPopover() const;
    QRectF rectForPopover() const;
    PLEntry* entryAtIndex(uint64_t index) const;
    PLIndexSet selectedRows() const;
    PLIndexSet selectedCells() const;
    PLIndexSet selectedCols() const;
    // Answered by the left view.
    uint64_t numberOfEntries() const;
    PLIndexSet selectedEntries() const;
    PLIndexSet selectedTaskIDs() const;
    PLIndexSet selectedResourceIDs() const;
    QString selectedColumn() const;

    void selectionDidChange(PLContentClientView* view) override;

    virtual QVariantMap viewState() const;
    virtual void setViewState(const QVariantMap& state);

    /// The splitter's first divider, in points from the left edge; 0 without a splitter.
    double splitterPosition() const;
    /// Moves the first divider (and so sets the sheet's width).
    void setSplitterPosition(double position);

    /// What the print preview and printing lay out for this view; null for a view that has nothing to print.
    virtual std::unique_ptr<PLPrintView> printView() const;

    /// The visible content painted by the views' own drawing code into an image.
    QImage imageRepresentationOfVisibleArea();
    /// The size of the whole view composed for export (the sheet alone, the sheet and its chart, or the
    /// network diagram), in points; empty where the view composes none.
    virtual QSizeF imagePictureSize() const;
    /// Whether the view composes a picture for export at all (the Kanban board does not).
    virtual bool composesPicture() const;
    /// That composition whole, drawn at the scale; null with the reason where there is no picture.
    virtual QImage imageRepresentationAtScale(double scale, QString* error = nullptr) const;
    /// The same composition as a one-page PDF, unlimited; empty where the view composes none.
    virtual QByteArray pdfRepresentation() const;
    /// The view shows pages of its own (a report): its picture and PDF need no rows to export.
    virtual bool exportsPages() const { return false; }

    /// Told after the selection went into the project (the window validates its toolbar then).
    std::function<void()> selectionDidChangeHandler;
    /// A client view asks for the inspector of an entry type: the window shows its entry page, whatever
    /// the type (the page follows the selection).
    void showInspectorForEntryType(const QString& entryType) override;
    std::function<void()> showEntryInspectorHandler;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void coupleVerticalScrolling();
    void followScroll(PLScrollView* from, PLScrollView* to);
    void applyInitialSplitterPosition();

    PLDocumentInterface* m_document;
    PLContentViewDisplayConfig* m_displayConfig;
    QSplitter* m_splitView = nullptr;
    PLContentContainerViewController* m_leftViewController = nullptr;
    PLContentContainerViewController* m_rightViewController = nullptr;
    PLContentClientView* m_activeView = nullptr;
    bool m_syncingScroll = false;
    bool m_splitterPlaced = false;
};
