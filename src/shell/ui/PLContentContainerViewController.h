#pragma once

#include <QWidget>

class PLContentClientView;
class PLMiniToolbarView;
class PLScrollView;

/// One client view with its two mini toolbars: the toolbar above, the footer below (the status line lives
/// in the footer of a view's left container) and between them the container area, which holds a scroll
/// view with the client view as document view, or the client view itself when it needs no scroll view.
class PLContentContainerViewController : public QWidget
{
public:
    explicit PLContentContainerViewController(QWidget* parent = nullptr);
    explicit PLContentContainerViewController(PLContentClientView* clientView, QWidget* parent = nullptr);
    ~PLContentContainerViewController() override;

    PLMiniToolbarView* toolbarView() const { return m_toolbarView; }
    PLMiniToolbarView* footerView() const { return m_footerView; }
    QWidget* containerView() const { return m_containerView; }
    PLScrollView* scrollView() const { return m_scrollView; }

    void setClientView(PLContentClientView* clientView);
    /// The client view, found in the view tree: the scroll view's document view, or the second child of
    /// the container area when the scroll view is hidden; null when there is none.
    PLContentClientView* clientView() const;

    int minimumContainerWidth() const { return minimumWidth(); }
    void setMinimumContainerWidth(int width) { setMinimumWidth(width); }

private:
    void layoutContainerArea();

    PLMiniToolbarView* m_toolbarView = nullptr;
    PLMiniToolbarView* m_footerView = nullptr;
    QWidget* m_containerView = nullptr;
    PLScrollView* m_scrollView = nullptr;
};
