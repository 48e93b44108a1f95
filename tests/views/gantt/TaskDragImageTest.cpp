#include "GanttTestSupport.h"
#include "platform/PLFontManager.h"
#include "support/PixelChecks.h"
#include "views/gantt/PLTaskDragImage.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>

namespace {

using TaskDragImageTest = GanttFixture;

TEST_F(TaskDragImageTest, TheBadgeHoldsTheWhiteIconAndTheName)
{
    QImage icon(12, 12, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::red);
    auto t = task(ganttMonday, ganttMonday + 480);
    t->setName(QStringLiteral("A"));
    const QImage named = taskDragImage(*t, icon);
    t->setName(QString());
    const QImage unnamed = taskDragImage(*t, icon);
    // An empty name shows the text for an unnamed task, which is wider than one letter.
    EXPECT_GT(unnamed.width(), named.width());
    const double labelHeight = std::ceil(QFontMetricsF(systemFontOfSize(10)).height());
    EXPECT_EQ(named.height(), int(std::max(12.0, labelHeight)) + 2);
    // The badge in the selection colour, transparent outside its rounded corners, the icon turned white.
    const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    EXPECT_TRUE(pixelIs(named, QPoint(2, named.height() / 2), highlight, 3, QStringLiteral("drag-image")));
    EXPECT_EQ(named.pixelColor(0, 0).alpha(), 0);
    const int iconTop = int(labelHeight) - 12 - 1;
    EXPECT_TRUE(pixelIs(named, QPoint(10, iconTop + 6), Qt::white, 3, QStringLiteral("drag-image")));
}

} // namespace
