#pragma once

#include <QRectF>
#include <QWidget>

class PLBox;
class PLBoxMagnifierView;

/// The box magnifier: one frameless floating window for the whole application that shows a box of the
/// network diagram at scale 1.25, next to the pointer while the mouse button is held on the box, or on the
/// box's top edge while Option is held. It never takes the focus. The network view decides when it shows.
class PLBoxMagnifierWindow : public QWidget
{
public:
    /// The shared window, made on first use and deleted with the application object.
    static PLBoxMagnifierWindow* sharedWindow();

    /// Shows the box beside the pointer (global coordinates); the view hides it when the button is released.
    static void showPanelForMouseDownWithBox(const PLBox* box, QWidget* parentView, QPoint globalPointer);
    /// Shows the box over its frame in the parent view (document coordinates, as `boxOnView`), moved left by
    /// the offset; it stays until hidden.
    static void showPanelForKeyDownWithBox(
        const PLBox* box, QWidget* parentView, const QRectF& boxOnView, double offset);
    static void hidePanel();
    static bool isPanelVisible();
    /// Whether the panel shows for a held mouse button (hidden at the release).
    static bool isShownForMouse();
    PLBoxMagnifierView* magnifierView() const { return m_view; }

    // Placement in global coordinates (y grows downward). The frame is the magnified box grown by 2 points
    // on every side, kept on the screen's available area.
    /// Above and right of the pointer, 5 points away.
    static QRect frameForMouse(QPointF pointer, QSizeF boxSize, const QRect& screen);
    /// Standing on the box's top edge, starting 20 points before its right end, moved left by the offset.
    static QRect frameForKeyboard(const QRectF& boxOnScreen, double offset, QSizeF boxSize, const QRect& screen);
    /// A frame that passes the screen's right edge moves left by its width; one above its top moves down by
    /// its height.
    static QRect keptOnScreen(QRect frame, const QRect& screen);

private:
    PLBoxMagnifierWindow();
    void showWithFrame(const QRect& frame);

    PLBoxMagnifierView* m_view = nullptr;
    bool m_forMouse = false;
};
