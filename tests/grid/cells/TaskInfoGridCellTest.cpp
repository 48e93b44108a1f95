/*
 * Drives the cell that shows a list of state infos as a row of icons, from the value to the pixels
 * and the mouse. Setting the value builds matching light and dark icon lists and notes where the
 * notes icon stands among them. Height, scale and printing then give the icon rectangles, which
 * drawing and click tracking both have to agree with. The helpers build the values and draw a cell
 * into an image, so the tests can compare single pixels or whole areas.
 */
#include "document/PLDocument.h"
#include "grid/cells/PLTaskInfoGridCell.h"
#include "model/entries/PLEntryStateInfoData.h"
#include "model/project/PLProject.h"
#include "platform/PLIndexSet.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "support/PixelChecks.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Without a text the info gets one made from its type, such as "info 4" for type 4, so the infos
// of a list can be told apart.
std::shared_ptr<PLEntryStateInfoData> stateInfo(int32_t type, const QString& text = QString())
{
    auto info = std::make_shared<PLEntryStateInfoData>();
    info->setType(type);
    info->setInfoString(text.isEmpty() ? QStringLiteral("info %1").arg(type) : text);
    return info;
}

// The list is wrapped as the cell's own InfoList type; a value of another type, such as a plain
// text, counts as no infos at all.
QVariant infoValue(std::initializer_list<int32_t> types)
{
    PLTaskInfoGridCell::InfoList list;
    for (const int32_t type : types)
        list.append(stateInfo(type));
    return QVariant::fromValue(list);
}

using T = PLEntryStateInfoData;

TEST(TaskInfoGridCell, OneIconPerTypeInListOrder)
{
    PLTaskInfoGridCell cell;
    const struct
    {
        const char* name;
        QVariant value;
        qsizetype icons;
        // Counts icons, not list items: for Warning, Warning, Notes the second warning adds no
        // icon, so the notes icon is at 1 and not at 2. PLNotFound stands for a row without a
        // notes icon.
        uint64_t notesIndex;
    } cases[] = {
        { "none", infoValue({}), 0, PLNotFound },
        { "not a list", QVariant(QStringLiteral("text")), 0, PLNotFound },
        { "two warnings and a note", infoValue({ T::Warning, T::Warning, T::Notes }), 2, 1 },
        { "notes first", infoValue({ T::Notes, T::Error, T::Resources }), 3, 0 },
        // An item without an icon is left out and takes no place: the notes icon stays where it is drawn.
        { "an item without icon", infoValue({ T::NoIcon, T::Notes }), 1, 0 },
        { "all kinds", infoValue({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }), 13, 5 },
    };
    for (const auto& c : cases) {
        cell.setObjectValue(c.value);
        // The light and dark lists must have the same length, because the one notesIndex serves
        // both.
        EXPECT_EQ(cell.imagesLight().size(), c.icons) << c.name;
        EXPECT_EQ(cell.imagesDark().size(), c.icons) << c.name;
        EXPECT_EQ(cell.notesIndex(), c.notesIndex) << c.name;
        for (const QImage& image : cell.imagesLight())
            EXPECT_FALSE(image.isNull()) << c.name << ": every kind has a bundled icon";
    }
    EXPECT_FALSE(cell.isEditable());
    EXPECT_FALSE(cell.isSearchable());
}

TEST(TaskInfoGridCell, IconSizeAndPlaceFollowHeightScaleAndPrinting)
{
    PLDocument document;
    // The side is 11 × scale, held to 2 less than the row height: height 5 leaves 3 at scale 1 and
    // at scale 2 alike, so the height passed in is not scaled again. At 0.5 the product 5.5 is
    // expected as the whole number 6. The first icon starts at the frame's left edge and the next
    // one follows after a gap of 1, so secondX is side + 1. Printing moves the top from 1 to 3 at
    // either scale.
    const struct
    {
        const char* name;
        double scale;
        double height;
        bool printing;
        double side;
        double top;
        double secondX;
    } cases[] = {
        { "scale 1", 1, 20, false, 11, 1, 12 },
        { "a row 5 points high", 1, 5, false, 3, 1, 4 },
        { "a row 5 points high at scale 2", 2, 5, false, 3, 1, 4 },
        { "scale 2", 2, 24, false, 22, 1, 23 },
        { "printing at 0.5", 0.5, 20, true, 6, 3, 7 },
        { "printing at 1", 1, 20, true, 11, 3, 12 },
    };
    for (const auto& c : cases) {
        PLTaskInfoGridCell cell;
        cell.setDocument(&document);
        cell.setPrinting(c.printing);
        cell.setScaleFactor(c.scale);
        // The frame lies away from the origin, so a rectangle that ignored the frame's position
        // would fail the checks below.
        const QRectF frame(100, 40, 80, c.height);
        EXPECT_DOUBLE_EQ(cell.iconSide(c.height), c.side) << c.name;
        EXPECT_DOUBLE_EQ(cell.iconTopOffset(), c.top) << c.name;
        const QRectF second = cell.iconRectAt(1, frame, cell.iconTopOffset());
        EXPECT_DOUBLE_EQ(second.x() - 100, c.secondX) << c.name;
        EXPECT_DOUBLE_EQ(second.y() - 40, c.top) << c.name;
    }
}

QImage drawnInfoCell(const QVariant& value, const QColor& background, bool pastLastData = false)
{
    // The cell receives a bare pointer while the shared pointer here keeps ownership, so the style
    // is declared before the cell and outlives it.
    auto style = std::make_shared<PLCellStyle>();
    style->setEffectiveBackgroundColor(PLColor::colorWithColor(QColor(background)));
    PLTaskInfoGridCell cell;
    cell.setCellStyle(style.get());
    cell.setObjectValue(value);
    cell.setIsPastLastData(pastLastData);
    cell.setScaleFactor(2);
    QImage image(60, 24, QImage::Format_ARGB32);
    // The image is filled with the same colour the style reports, so a pixel that still has this
    // colour was not drawn on.
    image.fill(background);
    QPainter painter(&image);
    cell.drawWithFrame(painter, QRectF(0, 0, 60, 24), PLDrawContext::screen());
    return image;
}

TEST(TaskInfoGridCell, DrawsTheIconsOfItsBackground)
{
    // At scale 2 the icons are 22 points square, 23 apart, one point below the top: the error icon's red
    // disc, then the resources icon's head (dark on light, light on dark backgrounds).
    const QVariant value = infoValue({ T::Error, T::Resources, T::Error });
    const QImage light = drawnInfoCell(value, Qt::white);
    EXPECT_TRUE(pixelIs(light, QPoint(11, 5), QColor(0xd9, 0x30, 0x25), 40, QStringLiteral("info-light")));
    // The second icon begins at x 23 and y 1, and the point (11, 7) inside it is the head, which
    // makes pixel (34, 8).
    EXPECT_TRUE(pixelIs(light, QPoint(23 + 11, 1 + 7), QColor(0x33, 0x33, 0x33), 40, QStringLiteral("info-light")));
    // A third icon would begin at 2 × 23 = 46, so the strip from there to the right edge must stay
    // white.
    EXPECT_TRUE(areaIsFilledWith(light, QRect(46, 0, 14, 24), Qt::white, 5, QStringLiteral("info-light")))
        << "a type met before draws no second icon";

    const QImage dark = drawnInfoCell(value, QColor(30, 30, 30));
    EXPECT_TRUE(pixelIs(dark, QPoint(23 + 11, 1 + 7), QColor(0xe6, 0xe6, 0xe6), 40, QStringLiteral("info-dark")));

    const QImage none = drawnInfoCell(infoValue({}), Qt::white);
    EXPECT_TRUE(areaIsFilledWith(none, none.rect(), Qt::white, 0, QStringLiteral("info-none")));
    // The same value drew icons above, so an empty image here can be put down to the
    // past-last-data flag.
    const QImage past = drawnInfoCell(value, Qt::white, true);
    EXPECT_TRUE(areaIsFilledWith(past, past.rect(), Qt::white, 0, QStringLiteral("info-past")));
}

TEST(TaskInfoGridCell, OnlyADoubleClickOnTheNotesIconOpensTheNotes)
{
    PLTaskInfoGridCell cell;
    std::vector<QRectF> opened;
    cell.setNotesHandler([&opened](const QRectF& rect) { opened.push_back(rect); });
    const QRectF frame(10, 20, 80, 20);
    // Notes are the second icon: {10 + 12, 21, 11, 11}.
    const QPointF onNotes(27, 26);
    // The notes icon covers x 22 to 33 and y 21 to 32, which holds the point (27, 26). The point
    // (15, 26) falls on the warning icon to its left. In the row without notes the error icon lies
    // under the same point, so hitting some icon is not enough.
    const struct
    {
        const char* name;
        QVariant value;
        QPointF point;
        int clicks;
        bool taken;
    } cases[] = {
        { "double click on the notes icon", infoValue({ T::Warning, T::Notes }), onNotes, 2, true },
        { "single click", infoValue({ T::Warning, T::Notes }), onNotes, 1, false },
        { "triple click", infoValue({ T::Warning, T::Notes }), onNotes, 3, false },
        { "double click beside it", infoValue({ T::Warning, T::Notes }), QPointF(15, 26), 2, false },
        { "no notes", infoValue({ T::Warning, T::Error }), onNotes, 2, false },
        { "no infos", infoValue({}), onNotes, 2, false },
    };
    for (const auto& c : cases) {
        opened.clear();
        cell.setObjectValue(c.value);
        // trackMouse receives a point and a frame but no click count, so the count has to be set
        // before the call.
        cell.setClickCount(c.clicks);
        EXPECT_EQ(cell.trackMouse(c.point, frame), c.taken) << c.name;
        // Stops the test when the number of calls is wrong, since reading opened[0] from an empty
        // list would be undefined. The handler must run once for a taken click and not at all
        // otherwise.
        ASSERT_EQ(opened.size(), c.taken ? 1u : 0u) << c.name;
        if (c.taken) {
            EXPECT_EQ(opened[0], QRectF(22, 21, 11, 11)) << c.name;
        }
    }
}

} // namespace
