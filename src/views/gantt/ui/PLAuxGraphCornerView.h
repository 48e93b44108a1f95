#pragma once

#include "views/gantt/ui/PLGraphView.h"

#include <QPointer>
#include <QWidget>

class PLGraphView;

/// The small view beside the graph area: it draws through the graph view (background, separators, the
/// selection or the drop indicator) and passes presses and drops on to it.
class PLAuxGraphCornerView : public QWidget
{
public:
    explicit PLAuxGraphCornerView(QWidget* parent = nullptr);
    PLGraphView* graphView() const { return m_graphView; }
    void setGraphView(PLGraphView* graphView) { m_graphView = graphView; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointer<PLGraphView> m_graphView;
};
