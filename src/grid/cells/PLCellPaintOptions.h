#pragma once

#include <QColor>
#include <QVariant>

#include <cstdint>

class PLCellStyle;
class PLDocumentInterface;
struct PLRowInfo;

/// Everything a cell needs to paint one row's value, handed over in one value by the grid renderer (screen,
/// print preview, paper, image export). The style is read, never changed: a row that calls for attention
/// passes its text colour here instead of switching the shared style.
struct PLCellPaintOptions
{
    PLDocumentInterface* document = nullptr;
    const PLRowInfo* row = nullptr;
    const PLCellStyle* style = nullptr;
    QVariant value;
    double scaleFactor = 1.0;
    uint64_t minimumLineHeight = 0;
    /// The text colour of a critical task's or an overallocated entry's row; invalid for the style's own.
    QColor attentionTextColor;
    bool focused = false;
    bool selected = false;
    bool enabled = true;
    bool pastLastData = false;
    bool empty = false;
    bool manualMode = false;
    bool printing = false;
};
