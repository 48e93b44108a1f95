#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QPainter;
class PLMiniCalendarModel;

/// The colours, fonts and texts a mini calendar is painted with.
struct PLMiniCalendarLook
{
    QColor background = QColor(255, 255, 255);
    bool drawBackground = true;
    QColor text = QColor(0, 0, 0, 216);
    QColor secondaryText = QColor(0, 0, 0, 128);
    QColor grid = QColor(204, 204, 204);
    /// The selected day: the selection colour blended 30 % toward white.
    QColor selection = QColor(0x4d, 0x9b, 0xff);
    /// Today: green.
    QColor today = QColor::fromRgbF(0.0f, 153.0f / 255.0f, 1.0f / 255.0f, 1.0f);
    QFont boldFont;
    QFont plainFont;
    /// Seven very short weekday names, Sunday first.
    QStringList weekdayNames;
    /// The header of the week-number column.
    QString weekHeader;
    /// The title of the shown month ("2024 May").
    QString title;
    bool enabled = true;

    /// The look of the current locale: names from the locale dictionary, fonts of 10 logical pixels.
    static PLMiniCalendarLook standard(const PLMiniCalendarModel& model);
};

/// Paints a mini calendar into any painter, in the control's coordinates (191 x 166, y down).
namespace PLMiniCalendarRenderer {

void paint(QPainter& painter, const PLMiniCalendarModel& model, const PLMiniCalendarLook& look);

} // namespace PLMiniCalendarRenderer
