#include "controls/ui/PLWindowFit.h"

#include <QFontMetrics>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace {

// The window manager's icon, buttons and paddings beside the title: room for four buttons of about 20
// pixels and the margins of a common theme.
constexpr int TitleBarChrome = 120;

} // namespace

int PLWindowFit::widthForTitle(const QWidget* window)
{
    if (!window || window->windowTitle().isEmpty())
        return 0;
    QFont font = window->font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + TitleBarChrome;
}

void PLWindowFit::fitTitle(QWidget* window)
{
    if (window)
        window->setMinimumWidth(std::max(window->minimumWidth(), widthForTitle(window)));
}

void PLWindowFit::fitToLayout(QWidget* window)
{
    QLayout* layout = window ? window->layout() : nullptr;
    if (!layout)
        return;
    layout->activate();
    const int width = std::max(window->width(), layout->totalMinimumSize().width());
    const int height
        = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    if (width > window->width() || height > window->height())
        window->resize(width, std::max(height, window->height()));
}
