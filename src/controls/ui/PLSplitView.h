#pragma once

#include <QColor>
#include <QSplitter>

/// A splitter whose dividers are filled with the shared separator colour. Clips its children.
class PLSplitView : public QSplitter
{
public:
    explicit PLSplitView(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
    static QColor dividerColor();

protected:
    QSplitterHandle* createHandle() override;
};
