#pragma once

#include <QLabel>
#include <QWidget>

/// A label that truncates its text at the tail and shows the whole text as its tooltip when truncated.
class PLInspectorLabel : public QLabel
{
public:
    explicit PLInspectorLabel(const QString& text = QString(), QWidget* parent = nullptr);
    QString fullText() const { return m_fullText; }
    void setFullText(const QString& text);
    /// The width the whole text needs.
    int naturalWidth() const;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();
    QString m_fullText;
};
