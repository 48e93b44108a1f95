/*
 * Checks where the links of a rich-text field lie, which clicks open them and when the pointing
 * hand shows, then how a clickable label handles clicks and resizing. LinkField replaces the
 * field's URL opener with one that records the URL, so a click never starts a browser. The tests
 * read the link rectangles from hyperlinkInfos() and aim mouse events at their centres, so the
 * clicks on links need no fixed text positions.
 */
#include "controls/ui/PLClickableLabel.h"
#include "controls/ui/PLHyperlinkTextField.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The opener captures `this`, so the object has to stay where it was built; the tests keep it as a
// local variable. `opened` lists the URLs in the order they were handed over.
struct LinkField
{
    PLHyperlinkTextField field;
    QList<QUrl> opened;

    LinkField(const QString& html, int width)
    {
        field.resize(width, 80);
        field.setHtml(html);
        field.setUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
};

TEST(HyperlinkTextField, LinkRectanglesPerLine)
{
    struct Case
    {
        const char* name;
        QString html;
        int width;
        // The value 2 stands for "two or more", since the number of lines depends on the font; 0
        // and 1 are compared exactly.
        qsizetype rectangles;
    };
    const Case cases[] = {
        { "one link", QStringLiteral("See <a href=\"https://example.org\">the page</a> now."), 400, 1 },
        { "no link", QStringLiteral("Plain text only"), 400, 0 },
        { "white space", QStringLiteral("   "), 400, 0 },
        { "two-line link",
            QStringLiteral(
                "Start <a href=\"https://example.org/a\">a rather long link that wraps onto the next line</a>"),
            150, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkField f(c.html, c.width);
        const auto infos = f.field.hyperlinkInfos();
        // A wrapped link has a rectangle per line it covers: at least two.
        if (c.rectangles == 2)
            ASSERT_GE(infos.size(), 2);
        else
            ASSERT_EQ(infos.size(), c.rectangles);
        for (const auto& info : infos) {
            EXPECT_FALSE(info.rect.isEmpty());
            // Half a pixel of slack allows for fractional text positions: at width 150 a right
            // edge of 150.5 still passes.
            EXPECT_LE(info.rect.right(), c.width + 0.5);
        }
        if (c.rectangles == 2) {
            for (const auto& info : infos)
                EXPECT_EQ(info.range, infos[0].range) << "one link, one range";
            // The rectangles come in reading order, the first line above the second; the click
            // test below relies on this when it takes infos[1] as the second line.
            EXPECT_LT(infos[0].rect.bottom(), infos[1].rect.bottom());
        }
    }
}

TEST(HyperlinkTextField, ClicksOpenOnlyInsideALinkAndOnlySafeSchemes)
{
    LinkField f(QStringLiteral("Start <a href=\"https://example.org/a\">a rather long link that wraps onto the next "
                               "line</a> and <a href=\"file:///etc/passwd\">a file</a>"),
        150);
    const auto infos = f.field.hyperlinkInfos();
    // Two or more rectangles come from the wrapped link and one from the file link, so infos[1]
    // and infos.last() belong to different links.
    ASSERT_GE(infos.size(), 3);
    // A press and release on the second line of the wrapped link opens it once.
    const QPoint second = infos[1].rect.center().toPoint();
    QTest::mouseClick(&f.field, Qt::LeftButton, {}, second);
    ASSERT_EQ(f.opened.size(), 1);
    EXPECT_EQ(f.opened[0], QUrl(QStringLiteral("https://example.org/a")));

    // A press on the link released outside the field, or a click beside the link, opens nothing.
    QTest::mousePress(&f.field, Qt::LeftButton, {}, infos[0].rect.center().toPoint());
    // The field is 150 by 80, so (400, 400) lies far outside it.
    QTest::mouseRelease(&f.field, Qt::LeftButton, {}, QPoint(400, 400));
    const QPointF beside(infos[0].rect.left() - 3, infos[0].rect.center().y());
    QTest::mouseClick(&f.field, Qt::LeftButton, {}, beside.toPoint());
    QTest::mouseClick(&f.field, Qt::LeftButton, {}, QPoint(140, 75));
    // `opened` is not cleared in between, so the 1 is still the first click's URL.
    EXPECT_EQ(f.opened.size(), 1);

    // The pointing hand shows over the links only.
    const auto moveTo = [&f](QPointF point) {
        // The move is built by hand and sent directly, so the cursor can be read right after the
        // call, wherever the real pointer is.
        QMouseEvent move(QEvent::MouseMove, point, f.field.mapToGlobal(point), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(&f.field, &move);
    };
    moveTo(infos[0].rect.center());
    EXPECT_EQ(f.field.cursor().shape(), Qt::PointingHandCursor);
    // Coming from the link, this move also shows that the hand is taken away again.
    moveTo(beside);
    EXPECT_NE(f.field.cursor().shape(), Qt::PointingHandCursor);

    // A file link is shown but not opened.
    const PLHyperlinkInfo& fileLink = infos.last();
    EXPECT_EQ(fileLink.url.scheme(), QStringLiteral("file"));
    QTest::mouseClick(&f.field, Qt::LeftButton, {}, fileLink.rect.center().toPoint());
    EXPECT_EQ(f.opened.size(), 1);
    // The scheme decides: mailto passes, while file and an unknown scheme do not.
    EXPECT_TRUE(PLHyperlinkLayout::isOpenableUrl(QUrl(QStringLiteral("mailto:a@example.org"))));
    EXPECT_FALSE(PLHyperlinkLayout::isOpenableUrl(QUrl(QStringLiteral("custom:run"))));
}

TEST(HyperlinkTextField, EmptyTextOpensNothing)
{
    LinkField f(QString(), 200);
    EXPECT_TRUE(f.field.hyperlinkInfos().isEmpty());
    QTest::mouseClick(&f.field, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(f.opened.isEmpty());
}

TEST(ClickableLabel, ClickInsideSendsTheActionAndHeightIsFixed)
{
    PLClickableLabel label(QStringLiteral("More"));
    label.resize(120, 40);
    // The height stays 17 whether it is asked for through resize() or, below, through
    // setGeometry(); the width follows the request.
    EXPECT_EQ(label.height(), 17);
    EXPECT_EQ(label.width(), 120);
    label.setGeometry(0, 0, 80, 30);
    EXPECT_EQ(label.height(), 17);
    // Without an action a click does nothing.
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 8));
    int clicks = 0;
    label.setAction([&clicks] { ++clicks; });
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_EQ(clicks, 1);
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 8));
    // The release at y 60 is below the label's 17 pixels, so the press before it does not become a
    // click.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(10, 60));
    EXPECT_EQ(clicks, 1) << "released outside";
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
}

} // namespace
