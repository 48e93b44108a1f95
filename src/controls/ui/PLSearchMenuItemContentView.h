#pragma once

#include <QWidget>

/// The container of a menu's search item; Qt clips children to their parent, so it adds nothing.
class PLSearchMenuItemContentView : public QWidget
{
public:
    using QWidget::QWidget;
};
