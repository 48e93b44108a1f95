#pragma once

#include <QWidget>

class PLMenu;
class PLMenuWindowBackgroundView;

/// The window of a searchable menu: a frameless pop-up (it takes the mouse and the keyboard while open,
/// closes on a press outside and hands that press on to the widget under the pointer). Its body is a
/// `PLMenuWindowBackgroundView`; keys and pointer moves go to its menu after its own handling.
class PLMenuWindow : public QWidget
{
public:
    explicit PLMenuWindow(QWidget* parent = nullptr);

    PLMenu* controller() const { return m_controller; }
    void setController(PLMenu* menu) { m_controller = menu; }
    PLMenuWindowBackgroundView* frameView() const { return m_frameView; }

protected:
    /// The search field's navigation keys (arrows, Return, Escape) go to the menu.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PLMenu* m_controller = nullptr;
    PLMenuWindowBackgroundView* m_frameView = nullptr;
};
