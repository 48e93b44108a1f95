#pragma once

#include "controls/PLHyperlinkLayout.h"

#include <QWidget>

#include <functional>

/// A label of rich text whose links react to the mouse: the pointer becomes a pointing hand over a link, and a
/// press and release inside the same link open it. Only web and mail links are handed to the system; others are
/// shown but not opened. The label is neither editable nor selectable.
class PLHyperlinkTextField : public QWidget
{
public:
    explicit PLHyperlinkTextField(QWidget* parent = nullptr);

    /// Rich text (HTML), links as anchors.
    void setHtml(const QString& html);
    const QString& html() const { return m_layout.html(); }
    /// The links laid out at the label's width (empty without links).
    QList<PLHyperlinkInfo> hyperlinkInfos();
    /// Replaces the system's opener (tests); answers whether the link was opened.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { m_opener = std::move(opener); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    /// Lays the text out at the current width and font.
    void setupTextSystem();

    PLHyperlinkLayout m_layout;
    std::optional<PLHyperlinkInfo> m_pressedLink;
    std::function<bool(const QUrl&)> m_opener;
};
