#pragma once

#include "inspectors/ui/PLInspectorCellView.h"

#include <QWidget>

class QHBoxLayout;

/// The data cell of a field row: holds the editing controls side by side.
class PLInspectorDataView : public PLInspectorCellView
{
public:
    explicit PLInspectorDataView(QWidget* parent = nullptr);
    QHBoxLayout* controlsLayout() const { return m_layout; }
    void addControl(QWidget* control, int stretch = 0);

private:
    QHBoxLayout* m_layout;
};
