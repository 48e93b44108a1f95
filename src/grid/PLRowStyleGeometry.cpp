/*
 * Records the minimum heights and column fonts of the styles that rows use, in a form that can be
 * compared with a later record. Styles are told apart by address, so two equal style objects get a
 * record each.
 */
#include "grid/PLRowStyleGeometry.h"

#include "styles/PLBarStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"

#include <algorithm>

PLRowStyleGeometry rowStyleGeometry(const PLStyle& style, const QStringList& columnIdentifiers, double scale)
{
    PLRowStyleGeometry geometry;
    geometry.style = &style;
    geometry.minimumTableRowHeight = style.minimumTableRowHeight();
    geometry.minimumRowHeight = style.minimumRowHeight();
    // Without a bar style both bar minimums stay 0, so gaining or losing one with a minimum above
    // 0 shows up in a comparison.
    if (const auto& bar = style.barStyle()) {
        geometry.barMinimumRowHeight = bar->minimumRowHeight();
        geometry.barScaledMinimumRowHeight = bar->minimumRowHeightForScaleFactor(scale);
    }
    geometry.columnFonts.reserve(columnIdentifiers.size());
    for (const QString& identifier : columnIdentifiers) {
        const std::shared_ptr<PLCellStyle> cellStyle = style.cellStyleForColumnWithIdentifier(identifier);
        // A column without a cell style still adds a font, which keeps the list in step with the
        // identifiers.
        geometry.columnFonts.append(cellStyle ? cellStyle->textAttributes().font() : QFont());
    }
    return geometry;
}

std::vector<PLRowStyleGeometry> rowStyleGeometries(const std::vector<PLRowInfo>& rows,
    const QStringList& columnIdentifiers, double scale, std::vector<std::shared_ptr<PLStyle>>* styles)
{
    // Emptied first so that each index in it matches the same index in the result.
    if (styles)
        styles->clear();
    std::vector<PLRowStyleGeometry> geometries;
    const PLStyle* last = nullptr;
    for (const PLRowInfo& row : rows) {
        const PLStyle* style = row.rowStyle.get();
        // Neighbouring rows mostly share their style.
        if (!style || style == last)
            continue;
        last = style;
        // Catches a style that comes back after another one: rows with styles A, B, A give records
        // for A and B only.
        const bool known = std::any_of(geometries.begin(), geometries.end(),
            [style](const PLRowStyleGeometry& noted) { return noted.style == style; });
        if (known)
            continue;
        geometries.push_back(rowStyleGeometry(*style, columnIdentifiers, scale));
        // The record holds just a raw pointer; this shared one keeps the style alive, so its
        // address cannot be reused by another style meanwhile.
        if (styles)
            styles->push_back(row.rowStyle);
    }
    return geometries;
}
