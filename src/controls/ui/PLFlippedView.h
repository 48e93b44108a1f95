#pragma once

#include <QWidget>

/// A plain container. Qt's coordinates already run top-down and children are clipped to their parent,
/// so there is nothing to add: the class exists so that layouts name the container they mean.
class PLFlippedView : public QWidget
{
public:
    using QWidget::QWidget;
};
