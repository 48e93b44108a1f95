/*
 * Shows that the program is busy, either as a small floating plate with a spinner or as a dark
 * layer over a widget. For each showing, show() builds and places a new window; hide() closes it,
 * and Qt then deletes it. The plate settles its own size while it is constructed, so show() can
 * centre it straight away. The overlay is independent of both and works by accepting input events
 * before they go further.
 */
#include "controls/ui/PLProgressHUD.h"

#include "controls/ui/PLSpinningProgressIndicator.h"
#include "platform/PLLocalizedString.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

PLProgressHUDView::PLProgressHUDView(QWidget* parent)
    : QWidget(parent)
{
    // Keeps the corners outside the rounded plate see-through, since paintEvent() fills nothing
    // there.
    setAttribute(Qt::WA_TranslucentBackground);
    resize(140, 140);
    m_progressIndicator = new PLSpinningProgressIndicator(this);
    // Only the size lasts: layoutSubviews() reads it back and recentres the indicator, so it must
    // be set before that call.
    m_progressIndicator->setGeometry(int(m_margin), int(m_margin), int(m_spinnerSize), int(m_spinnerSize));
    m_progressIndicator->setColor(Qt::white);
    m_progressIndicator->setBackgroundColor(Qt::transparent);
    m_progressIndicator->setUsesThreadedAnimation(true);
    m_progressIndicator->startAnimation();
    m_label = new QLabel(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Loading")), this);
    m_label->setAlignment(Qt::AlignCenter);
    QFont font = m_label->font();
    font.setBold(true);
    font.setPixelSize(16);
    m_label->setFont(font);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(palette);
    layoutSubviews();
}

// The width is an input and the height a result. At a width of 140 the 60-pixel indicator goes to
// x = 40, the label gets at most 100 pixels, and a text 19 pixels high gives a height of 20 + 60 +
// 4 + 19 + 20 = 123.
void PLProgressHUDView::layoutSubviews()
{
    // Flipped from the unflipped original: the indicator on top, the text below it.
    const double width = this->width();
    const QSizeF text = m_label->text().isEmpty() ? QSizeF() : QSizeF(m_label->sizeHint());
    // An empty text has the invalid width -1, which gives a label of zero width.
    const double labelWidth = text.width() > 0 ? std::min(text.width() + 10.0, width - 2 * m_margin) : 0.0;
    const QSizeF spinner = m_progressIndicator->size();
    const double spinnerX = std::round((width - spinner.width()) / 2.0);
    m_progressIndicator->move(int(spinnerX), int(m_margin));
    const double labelX = std::round((width - labelWidth) / 2.0);
    m_label->setGeometry(
        int(labelX), int(m_margin + spinner.height() + 4.0), int(labelWidth), int(std::ceil(text.height())));
    resize(int(width), int(2 * m_margin + text.height() + 4.0 + spinner.height()));
}

void PLProgressHUDView::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    QColor back = QColor::fromRgbF(0.1f, 0.1f, 0.1f);
    back.setAlphaF(float(m_opacity));
    painter.fillPath(plate, back);
}

PLProgressHUD& PLProgressHUD::sharedProgressHUD()
{
    static PLProgressHUD hud;
    return hud;
}

bool PLProgressHUD::isShown() const
{
    // The visibility test rules out a window that is closed but not yet deleted.
    return m_hudWindow && m_hudWindow->isVisible();
}

void PLProgressHUD::show()
{
    // Calls are not counted: repeated shows keep one window, and a single hide() ends them all.
    if (isShown())
        return;
    auto* view = new PLProgressHUDView;
    view->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
        | Qt::NoDropShadowWindowHint);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setAttribute(Qt::WA_ShowWithoutActivating);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        view->move(area.center() - QPoint(view->width() / 2, view->height() / 2));
    }
    view->show();
    view->raise();
    m_hudWindow = view;
}

void PLProgressHUD::hide()
{
    if (!isShown())
        return;
    m_hudWindow->close();
    // The closed window is deleted later, from the event loop, so the pointer is cleared here to
    // make hudWindow() null at once.
    m_hudWindow = nullptr;
}

PLProgressOverlayView::PLProgressOverlayView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
}

void PLProgressOverlayView::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
}

// Keys stop before QWidget::event(), so Tab does not move the focus away either. Other events,
// such as painting, still need the base class.
bool PLProgressOverlayView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        // Accepted here, so the event never travels to the widgets under the overlay.
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}
