#pragma once

#include <QPointer>
#include <QWidget>

class PLSpinningProgressIndicator;
class QLabel;

/// The content of the loading window: a dark rounded translucent plate with a white spinning indicator
/// above the text "Loading".
class PLProgressHUDView : public QWidget
{
public:
    explicit PLProgressHUDView(QWidget* parent = nullptr);

    PLSpinningProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    QLabel* label() const { return m_label; }
    void layoutSubviews();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PLSpinningProgressIndicator* m_progressIndicator = nullptr;
    QLabel* m_label = nullptr;
    double m_opacity = 0.8;
    double m_cornerRadius = 10.0;
    double m_spinnerSize = 60.0;
    double m_margin = 20.0;
};

/// The process's loading indicator: a frameless translucent tool window centred on its screen. Each show
/// builds a new window; hide closes it.
class PLProgressHUD
{
public:
    static PLProgressHUD& sharedProgressHUD();

    void show();
    void hide();
    bool isShown() const;
    QWidget* hudWindow() const { return m_hudWindow; }

private:
    PLProgressHUD() = default;
    QPointer<QWidget> m_hudWindow;
};

/// A translucent dark layer over a busy area that swallows mouse and key input, so that nothing reaches
/// the widgets under it.
class PLProgressOverlayView : public QWidget
{
public:
    explicit PLProgressOverlayView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
