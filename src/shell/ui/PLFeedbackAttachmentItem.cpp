/*
 * Derives title and icon from the text of the path alone: "/tmp/a.tar.gz" is titled "a.tar.gz" and
 * gets the image for "gz".
 */
#include "shell/ui/PLFeedbackAttachmentItem.h"

#include "foundation/PLImageExtensions.h"

#include <QFileInfo>

PLFeedbackAttachmentItem::PLFeedbackAttachmentItem(const QString& path)
{
    setPath(path);
}

void PLFeedbackAttachmentItem::setPath(const QString& path)
{
    m_path = path;
    m_icon = path.isEmpty() ? QImage() : imageForFileType(QFileInfo(path).suffix());
}

QString PLFeedbackAttachmentItem::tokenTitle() const
{
    return QFileInfo(m_path).fileName();
}
