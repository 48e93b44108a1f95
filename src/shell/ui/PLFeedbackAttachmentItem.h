#pragma once

#include "controls/PLTokenItemRepresentedObject.h"

#include <QImage>
#include <QString>

/// One attachment of the feedback form, shown as a token: the file's name and its type's icon.
class PLFeedbackAttachmentItem : public PLTokenItemRepresentedObject
{
public:
    explicit PLFeedbackAttachmentItem(const QString& path = {});

    const QString& path() const { return m_path; }
    /// Sets the file and with it the icon (none without a file).
    void setPath(const QString& path);
    const QImage& icon() const { return m_icon; }

    QString tokenTitle() const override;
    QImage tokenImage() const override { return m_icon; }

private:
    QString m_path;
    QImage m_icon;
};
