/*
 * Turns a list of state infos into two parallel icon lists, light and dark, when the value is set,
 * so that drawing and hit testing need no look at the infos again. Drawing picks one list by the
 * style's background. Drawing and the double click on the notes icon both take their rectangles
 * from iconRectAt, which keeps the clickable place on the drawn one.
 */
#include "grid/cells/PLTaskInfoGridCell.h"

#include "foundation/PLImage.h"
#include "model/entries/PLEntryStateInfoData.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLIndexSet.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"

#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>

PLTaskInfoGridCell::PLTaskInfoGridCell()
    : m_notesIndex(PLNotFound)
{
    setWrapsFlag(false);
}

PLTaskInfoGridCell::InfoList PLTaskInfoGridCell::infosOfValue(const QVariant& value)
{
    return value.canConvert<InfoList>() ? value.value<InfoList>() : InfoList();
}

void PLTaskInfoGridCell::setObjectValue(const QVariant& value)
{
    m_notesIndex = PLNotFound;
    m_imagesLight.clear();
    m_imagesDark.clear();
    PLTextGridCell::setObjectValue(value);
    QSet<int32_t> seen;
    for (const auto& info : infosOfValue(value)) {
        // A type is marked as seen only once it has given an icon, so an item without one does not
        // block a later item of its type.
        if (!info || seen.contains(info->type()))
            continue;
        // An item without an icon (type −1, or a missing image) has nothing to draw: it takes no place,
        // so the notes icon's place stays that of its drawn icon.
        const std::shared_ptr<PLImage> light = info->image();
        if (!light || light->image().isNull())
            continue;
        const std::shared_ptr<PLImage> dark = info->darkImage();
        seen.insert(info->type());
        if (info->type() == PLEntryStateInfoData::Notes)
            m_notesIndex = uint64_t(m_imagesLight.size());
        // Both lists grow together, the light image standing in for a missing dark one, so one
        // index fits both.
        m_imagesLight.append(light->image());
        m_imagesDark.append(dark && !dark->image().isNull() ? dark->image() : light->image());
    }
}

double PLTaskInfoGridCell::iconSide(double cellHeight) const
{
    return std::min(std::ceil(scaleFactor() * 11), cellHeight - 2);
}

double PLTaskInfoGridCell::iconTopOffset() const
{
    if (!printing())
        return 1;
    const double scale = scaleFactor();
    return std::round(3 * scale) + (scale < 1 ? 1 : 0);
}

QRectF PLTaskInfoGridCell::iconRectAt(uint64_t place, const QRectF& cellRect, double topOffset) const
{
    const double side = iconSide(cellRect.height());
    // With scale 1 and a cell 17 high the side is min(11, 15) = 11, so place 2 starts 24 right of
    // the cell's left edge.
    return QRectF(cellRect.x() + std::trunc(double(place) * (side + 1)), cellRect.y() + topOffset, side, side);
}

void PLTaskInfoGridCell::drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext&)
{
    if (isPastLastData() || m_imagesLight.isEmpty())
        return;
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1);
    const PLColor* background = cellStyle() ? cellStyle()->effectiveBackgroundColor().get() : nullptr;
    // Without a style or a background colour the light icons are used.
    const QList<QImage>& images = background && background->isDarkColor() ? m_imagesDark : m_imagesLight;
    const double top = iconTopOffset();
    for (qsizetype k = 0; k < images.size(); ++k)
        painter.drawImage(iconRectAt(uint64_t(k), frame, top), images[k]);
    painter.restore();
}

bool PLTaskInfoGridCell::trackMouse(const QPointF& point, const QRectF& cellRect)
{
    // Called for the frame it records; its result is not needed.
    PLTextGridCell::trackMouse(point, cellRect);
    if (!m_notesHandler || !isEnabled())
        return false;
    // While the cell is in editing, a click counts as handled wherever it falls.
    if (inEditing())
        return true;
    if (m_notesIndex == PLNotFound || clickCount() != 2)
        return false;
    const QRectF icon = iconRectAt(m_notesIndex, cellRect, 1);
    if (!icon.contains(point))
        return false;
    m_notesHandler(icon);
    return true;
}
