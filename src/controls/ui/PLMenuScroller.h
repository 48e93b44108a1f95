#pragma once

#include <QScrollBar>

/// The searchable menu's scroller: it takes no room (the list scrolls by its arrow strips and the wheel).
class PLMenuScroller : public QScrollBar
{
public:
    explicit PLMenuScroller(QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 0, 0 }; }
    QSize minimumSizeHint() const override { return { 0, 0 }; }
};
