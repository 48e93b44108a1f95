#pragma once

class QWidget;

/// Where a view's find bar stands: the scroll view of a sheet or a diagram, or the Kanban board above its
/// columns. The text finder puts its bar there and shows and hides it.
class PLFindBarContainer
{
public:
    virtual ~PLFindBarContainer() = default;
    /// The bar shown (not owned).
    virtual QWidget* findBarView() const = 0;
    virtual void setFindBarView(QWidget* view) = 0;
    virtual bool isFindBarVisible() const = 0;
    virtual void setFindBarVisible(bool visible) = 0;
    /// The widget the bar lives in: the finder forgets the container with it.
    virtual QWidget* findBarHost() = 0;
};
