#pragma once

#include <QPushButton>

/// The blue default button: drawn with the blue body while the application is active and the button's
/// window is the active window, and as a standard button otherwise. Its enabled state is honoured: a
/// disabled blue button is drawn dimmed and takes no clicks.
class PLBlueButton : public QPushButton
{
public:
    explicit PLBlueButton(QWidget* parent = nullptr);
    explicit PLBlueButton(const QString& title, QWidget* parent = nullptr);

    /// Whether the blue look applies now.
    bool isHighlighted() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};
