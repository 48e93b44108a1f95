/*
 * Builds a text cell on a style it owns, since `setCellStyle` keeps only a pointer.
 */
#include "grid/cells/PLTextfinderFieldCell.h"

#include "styles/PLCellStyle.h"

PLTextfinderFieldCell::PLTextfinderFieldCell(const QString& text)
    : m_style(std::make_unique<PLCellStyle>())
{
    setCellStyle(m_style.get());
    setStringValue(text);
}

PLTextfinderFieldCell::~PLTextfinderFieldCell() = default;
