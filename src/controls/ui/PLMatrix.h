#pragma once

#include <QButtonGroup>
#include <QWidget>

class QAbstractButton;
class QGridLayout;

/// A grid of buttons (usually radio buttons) that acts as one control: it takes the keyboard only while
/// enabled, and a click on one of its buttons first gives it the keyboard, then goes to the button.
class PLMatrix : public QWidget
{
public:
    explicit PLMatrix(QWidget* parent = nullptr);

    QButtonGroup& buttonGroup() { return m_group; }
    /// Adds a button at a row and column; its index in the group is `id`.
    void addButton(QAbstractButton* button, int row, int column, int id);
    int selectedId() const { return m_group.checkedId(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QButtonGroup m_group;
    QGridLayout* m_layout = nullptr;
};
