#pragma once

class PLSimpleTabHeaderView;

/// May refuse a tab the user clicks, and hears the tab chosen. Both optional.
class PLSimpleTabHeaderViewDelegate
{
public:
    virtual ~PLSimpleTabHeaderViewDelegate() = default;
    virtual bool tabHeaderViewShouldSelectTab(PLSimpleTabHeaderView*, int /*index*/) { return true; }
    virtual void tabHeaderViewDidSelectTab(PLSimpleTabHeaderView*, int /*index*/) { }
};
