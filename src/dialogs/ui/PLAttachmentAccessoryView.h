#pragma once

#include <QWidget>

class QCheckBox;

/// The small view with the one choice of attaching files to tasks: embed the file in the project or only
/// link it. The document window owns one; the check box's title is set when the window is built.
class PLAttachmentAccessoryView : public QWidget
{
public:
    explicit PLAttachmentAccessoryView(QWidget* parent = nullptr);

    QCheckBox* btnEmbed() const { return m_btnEmbeddAttachment; }
    /// Whether the check box is on; the choice is kept nowhere else.
    bool embed() const;
    void setEmbed(bool embed);

private:
    QCheckBox* m_btnEmbeddAttachment;
};
