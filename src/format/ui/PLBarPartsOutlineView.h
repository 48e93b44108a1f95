#pragma once

#include <QTreeView>

/// The short outline of the bar style editor's parts: no disclosure triangles, rows of 18 points, every
/// row expanded and none collapsible, and the wheel left to the page around it, so that scrolling over the
/// list scrolls the page and not the list.
class PLBarPartsOutlineView : public QTreeView
{
public:
    static constexpr int rowHeight = 18;

    explicit PLBarPartsOutlineView(QWidget* parent = nullptr);

    /// The scroll area the wheel goes to: the nearest one around the outline; null when there is none.
    QAbstractScrollArea* wheelTarget() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
};
