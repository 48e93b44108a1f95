#pragma once

#include <QWidget>

/// The clip container of scrolled panels; Qt clips children to their parent already, so it is a plain
/// container that names its role.
class PLFlippedClipView : public QWidget
{
public:
    using QWidget::QWidget;
};
