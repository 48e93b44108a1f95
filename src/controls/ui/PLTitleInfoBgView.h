#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;

/// A 21-point strip that carries one clickable button at its right end and sizes itself around it. The
/// button is the strip's first child button, placed by whoever builds the strip.
class PLTitleInfoBgView : public QWidget
{
public:
    explicit PLTitleInfoBgView(QWidget* parent = nullptr);

    QAbstractButton* button() const;
    const QString& title() const { return m_title; }
    /// Gives the text to the button, sizes the button to fit and the strip to the button plus 4 points on
    /// each side. Nothing without a button.
    void setTitle(const QString& title);
    void setButtonToolTip(const QString& toolTip);
    /// What a click on the button does; without a button nothing is kept.
    void setAction(std::function<void()> action);
    bool hasAction() const { return bool(m_action); }
    /// Moves the button, size unchanged, 4 points in from the right edge and the top.
    void tile();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_title;
    std::function<void()> m_action;
    QAbstractButton* m_connectedButton = nullptr;
};
