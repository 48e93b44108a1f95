#pragma once

#include "shell/ui/PLLibraryTableView.h"

#include <QStyledItemDelegate>

#include <functional>

class PLNavigationTreeModel;

/// What the sidebar's outline asks of its controller besides the library delegate's menu and Escape.
class PLNavigationOutlineController : public PLLibraryTableDelegate
{
public:
    /// The row that a click on `proposed` selects instead (invalid: nothing); `keepSelection` is set when
    /// the click changes nothing at all.
    virtual QModelIndex selectionIndexForProposedSelection(const QModelIndex& proposed, bool* keepSelection) = 0;
};

/// The outline of the navigation sidebar. It never takes the keyboard focus (clicks only select), a click on
/// a section turns into the selection its controller chooses, and nothing is dragged.
class PLNavigationOutlineView : public PLLibraryOutlineView
{
public:
    /// Every row is this high.
    static constexpr int rowHeight = 20;

    explicit PLNavigationOutlineView(QWidget* parent = nullptr);

    PLNavigationOutlineController* controller() const { return m_controller; }
    void setController(PLNavigationOutlineController* controller);
    /// The row under the pointer while a context menu is open; invalid otherwise.
    QModelIndex rightMouseButtonRowIndex() const { return markedRow(); }
    /// The height of all rows shown (the outline's own height, not its scroll area's).
    int contentHeight() const;
    /// Runs after every change of the outline's size or of its shown rows.
    std::function<void()> frameDidChange;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isOnDisclosureButton(const QModelIndex& index, const QPoint& position) const;

    PLNavigationOutlineController* m_controller = nullptr;
    bool m_pressOnDisclosure = false;
};

/// Draws the sidebar's rows: a line for the separator, the caption of a section, a table's icon and name.
class PLNavigationItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
