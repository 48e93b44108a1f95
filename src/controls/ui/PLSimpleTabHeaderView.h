#pragma once

#include "controls/PLSeparatorGradient.h"
#include "controls/ui/PLSimpleTabHeaderViewDelegate.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QPushButton;

/// A row of tab titles as flat toggle buttons, centred in the view's width; the selected title is bold and
/// white on a rounded mark in the highlight colour, and a 1-point separator runs along the bottom. A click asks
/// the delegate, selects the tab, runs the view's action and tells the delegate. The view never takes the focus.
class PLSimpleTabHeaderView : public QWidget
{
public:
    explicit PLSimpleTabHeaderView(QWidget* parent = nullptr);
    ~PLSimpleTabHeaderView() override;

    void addButtonWithTitle(const QString& title);
    void removeAllButtons();
    int buttonCount() const { return int(m_buttons.size()); }
    QPushButton* buttonAtIndex(int index) const;

    int selectedButton() const { return m_selectedIndex; }
    /// Selects a tab (-1 for none); a hidden tab becomes visible in the record but stays hidden.
    void setSelectedButton(int index);
    void setVisible(bool visible, int buttonAtIndex);
    using QWidget::setVisible;
    const std::set<int>& visibleButtons() const { return m_visibleButtons; }
    /// Only recorded: nothing reads it and the tab's own enabled state does not change.
    void setEnabled(bool enabled, int buttonAtIndex);
    using QWidget::setEnabled;
    const std::set<int>& enabledButtons() const { return m_enabledButtons; }
    bool drawSeparatorAsGradient() const { return m_drawSeparatorAsGradient; }
    void setDrawSeparatorAsGradient(bool gradient);

    PLSimpleTabHeaderViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PLSimpleTabHeaderViewDelegate* delegate) { m_delegate = delegate; }
    /// The view's action, run after a click selected a tab.
    void setAction(std::function<void()> action) { m_action = std::move(action); }

    /// Lays the visible tabs out.
    void tile();
    void onButtonClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* createButton(const QRectF& rect, const QString& tooltip, const QString& title);
    void applyTitleStyle(int index, bool selected);

    std::vector<QPushButton*> m_buttons;
    std::set<int> m_visibleButtons;
    std::set<int> m_enabledButtons;
    int m_selectedIndex = -1;
    bool m_drawSeparatorAsGradient = true;
    std::unique_ptr<PLSeparatorGradient> m_separatorGradient;
    PLSimpleTabHeaderViewDelegate* m_delegate = nullptr;
    std::function<void()> m_action;
};
