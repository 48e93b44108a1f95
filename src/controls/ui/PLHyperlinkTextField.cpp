/*
 * Shows rich text whose links open on a click. The layout object holds the text and does the
 * measuring, drawing and hit testing; the widget hands it font and width again whenever either
 * changes or new text arrives. A press stores the link under the pointer, and the release compares
 * it with the link found there before the URL goes to the opener.
 */
#include "controls/ui/PLHyperlinkTextField.h"

#include <QDesktopServices>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

PLHyperlinkTextField::PLHyperlinkTextField(QWidget* parent)
    : QWidget(parent)
    , m_opener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setupTextSystem();
}

void PLHyperlinkTextField::setHtml(const QString& html)
{
    m_layout.setHtml(html);
    // A link remembered from a press belongs to the old text, so a release after the change must
    // not open it.
    m_pressedLink.reset();
    setupTextSystem();
    updateGeometry();
    update();
}

void PLHyperlinkTextField::setupTextSystem()
{
    m_layout.setFont(font());
    m_layout.setWidth(width());
}

QList<PLHyperlinkInfo> PLHyperlinkTextField::hyperlinkInfos()
{
    setupTextSystem();
    return m_layout.hyperlinkInfos();
}

QSize PLHyperlinkTextField::sizeHint() const
{
    // The height is at least one line of the font, so a label without text keeps its row.
    return QSize(200, int(std::ceil(std::max(m_layout.heightForWidth(), double(fontMetrics().height())))));
}

void PLHyperlinkTextField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setupTextSystem();
}

void PLHyperlinkTextField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        setupTextSystem();
}

void PLHyperlinkTextField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_layout.draw(&painter, palette());
}

void PLHyperlinkTextField::mouseMoveEvent(QMouseEvent* event)
{
    if (m_layout.linkAtPoint(event->position()))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void PLHyperlinkTextField::mousePressEvent(QMouseEvent* event)
{
    m_pressedLink.reset();
    if (event->button() != Qt::LeftButton || m_layout.isEmpty())
        return;
    setupTextSystem();
    m_pressedLink = m_layout.linkAtPoint(event->position());
}

void PLHyperlinkTextField::mouseReleaseEvent(QMouseEvent* event)
{
    // The stored link is emptied before any early return, so one press can open at most one link.
    const auto pressed = std::exchange(m_pressedLink, std::nullopt);
    if (event->button() != Qt::LeftButton || !pressed || !rect().contains(event->position().toPoint()))
        return;
    // Only a click that starts and ends on the same link opens it, once, whatever lines it covers.
    const auto released = m_layout.linkAtPoint(event->position());
    // Ranges are compared, not URLs: two links to the same address still count as different links.
    if (!released || released->range != pressed->range)
        return;
    if (PLHyperlinkLayout::isOpenableUrl(pressed->url) && m_opener)
        m_opener(pressed->url);
}
