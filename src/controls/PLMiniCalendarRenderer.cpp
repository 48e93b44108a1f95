/*
 * Paints the mini calendar from two inputs: the model supplies dates and rectangles, the look
 * supplies colours, fonts and texts. The painting goes from back to front, with the background
 * first, then title, buttons, headers and grid lines, and the day numbers last. Each helper sets
 * the pen and font it needs, and the outer save and restore give the caller's painter back
 * unchanged.
 */
#include "controls/PLMiniCalendarRenderer.h"

#include "controls/PLMiniCalendarModel.h"
#include "foundation/PLDatePatternFormatter.h"
#include "foundation/PLLocaleDictionary.h"
#include "platform/PLFontManager.h"
#include "platform/PLLocalizedString.h"

#include <QPainter>
#include <QPainterPath>

// The result is a snapshot: the title is formatted from the month visible now, so a new look is
// needed after the month changes. The enabled flag keeps its default and does not follow
// model.isEnabled().
PLMiniCalendarLook PLMiniCalendarLook::standard(const PLMiniCalendarModel& model)
{
    PLMiniCalendarLook look;
    const auto dictionary = sharedLocaleDictionary();
    look.boldFont = boldSystemFontOfSize(10);
    look.plainFont = systemFontOfSize(10);
    look.weekdayNames = dictionary->veryShortWeekDayNameArray();
    look.weekHeader
        = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLShortTimelineWeekDesc"));
    look.title = PLDatePatternFormatter::format(model.visibleMonth(), QStringLiteral("yyyy MMMM"), *dictionary);
    return look;
}

namespace {

void paintMiniCalendarButtons(QPainter& painter, const PLMiniCalendarLook& look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(look.enabled ? look.text : look.secondaryText, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    // Without a brush the first ellipse stays an open ring around the today dot.
    painter.setBrush(Qt::NoBrush);
    const QRectF previous = PLMiniCalendarModel::previousButtonRect();
    const QRectF next = PLMiniCalendarModel::nextButtonRect();
    const QRectF today = PLMiniCalendarModel::todayButtonRect();
    const QPointF p = previous.center();
    painter.drawPolyline(QPolygonF({ p + QPointF(2, -4.5), p + QPointF(-2.5, 0), p + QPointF(2, 4.5) }));
    const QPointF n = next.center();
    painter.drawPolyline(QPolygonF({ n + QPointF(-2, -4.5), n + QPointF(2.5, 0), n + QPointF(-2, 4.5) }));
    painter.drawEllipse(today.center(), 5.0, 5.0);
    // The dot is filled without a pen, since the 1.6 wide stroke would add 0.8 to its radius of
    // 2.5.
    painter.setPen(Qt::NoPen);
    painter.setBrush(pen.color());
    painter.drawEllipse(today.center(), 2.5, 2.5);
    painter.restore();
}

void paintMiniCalendarTitle(QPainter& painter, const PLMiniCalendarModel& model, const PLMiniCalendarLook& look)
{
    const QRectF frame = model.monthAndYearRect();
    const QRectF textRect(frame.x(), frame.y(), frame.width() - 9, frame.height());
    // The font has to be set before fontMetrics() is asked, because the elision and the chevron's
    // place depend on the bold widths.
    painter.setFont(look.boldFont);
    painter.setPen(look.text);
    const QString title = painter.fontMetrics().elidedText(look.title, Qt::ElideRight, int(textRect.width()));
    const double width = painter.fontMetrics().horizontalAdvance(title);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, title);
    // The up-down chevron of the year menu, right after the title.
    const QRectF chevron(
        std::min(frame.x() + width + 3, frame.right() - 9), frame.y() + (frame.height() - 10) / 2, 9, 10);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(look.secondaryText, 1.2);
    painter.setPen(pen);
    const QPointF c = chevron.center();
    painter.drawPolyline(QPolygonF({ c + QPointF(-2.5, -1.5), c + QPointF(0, -4), c + QPointF(2.5, -1.5) }));
    painter.drawPolyline(QPolygonF({ c + QPointF(-2.5, 1.5), c + QPointF(0, 4), c + QPointF(2.5, 1.5) }));
    painter.restore();
}

} // namespace

namespace PLMiniCalendarRenderer {

void paint(QPainter& painter, const PLMiniCalendarModel& model, const PLMiniCalendarLook& look)
{
    painter.save();
    if (look.drawBackground)
        painter.fillRect(model.bounds(), look.background);
    paintMiniCalendarTitle(painter, model, look);
    paintMiniCalendarButtons(painter, look);

    // Headers: the week column and the seven weekdays.
    painter.setFont(look.boldFont);
    painter.setPen(look.secondaryText);
    painter.drawText(model.weekRect(), Qt::AlignCenter, look.weekHeader);
    const QRectF header = model.headerRect();
    for (int column = 0; column < 7; ++column) {
        const QRectF cell(header.x() + column * PLMiniCalendarModel::kColumnWidth, header.y(),
            PLMiniCalendarModel::kColumnWidth, header.height());
        // The names start with Sunday while the columns start with the model's first weekday: with
        // Monday (1) first, column 6 gives (6 + 1) % 7 = 0, Sunday. A list with too few names
        // leaves the header cell empty.
        const int weekday = model.weekdayOfColumn(column);
        painter.drawText(
            cell, Qt::AlignCenter, weekday < look.weekdayNames.size() ? look.weekdayNames.at(weekday) : QString());
    }

    // The lines under the header and beside the week numbers, one device pixel wide.
    painter.save();
    // Width 0 makes the pen cosmetic, so a scaled painter does not thicken the lines, and without
    // antialiasing they do not blur across two pixel rows.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen gridPen(look.grid, 0);
    painter.setPen(gridPen);
    const QRectF body = model.bodyRect();
    painter.drawLine(QPointF(header.x() - 2, header.bottom()), QPointF(header.right(), header.bottom()));
    painter.drawLine(QPointF(header.x() - 2, header.bottom()), QPointF(header.x() - 2, body.bottom()));
    painter.restore();

    painter.setFont(look.plainFont);
    painter.setPen(look.secondaryText);
    for (int row = 0; row < PLMiniCalendarModel::kRows; ++row)
        painter.drawText(model.weekNumberRect(row), Qt::AlignCenter, QString::number(model.weekNumberOfRow(row)));

    const PLDateTime selected = model.selectedDay();
    const PLDateTime today = model.today();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int row = 0; row < PLMiniCalendarModel::kRows; ++row) {
        for (int column = 0; column < 7; ++column) {
            const PLDateTime day = model.dayOfCell(row, column);
            const QRectF cell = model.dayCellRect(row, column);
            const QString number = QString::number(dayOfDateTime(day));
            // Days of the neighbouring months are only dimmed. They skip the marks below, even
            // when one of them is today or the selected day.
            if (!model.isInShownMonth(day)) {
                painter.setPen(look.secondaryText);
                painter.drawText(cell, Qt::AlignCenter, number);
                continue;
            }
            // The mark reaches 2 above the cell, which makes it 19 high in a row of 20 and leaves
            // a gap of 1 between marks in adjoining rows.
            const QRectF mark = cell.adjusted(0, -2, 0, 0);
            QColor textColor = look.text;
            // The selection carries its minute of the day, so it is cut to 00:00 before it is
            // compared with the cell's day. It is tested before today, so a selected today gets
            // the selection colour and white text.
            if (!isNoDate(selected) && startOfDay(selected) == day) {
                QPainterPath path;
                path.addRoundedRect(mark, 2, 2);
                painter.fillPath(path, look.selection);
                textColor = Qt::white;
            } else if (day == today) {
                QPainterPath path;
                path.addRoundedRect(mark, 2, 2);
                painter.fillPath(path, look.today);
            }
            // The number is drawn after the mark is filled, otherwise the fill would cover it.
            painter.setPen(textColor);
            painter.drawText(cell, Qt::AlignCenter, number);
        }
    }
    painter.restore();
}

} // namespace PLMiniCalendarRenderer
