#pragma once

#include <QWidget>

/// The container a blue button stands in; it adds nothing to a plain widget.
class PLBlueBtnBgView : public QWidget
{
public:
    using QWidget::QWidget;
};
