#include "grid/ui/PLScrollView.h"

PLScrollView::PLScrollView(QWidget* parent)
    : QAbstractScrollArea(parent)
{ }

PLScrollView::~PLScrollView() = default;

void PLScrollView::showAuxView(bool /*animated*/)
{
    m_auxViewVisible = true;
}

void PLScrollView::hideAuxView(bool /*animated*/)
{
    m_auxViewVisible = false;
}
