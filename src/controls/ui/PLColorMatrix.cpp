/*
 * Draws a fixed-size grid of colour swatches and turns mouse and key input into a focused and then
 * a picked swatch. PLColorMatrixGeometry does the hit testing, arrow moves and painting, while the
 * widget keeps only indices, with -1 for none. Pointer and keys share m_focusedIndex, and both
 * ways of picking end in pick(), which stores the selection and runs the action.
 */
#include "controls/ui/PLColorMatrix.h"

#include "controls/PLColorMatrixGeometry.h"
#include "platform/PLKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PLColorMatrix::PLColorMatrix(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(int(PLColorMatrixGeometry::viewWidth), int(PLColorMatrixGeometry::viewHeight));
    // Without tracking, move events would come only with a button held, and hovering would not
    // move the focus.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize PLColorMatrix::sizeHint() const
{
    return { int(PLColorMatrixGeometry::viewWidth), int(PLColorMatrixGeometry::viewHeight) };
}

PLColorPtr PLColorMatrix::selectedColor() const
{
    return m_selectedIndex < 0 ? nullptr : PLColorMatrixGeometry::colorAtIndex(m_selectedIndex);
}

void PLColorMatrix::setFocusedIndex(int index)
{
    if (index == m_focusedIndex)
        return;
    m_focusedIndex = index;
    update();
}

void PLColorMatrix::hover(const QPointF& point)
{
    setFocusedIndex(PLColorMatrixGeometry::indexAtPoint(point));
}

void PLColorMatrix::pick()
{
    // The selection is stored before the action runs, so the action can read selectedColor().
    m_selectedIndex = m_focusedIndex;
    if (m_action)
        m_action(this);
}

void PLColorMatrix::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PLColorMatrixGeometry::Look look;
    // The colours are read from the palette at each paint, so a palette change shows at the next
    // repaint. Only the focused swatch is marked, not the picked one.
    look.background = palette().color(QPalette::Base);
    look.grid = palette().color(QPalette::Mid);
    look.focus = palette().color(QPalette::Highlight);
    PLColorMatrixGeometry::paint(painter, m_focusedIndex, look);
}

void PLColorMatrix::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    hover(event->position());
    // A press where hover found no swatch stores a negative index, which counts as no press.
    m_pressedIndex = m_focusedIndex;
    event->accept();
}

void PLColorMatrix::mouseMoveEvent(QMouseEvent* event)
{
    // While a press is under way the focus stays where it went down.
    if (m_pressedIndex < 0)
        hover(event->position());
}

void PLColorMatrix::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int pressed = m_pressedIndex;
    // Cleared before picking, so the action runs with no press under way.
    m_pressedIndex = -1;
    event->accept();
    // A release over another swatch (or outside) picks nothing.
    if (pressed >= 0 && PLColorMatrixGeometry::indexAtPoint(event->position()) == pressed) {
        // Keys or a focus change may have moved the focused index since the press, and pick()
        // reads that index.
        m_focusedIndex = pressed;
        pick();
    }
}

void PLColorMatrix::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    hover(event->position());
}

void PLColorMatrix::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A drag that leaves the grid keeps its focused swatch, so the press can still end on it.
    if (m_pressedIndex >= 0)
        return;
    // Saved before it is cleared: after leaving from swatch 7, regaining the keyboard focus goes
    // back to 7.
    m_lastFocusedIndex = m_focusedIndex;
    setFocusedIndex(-1);
}

void PLColorMatrix::keyPressEvent(QKeyEvent* event)
{
    const QString characters = PLKeys::charactersForKey(event->key(), event->text());
    bool handled = false;
    // One key event may carry several characters; a single handled one is enough to accept the
    // whole event.
    for (const QChar character : characters) {
        const char16_t key = character.unicode();
        int moved = PLColorMatrixGeometry::notHandled;
        if (key == PLKeys::UpArrow)
            moved = PLColorMatrixGeometry::moveFocus(m_focusedIndex, PLColorMatrixGeometry::Key::Up);
        else if (key == PLKeys::DownArrow)
            moved = PLColorMatrixGeometry::moveFocus(m_focusedIndex, PLColorMatrixGeometry::Key::Down);
        else if (key == PLKeys::LeftArrow)
            moved = PLColorMatrixGeometry::moveFocus(m_focusedIndex, PLColorMatrixGeometry::Key::Left);
        else if (key == PLKeys::RightArrow)
            moved = PLColorMatrixGeometry::moveFocus(m_focusedIndex, PLColorMatrixGeometry::Key::Right);
        else if ((key == PLKeys::Return || key == PLKeys::Enter || key == PLKeys::LineFeed) && m_focusedIndex >= 0) {
            pick();
            handled = true;
            continue;
        }
        if (moved != PLColorMatrixGeometry::notHandled) {
            setFocusedIndex(moved);
            handled = true;
        }
    }
    if (handled)
        event->accept();
    else
        QWidget::keyPressEvent(event); // the menu gets the key
}

void PLColorMatrix::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // With no remembered swatch, the first one gets the focus, so the arrows and Return have a
    // starting point.
    setFocusedIndex(m_lastFocusedIndex < 0 ? 0 : m_lastFocusedIndex);
}

void PLColorMatrix::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_lastFocusedIndex = m_focusedIndex;
    setFocusedIndex(-1);
}

void PLColorMatrix::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the pick is dropped; the focused and remembered indices carry over.
    m_selectedIndex = -1;
}
