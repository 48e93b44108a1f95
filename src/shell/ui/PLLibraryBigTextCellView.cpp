/*
 * Stacks a title label over a smaller, dimmer description label.
 */
#include "shell/ui/PLLibraryBigTextCellView.h"

#include <QLabel>
#include <QVBoxLayout>

PLLibraryBigTextCellView::PLLibraryBigTextCellView(QWidget* parent)
    : PLTableCellView(parent)
    , m_text(new QLabel(this))
    , m_description(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    layout->addWidget(m_text);
    QFont small = m_description->font();
    // Two points smaller but at least 8: 13 becomes 11, while 9 becomes 8.
    small.setPointSizeF(std::max(8.0, small.pointSizeF() - 2));
    m_description->setFont(small);
    m_description->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_description);
}
