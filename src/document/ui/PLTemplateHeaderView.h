#pragma once

#include <QWidget>

class QLabel;

/// The chooser's header: its title with a line drawn under it, 20 points in from both sides.
class PLTemplateHeaderView : public QWidget
{
public:
    explicit PLTemplateHeaderView(QWidget* parent = nullptr);

    QLabel* lblTitle() const { return m_title; }
    /// The first label among the subviews.
    QLabel* titleTextField() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title = nullptr;
};
