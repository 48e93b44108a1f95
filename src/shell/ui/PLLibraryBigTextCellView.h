#pragma once

#include "controls/ui/PLTableCellView.h"

class QLabel;

/// A list cell with a title and a second, descriptive line under it (the inspector's resource library).
class PLLibraryBigTextCellView : public PLTableCellView
{
public:
    explicit PLLibraryBigTextCellView(QWidget* parent = nullptr);

    QLabel* textField() const { return m_text; }
    QLabel* lblDescription() const { return m_description; }

private:
    QLabel* m_text = nullptr;
    QLabel* m_description = nullptr;
};
