#pragma once

#include "controls/ui/PLMiniToolbarView.h"

#include <QPushButton>

class PLTabBarView;

/// Asked before the selected tab changes, told after.
class PLTabBarViewDelegate
{
public:
    virtual ~PLTabBarViewDelegate() = default;
    virtual bool tabBarViewSelectedIndexShouldChange(PLTabBarView*, int) { return true; }
    virtual void tabBarViewSelectedIndexDidChange(PLTabBarView*, int) { }
};

/// A text tab: on or off, the selected one drawn on a rounded selection background.
class PLTabBarButton : public QPushButton
{
public:
    explicit PLTabBarButton(QWidget* parent = nullptr);
    bool leftBorder = false;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A row of equally wide toggling tabs (the inspector's pages). The delegate may refuse a change.
class PLTabBarView : public PLMiniToolbarView
{
public:
    explicit PLTabBarView(QWidget* parent = nullptr);

    QAbstractButton* addTabItem(const QString& text, const QString& toolTip);
    QAbstractButton* addTabItemWithImage(const QImage& image, const QString& toolTip);
    /// Leaves the tabs (as the bar always has).
    void removeAllTabItems() { }
    QList<QAbstractButton*> tabs() const;

    int selectedIndex() const { return m_selectedIndex; }
    /// Stores the index; in range, that tab is on and the others off; out of range, all are off. The
    /// delegate is not told.
    void setSelectedIndex(int index);
    PLTabBarViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PLTabBarViewDelegate* delegate) { m_delegate = delegate; }

    void onButtonClicked(QAbstractButton* tab);
    void setupRects();
    void updateVisibleItems() override { }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addTab(QAbstractButton* tab);
    QList<QAbstractButton*> m_tabs;
    int m_selectedIndex = -1;
    PLTabBarViewDelegate* m_delegate = nullptr;
};
