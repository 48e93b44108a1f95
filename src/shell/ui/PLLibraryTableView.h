#pragma once

#include <QPersistentModelIndex>
#include <QRectF>
#include <QString>
#include <QTreeView>

class PLLibraryTableView;
class QColor;
class QMenu;
class QPainter;

/// What a library list hands to its owner besides its commands: the context menu and the Escape key. Both
/// are optional; the list asks whether the delegate answers them.
class PLLibraryTableDelegate
{
public:
    virtual ~PLLibraryTableDelegate() = default;
    virtual bool respondsToMenuForEvent() const { return false; }
    /// The context menu for a right click at the point (viewport coordinates); null means no menu at all.
    virtual QMenu* menuForEvent(PLLibraryTableView* /*table*/, const QPoint& /*position*/) { return nullptr; }
    virtual bool respondsToCancelOperation() const { return false; }
    virtual void cancelOperation(PLLibraryTableView* /*table*/) { }
};

/// The receiver of the commands a library list's keys become: "delete:", "insertBefore:", "insertAfter:".
class PLLibraryTableCommandDelegate
{
public:
    virtual ~PLLibraryTableCommandDelegate() = default;
    virtual bool respondsToCommand(const QString& command) const = 0;
    virtual void performCommand(const QString& command, PLLibraryTableView* sender) = 0;
    /// Asked before a plain click selects a row.
    virtual bool shouldSelectRow(PLLibraryTableView* /*table*/, const QModelIndex& /*row*/) { return true; }
};

/// How a row of a library list is drawn besides the system's drawing: the ring around the row of an open
/// context menu. The mark itself lives in the list (`markedRow`).
class PLLibraryRowView
{
public:
    /// The ring's rectangle for a row's bounds: inset 11.5 points sideways and 1.5 points vertically, then
    /// widened to whole points.
    static QRectF ringRectForBounds(const QRectF& bounds);
    /// Strokes the ring (radius 5, 1.5 points wide) for a row's bounds.
    static void drawRing(QPainter& painter, const QRectF& bounds, const QColor& color);
};

/// The list of the application's side panes (a table over a model). It hands its context menu and Escape to
/// its library delegate, turns Delete and Return into commands for its command delegate, marks the row of an
/// open context menu with a ring, and takes a first click only to become focused. A list that drags its rows
/// starts the drag from the pressed row, whether or not that press selected it.
class PLLibraryTableView : public QTreeView
{
public:
    static inline const QString deleteCommand = QStringLiteral("delete:");
    static inline const QString insertBeforeCommand = QStringLiteral("insertBefore:");
    static inline const QString insertAfterCommand = QStringLiteral("insertAfter:");

    explicit PLLibraryTableView(QWidget* parent = nullptr);

    PLLibraryTableDelegate* plDelegate() const { return m_plDelegate; }
    void setPlDelegate(PLLibraryTableDelegate* delegate) { m_plDelegate = delegate; }
    PLLibraryTableCommandDelegate* commandDelegate() const { return m_commandDelegate; }
    void setCommandDelegate(PLLibraryTableCommandDelegate* delegate) { m_commandDelegate = delegate; }
    bool hadClick() const { return m_hadClick; }
    void setHadClick(bool hadClick) { m_hadClick = hadClick; }

    /// The row under an open context menu (invalid while none is open).
    QModelIndex markedRow() const { return m_markedRow; }
    /// Whether the list is its window's focused view: only then does a click select.
    bool isFirstResponder() const;
    /// Library lists offer no find bar: the find commands do nothing here.
    void performTextFinderAction() { }

    /// Opens the delegate's context menu for a click at the point, marking the row under it until the
    /// menu has closed; false when the list has no such delegate (the view's own handling applies).
    bool popUpContextMenu(const QPoint& position);
    /// The Escape key: the delegate first, then the view's own handling.
    void cancelOperation(QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& options, const QModelIndex& index) const override;

    /// Sends a command to the command delegate when it answers it; false otherwise.
    bool sendCommand(const QString& command);
    /// The row of the index (its first column).
    static QModelIndex rowOf(const QModelIndex& index);

private:
    PLLibraryTableDelegate* m_plDelegate = nullptr;
    PLLibraryTableCommandDelegate* m_commandDelegate = nullptr;
    QPersistentModelIndex m_markedRow;
    QMetaObject::Connection m_menuClosed;
    bool m_hadClick = false;
    bool m_focusedByClick = false;
    /// The row of a press that the list took itself (focusing or selecting) and where it was, so that a
    /// move with the button held drags that row.
    QPersistentModelIndex m_pressedRow;
    QPoint m_pressPoint;
};

/// A library list whose rows have children (groups with their items).
class PLLibraryOutlineView : public PLLibraryTableView
{
public:
    explicit PLLibraryOutlineView(QWidget* parent = nullptr);
};
