#pragma once

#include "grid/cells/PLTextGridCell.h"

#include <memory>

class PLCellStyle;

/// The text cell of the find machinery: a plain text cell (its own text and the base cell style) that
/// tells where a range of its text lies in a frame, for the highlighting of found text. It lays its text
/// out the way the grid's text cells do.
class PLTextfinderFieldCell : public PLTextGridCell
{
public:
    explicit PLTextfinderFieldCell(const QString& text = QString());
    ~PLTextfinderFieldCell() override;

    QString className() const override { return QStringLiteral("PLTextfinderFieldCell"); }

private:
    /// The cell's own style: the base cell style of the light theme.
    std::unique_ptr<PLCellStyle> m_style;
};
