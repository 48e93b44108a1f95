/*
 * Surrounds a line edit with a painted body, a magnifier and a clear button, and passes the text
 * to a single action callback. User edits restart a timer whose timeout reports the text, while
 * clearing stops that timer and reports directly. Whether the clear button shows depends on the
 * text alone, and it also decides the text rectangle, so the margins are recomputed when the
 * button comes or goes and when the field is resized.
 */
#include "controls/ui/PLFilterField.h"

#include "controls/PLFilterFieldCell.h"
#include "platform/PLLocalizedString.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QIcon& magnifierIcon()
{
    static const QIcon icon(QStringLiteral(":/images/PLFilterTemplate.svg"));
    return icon;
}

const QIcon& clearIcon()
{
    static const QIcon icon(QStringLiteral(":/images/PLFilterClearTemplate.svg"));
    return icon;
}

} // namespace

PLFilterField::PLFilterField(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // The body is painted by the field; the line edit only draws the text.
    QPalette transparentBase = palette();
    // Must be read before the base colour is made transparent, or the fill for the focused state
    // would be lost.
    m_controlBackground = transparentBase.color(QPalette::Active, QPalette::Base);
    transparentBase.setColor(QPalette::Base, Qt::transparent);
    setPalette(transparentBase);
    setPlaceholderText(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Filter")));
    setMouseTracking(true);
    m_typingTimer.setSingleShot(true);
    m_typingTimer.setInterval(typingDelayMilliseconds);
    connect(&m_typingTimer, &QTimer::timeout, this, &PLFilterField::onTypingTimer);
    // textEdited comes only from the user, textChanged also from code. A value set in code
    // therefore updates the clear button but starts no report.
    connect(this, &QLineEdit::textEdited, this, &PLFilterField::textDidChange);
    connect(this, &QLineEdit::textChanged, this, &PLFilterField::updateClearButton);
    updateMargins();
}

QRectF PLFilterField::textRect() const
{
    return PLFilterFieldCell::textRectForFrame(QRectF(rect()), m_clearButtonVisible);
}

QSize PLFilterField::sizeHint() const
{
    return { QLineEdit::sizeHint().width(), int(PLFilterFieldCell::naturalHeight) };
}

void PLFilterField::textDidChange()
{
    // Starting a running timer restarts it: edits at 0, 300 and 600 ms give one report, at 1400
    // ms.
    m_typingTimer.start();
}

void PLFilterField::onTypingTimer()
{
    // Matters when this is called directly: the pending timeout would report the same text again.
    m_typingTimer.stop();
    if (m_action)
        m_action(text());
}

void PLFilterField::onClearButtonClicked()
{
    // The clear report carries the empty text at once; a typing report still pending would only repeat it.
    m_typingTimer.stop();
    // clear() updates the button through textChanged but does not emit textEdited, so the report
    // has to be made here.
    clear();
    if (m_action)
        m_action(QString());
}

void PLFilterField::updateClearButton()
{
    const bool visible = !text().isEmpty();
    if (visible == m_clearButtonVisible)
        return;
    m_clearButtonVisible = visible;
    updateMargins();
    update();
}

void PLFilterField::updateMargins()
{
    const QRectF frame(rect());
    const QRectF text = textRect();
    // Turns the text rectangle into distances from the field's edges: in a field 200 wide, a text
    // area from 22 to 180 gives margins of 22 and 20.
    setTextMargins(int(text.left() - frame.left()), 0, int(frame.right() - text.right()), 0);
}

void PLFilterField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    updateMargins();
}

void PLFilterField::paintEvent(QPaintEvent* event)
{
    {
        // This painter lives in its own block because it must end before the base class opens
        // another on the same widget. The body goes first so that the text and icons lie on top.
        QPainter painter(this);
        PLFilterFieldCell::drawBody(
            painter, QRectF(rect()), hasFocus() ? m_controlBackground : QColor(Qt::transparent));
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    const QRectF frame(rect());
    const QRect magnifier = PLFilterFieldCell::buttonRectForFrame(frame).toRect().adjusted(3, 3, -2, -2);
    magnifierIcon().paint(&painter, magnifier, Qt::AlignCenter, magnifierOn() ? QIcon::Active : QIcon::Normal);
    if (m_clearButtonVisible)
        clearIcon().paint(&painter, PLFilterFieldCell::clearButtonRectForFrame(frame).toRect(), Qt::AlignCenter,
            m_pressedPart == Part::ClearButton ? QIcon::Selected : QIcon::Normal);
}

void PLFilterField::keyPressEvent(QKeyEvent* event)
{
    // Escape reports even when the field is already empty, and is accepted so that it does not
    // travel on to a parent such as a dialog.
    if (event->key() == Qt::Key_Escape) {
        onClearButtonClicked();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

PLFilterField::Part PLFilterField::partAt(QPointF point) const
{
    const QRectF frame(rect());
    if (PLFilterFieldCell::buttonRectForFrame(frame).contains(point))
        return Part::Magnifier;
    // A hidden clear button cannot be hit; its area then belongs to the text.
    if (m_clearButtonVisible && PLFilterFieldCell::clearButtonRectForFrame(frame).contains(point))
        return Part::ClearButton;
    return Part::None;
}

void PLFilterField::mousePressEvent(QMouseEvent* event)
{
    const Part part = event->button() == Qt::LeftButton ? partAt(event->position()) : Part::None;
    if (part == Part::None) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    // The line edit does not see this press, so the cursor and selection stay as they were.
    m_pressedPart = part;
    update();
    event->accept();
}

void PLFilterField::mouseMoveEvent(QMouseEvent* event)
{
    // While a button is held, moves are swallowed so that dragging does not select text.
    if (m_pressedPart != Part::None) {
        event->accept();
        return;
    }
    const bool inText = textRect().contains(event->position());
    setCursor(inText ? Qt::IBeamCursor : Qt::ArrowCursor);
    QLineEdit::mouseMoveEvent(event);
}

void PLFilterField::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressedPart == Part::None) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    const Part pressed = m_pressedPart;
    // Reset before the action runs, so the callback finds the field with nothing pressed.
    m_pressedPart = Part::None;
    update();
    event->accept();
    // A press released outside its button does nothing; the magnifier does nothing either way.
    if (pressed == Part::ClearButton && isEnabled() && partAt(event->position()) == Part::ClearButton)
        onClearButtonClicked();
}
