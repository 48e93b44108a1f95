#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;
class QPushButton;

/// The find bar: a search field, the previous and next buttons, the number of matches and Done. Each of its
/// controls runs a text-finder action through `performAction` (the action's number).
class PLTextFinderBarViewController : public QWidget
{
public:
    explicit PLTextFinderBarViewController(QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_field; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QPushButton* doneButton() const { return m_done; }
    QLabel* countLabel() const { return m_count; }
    /// Shows the number of matches ("3 matches", "Not found"; nothing for an empty search).
    void setMatchCount(int count, bool searching);

    /// Runs an action of the finder (1 show, 2 next, 3 previous, 11 hide).
    std::function<void(int action)> performAction;
    /// The search text changed (as the user types).
    std::function<void(const QString& text)> searchTextChanged;

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* m_field;
    QToolButton* m_previous;
    QToolButton* m_next;
    QLabel* m_count;
    QPushButton* m_done;
};
