#pragma once

#include "inspectors/ui/PLInspectorCellView.h"

#include <QWidget>

class PLInspectorLabel;

/// The caption cell of a field row.
class PLInspectorLabelView : public PLInspectorCellView
{
public:
    explicit PLInspectorLabelView(QWidget* parent = nullptr);
    PLInspectorLabel* label() const { return m_label; }
    /// The largest natural width of its labels; 0 without one.
    int maxLabelWidth() const;

private:
    PLInspectorLabel* m_label;
};
