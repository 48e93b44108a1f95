/*
 * Puts a single check box, its own child, into a padded row with the free space after it, and
 * passes the box's state through its getter and setter.
 */
#include "dialogs/ui/PLAttachmentAccessoryView.h"

#include <QCheckBox>
#include <QHBoxLayout>

PLAttachmentAccessoryView::PLAttachmentAccessoryView(QWidget* parent)
    : QWidget(parent)
    , m_btnEmbeddAttachment(new QCheckBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(m_btnEmbeddAttachment);
    layout->addStretch(1);
}

bool PLAttachmentAccessoryView::embed() const
{
    return m_btnEmbeddAttachment->isChecked();
}

void PLAttachmentAccessoryView::setEmbed(bool embed)
{
    m_btnEmbeddAttachment->setChecked(embed);
}
