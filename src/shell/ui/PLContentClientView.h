#pragma once

#include "controls/ui/PLMiniToolbarView.h"
#include "foundation/PLDrawContext.h"
#include "platform/PLCommandId.h"
#include "platform/PLIndexSet.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

class PLContentClientView;
class PLDocumentInterface;
class PLEntry;
class PLScrollView;
class QMenu;

/// What a client view asks of the content view that hosts it. The content view implements it.
class PLContentViewInterface
{
public:
    virtual ~PLContentViewInterface() = default;
    /// The view that took the keyboard focus becomes the host's active view.
    virtual void setActiveView(PLContentClientView* view) = 0;
    /// A client view reports a change of its own selection.
    virtual void selectionDidChange(PLContentClientView* view) = 0;
    /// Shows the inspector with the page of an entry type ("PLTask", "PLResource").
    virtual void showInspectorForEntryType(const QString& /*entryType*/) { }
};

/// What a view shown in the auxiliary area of a scroll view answers besides being a client view: the legend
/// under a sheet, the graph view under a chart.
class PLAuxView
{
public:
    virtual ~PLAuxView() = default;
    /// The small view beside the auxiliary area, or null.
    virtual QWidget* auxCornerView() = 0;
    /// Rebuilds its rows from the model.
    virtual void reloadData() = 0;
    /// The auxiliary area finished an animated show or hide.
    virtual void animationDidEnd() { }
};

/// The base of every view a content view hosts: the sheets, the usage grid, the charts, the header strips.
/// It fixes one vocabulary of hooks (life cycle, selection queries and commands, validation, popover
/// anchoring, view state, drawing, the auxiliary area) and answers each with a harmless default, so that a
/// view implements only what it supports.
///
/// The view paints a virtual document that can be far larger than any widget: `documentSize()` is the size
/// of that document in points (doubles), `documentOrigin()` the document point shown at the widget's top
/// left corner, which the enclosing scroll view moves. `paintEvent` translates the painter to document
/// coordinates and calls `drawContentInRect` with the dirty rectangle in document coordinates.
class PLContentClientView : public QWidget
{
public:
    explicit PLContentClientView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLContentClientView() override;

    PLDocumentInterface* document() const { return m_document; }
    virtual void setDocument(PLDocumentInterface* document) { m_document = document; }

    PLContentViewInterface* contentView() const { return m_contentView; }
    void setContentView(PLContentViewInterface* contentView) { m_contentView = contentView; }

    // Life cycle, forwarded by the host.
    virtual void reloadData() { }
    /// Runs a reload the view put off to the end of the event-loop turn now; nothing without one.
    virtual void flushPendingReload() { }
    virtual void documentDidFinishLoading() { }
    /// Marks the whole view for redisplay.
    virtual void currentThemeDidChange() { update(); }
    virtual void updateStyles() { }
    virtual void viewWillShow() { }
    virtual void viewDidShow() { }
    virtual void viewWillHide() { }
    virtual void viewDidHide() { }
    virtual void willShowPrintPreview() { }
    virtual void abortEditing() { }
    /// A command is about to run while a cell may be edited: the edit ends first, stored, unless the command
    /// acts on the edited text (`PLCommands::isTextEditingCommand`). False, with the cell's error shown,
    /// when the text is refused: the command must not run.
    virtual bool endEditingForCommand(PLCommandId /*command*/) { return true; }
    /// Asked of the view that loses the focus; the host ignores the answer.
    virtual bool willChangeActiveView(PLContentClientView* /*activeView*/) { return true; }

    // Entries and selection queries.
    virtual PLEntry* entryAtIndex(uint64_t /*index*/) const { return nullptr; }
    virtual uint64_t numberOfEntries() const { return 0; }
    /// Where the tasks of an import go: after the last entry.
    virtual uint64_t rowIndexForInsertTasks() const { return numberOfEntries(); }
    virtual PLIndexSet selectedRows() const { return {}; }
    virtual PLIndexSet selectedCols() const { return {}; }
    virtual PLIndexSet selectedCells() const { return {}; }
    virtual PLIndexSet selectedEntries() const { return {}; }
    virtual PLIndexSet selectedTasks() const { return {}; }
    virtual PLIndexSet selectedResources() const { return {}; }
    virtual PLIndexSet selectedAssignments() const { return {}; }
    virtual PLIndexSet selectedTaskIDs() const { return {}; }
    virtual PLIndexSet selectedResourceIDs() const { return {}; }
    /// The identifier of the current column of a grid; empty when there is none.
    virtual QString selectedColumn() const { return {}; }

    // Popover anchoring.
    virtual QWidget* viewForPopover() const { return nullptr; }
    virtual QRectF rectForPopover() const { return {}; }

    // Commands. Every command is allowed unless a view says otherwise; menus, toolbar items and mini
    // toolbar buttons all come down to the one question of `validateCommand`. Commands are named by id;
    // an item that stores a command's spelling is read through `PLCommands::fromSpelling` once.
    virtual bool validateCommand(PLCommandId /*command*/, QObject* /*sender*/) const { return true; }
    bool validateUserInterfaceItem(PLCommandId command, QObject* item) const { return validateCommand(command, item); }
    /// Commands a view that is no sheet carries out itself (the sheets answer through their table's own
    /// routing): whether it knows the command at all, and carrying it out with the sender's tag (validated
    /// first through `validateCommand`).
    virtual bool canPerformViewCommand(PLCommandId /*command*/) const { return false; }
    virtual bool performViewCommand(PLCommandId /*command*/, int64_t /*tag*/) { return false; }
    virtual void unselectAll() { }
    virtual void selectPriorEntry() { }
    virtual void selectNextEntry() { }
    virtual void selectEntry() { }

    /// Whether the container wraps the view in a scroll view.
    virtual bool needsScrollView() const { return true; }

    // The auxiliary area of the enclosing scroll view.
    bool hasAuxView() const { return m_auxView != nullptr; }
    bool isAuxViewVisible() const;
    void showAuxView();
    void hideAuxView();
    virtual QWidget* auxCornerView();
    PLContentClientView* auxView() const { return m_auxView; }
    /// Takes ownership of the view (which should also be a `PLAuxView`); null removes it.
    void setAuxView(PLContentClientView* auxView);
    /// The `PLScrollView` this view is shown in, or null.
    PLScrollView* enclosingScrollView() const;

    // View state.
    virtual void setViewState(const QVariantMap& /*state*/) { }
    virtual QVariantMap viewState() const { return {}; }

    /// The context menu for entries; owned.
    QMenu* entryMenu() const { return m_entryMenu.get(); }
    virtual void setEntryMenu(QMenu* menu);

    PLMiniToolbarView* toolbarView() const { return m_toolbarView; }
    virtual void setToolbarView(PLMiniToolbarView* toolbarView);
    PLMiniToolbarView* footerView() const { return m_footerView; }
    void setFooterView(PLMiniToolbarView* footerView);

    double scaleFactor() const { return m_scaleFactor; }
    virtual void setScaleFactor(double scaleFactor) { m_scaleFactor = scaleFactor; }

    virtual bool isEditing() const { return false; }

    // The virtual document.
    /// The smallest document size the view accepts; subclasses raise it as their content grows.
    QSizeF minViewSize() const { return m_minViewSize; }
    void setMinViewSize(const QSizeF& size) { m_minViewSize = size; }
    /// Sizes the document: the larger, in each dimension, of `minViewSize` and the visible area, so that the
    /// view always fills what is visible and grows past it when its content needs room. A view that is not
    /// placed in another widget keeps its size.
    void checkViewSize();
    QSizeF documentSize() const { return m_documentSize; }
    /// The document point at the widget's top left corner.
    QPointF documentOrigin() const { return m_documentOrigin; }
    void setDocumentOrigin(const QPointF& origin);
    QPointF documentPointFromWidget(const QPointF& point) const { return point + m_documentOrigin; }
    QPointF widgetPointFromDocument(const QPointF& point) const { return point - m_documentOrigin; }
    /// The visible part of the document.
    QRectF visibleDocumentRect() const { return QRectF(m_documentOrigin, QSizeF(size())); }
    /// What an image export captures: the whole document.
    virtual QRectF contentBounds() const { return QRectF(QPointF(0, 0), m_documentSize); }

    /// Paints the part of the document inside `rect` (document coordinates) into a painter already
    /// translated to document coordinates. The screen, the print preview and the image export share it.
    virtual void drawContentInRect(QPainter& /*painter*/, const QRectF& /*rect*/, const PLDrawContext& /*context*/) { }

    /// The draw context of the screen at the view's scale.
    PLDrawContext screenDrawContext() const { return PLDrawContext::screen(m_scaleFactor); }

    /// Called after the document's size changed (the scroll view updates its ranges).
    std::function<void(QSizeF)> documentSizeChanged;
    /// Called after the document origin moved.
    std::function<void(QPointF)> documentOriginChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// The size of the area the view can show: its own size when it is a scroll area's viewport, its
    /// parent's size otherwise; invalid without a parent.
    virtual QSizeF visibleAreaSize() const;
    /// The document origin moved by delta (what was on screen moved with it where whole pixels allowed).
    virtual void documentOriginDidMove(const QPointF& /*delta*/) { }

private:
    PLDocumentInterface* m_document;
    PLContentViewInterface* m_contentView = nullptr;
    QPointer<PLMiniToolbarView> m_toolbarView;
    QPointer<PLMiniToolbarView> m_footerView;
    PLContentClientView* m_auxView = nullptr;
    std::unique_ptr<QMenu> m_entryMenu;
    QSizeF m_minViewSize { 0, 0 };
    QSizeF m_documentSize { 0, 0 };
    QPointF m_documentOrigin { 0, 0 };
    double m_scaleFactor = 1.0;
};
