#pragma once

#include <QTreeView>

class PLMessagesItemModel;

/// The outline of the project's errors and warnings. It never scrolls by itself: it is as tall as its
/// rows and the wheel scrolls the inspector page that holds it; no disclosure triangles are drawn. Every
/// row has the same height, so the list's height is arithmetic on the row count (a project may collect
/// tens of thousands of warnings).
class PLMessagesOutlineView : public QTreeView
{
public:
    explicit PLMessagesOutlineView(QWidget* parent = nullptr);

    PLMessagesItemModel* messagesModel() const;
    /// The height of every row.
    int uniformRowHeight() const;
    /// The rows shown: the two groups and the lines of the open groups.
    qsizetype visibleRowCount() const;
    /// The height that shows every row: rows × row height, plus the frame.
    int fittingHeight() const;

protected:
    void wheelEvent(QWheelEvent* event) override;
};
