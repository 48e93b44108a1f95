#pragma once

class PLSideBar;

/// Hears which button of a side bar the user chose.
class PLSideBarDelegate
{
public:
    virtual ~PLSideBarDelegate() = default;
    virtual void sideBarDidSelectButton(PLSideBar*, int /*row*/) { }
};
