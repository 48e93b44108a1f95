#pragma once

#include "printing/PLPrintInfo.h"

#include <QRectF>
#include <QSizeF>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

/// The areas of a preview page whose texts are edited in place.
enum class PLPrintTextArea { Header = 0, Footer = 1, Legend = 2 };

/// Where a header, footer or legend text column of the preview puts its image and its text cells.
struct PLPrintHeaderCellLayout
{
    QRectF imageRect;
    QRectF textContainerRect;
    std::array<QRectF, 3> cells {};
    int count = 0;
    /// The x of each divider line drawn while the mouse is over the page.
    std::vector<double> dividers;
};

struct PLPrintHeaderCellLayoutInput
{
    QRectF bounds;
    /// The image's size in paper points; empty without an image.
    QSizeF imageSize;
    bool imageRight = false;
    double zoom = 1;
    int cellCount = 0;
};

/// The image fitted by height first, then by width, at the left or the right; the text cells inset by 2
/// with gaps of 7, the last one ending 2 short of the container's right edge.
PLPrintHeaderCellLayout printHeaderCellLayout(const PLPrintHeaderCellLayoutInput& input);

/// The number of text cells of an area.
int printTextAreaCellCount(PLPrintTextArea area, const PLPrintInfo& settings);
/// The text of the settings that a cell edits: with two cells the second is the right text.
std::optional<PLPrintInfo::Text> printTextForCell(PLPrintTextArea area, int cellCount, int index);
/// The alignment of a cell: the first left, the middle of three centred, the last of two or three right.
Qt::Alignment printAlignmentForCell(PLPrintTextArea area, int cellCount, int index);
/// The undo name of a text edit of the area.
QString printTextEditActionKey(PLPrintTextArea area);
