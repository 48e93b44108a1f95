#pragma once

#include "controls/PLPopUpPlacement.h"

#include <QPointer>
#include <QWidget>

/// The base of the drop-down windows that serve a cell while its text is edited (the combo list, the date
/// calendar): a frameless tool window shown without taking the keyboard from the cell's field editor, which
/// keeps the keyboard throughout. While it is open an application event filter decides where clicks and keys
/// go. Mouse events in the pop-up reach it. A press in the cell's own text (in the window of the cell's view)
/// reaches the editor, and the rest of that click with it; any other press is swallowed, and a left or right
/// one closes the pop-up; other mouse events outside the pop-up are swallowed too. The keys the pop-up takes
/// never reach a shortcut, and reach the editor only where the pop-up passes them on. Moving, resizing, hiding,
/// minimising or closing the window of the cell's view closes the pop-up: it would no longer sit by its cell. Nothing
/// blocks.
class PLPopUpWindow : public QWidget
{
public:
    ~PLPopUpWindow() override;

protected:
    PLPopUpWindow();

    /// Follows the view that shows the cell (null for none) and its window.
    void attachToControl(QWidget* control);
    /// Starts filtering, shows and raises the window.
    void showPopUpWindow();
    /// Moves a pop-up of `size` to where `anchor` puts it on the screen of the cell's view.
    void placeAt(const PLPopUpPlacement::Anchor& anchor, const QSizeF& size);
    /// Starts closing: false while closing already, or when neither serving a cell nor shown. Otherwise it has
    /// stopped filtering, hidden the window and forgotten the cell's view; the subclass then lets its cell go
    /// and calls `endClosing`.
    bool beginClosing();
    void endClosing() { m_closing = false; }

    /// Whether a cell is served now; the filter passes everything while none is.
    virtual bool servesCell() const = 0;
    /// Whether a press at a screen point of the cell's view's window lies in the cell's text.
    virtual bool isPressForCell(const QPointF& screenPoint) const = 0;
    /// Whether the pop-up takes a key from the editor, and what it does with a taken key press.
    virtual bool takesKey(int key) const = 0;
    virtual void takeKey(int key) = 0;
    /// Whether a taken key press goes on to the editor afterwards (Return that picks an item and ends the edit).
    virtual bool passesTakenKeyOn(int /*key*/) const { return false; }
    /// A left or right press outside the pop-up and outside the cell's text.
    virtual void pressedOutside() = 0;
    /// The window of the cell's view moved, changed size, was hidden, minimised or closed.
    virtual void controlWindowChanged() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool filterMouse(QWidget* target, QEvent* event);
    bool filterKey(QEvent* event);

    QPointer<QWidget> m_controlWidget;
    QPointer<QWidget> m_controlWindow;
    bool m_filterInstalled = false;
    bool m_passMouseUntilRelease = false;
    bool m_closing = false;
};
