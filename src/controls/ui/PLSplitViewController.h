#pragma once

#include <QSplitter>

/// The split container of panels: a splitter, with nothing added.
class PLSplitViewController : public QSplitter
{
public:
    using QSplitter::QSplitter;
};
