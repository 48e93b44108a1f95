#pragma once

#include "grid/PLRowInfo.h"

#include <QFont>
#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

class PLStyle;

/// What of a row style decides the heights of its rows: its minimums and the fonts its columns measure in. A
/// sheet notes it for every style its rows use, to tell after a style changed in place whether its rows must
/// be laid out again (only colours or shapes changed: they are not).
struct PLRowStyleGeometry
{
    const PLStyle* style = nullptr;
    double minimumTableRowHeight = 0;
    double minimumRowHeight = 0;
    double barMinimumRowHeight = 0;
    double barScaledMinimumRowHeight = 0;
    /// One font per column, in the order of the identifiers it was made for.
    QList<QFont> columnFonts;

    bool operator==(const PLRowStyleGeometry&) const = default;
};

/// The geometry of a style for the columns with these identifiers (cell style by identifier, else the default
/// font) at a scale.
PLRowStyleGeometry rowStyleGeometry(const PLStyle& style, const QStringList& columnIdentifiers, double scale);

/// The geometry of each style the rows use, once per style, in the order of the rows that first use them;
/// rows without a style are left out. `styles`, when given, gets those styles in the same order, to keep them.
std::vector<PLRowStyleGeometry> rowStyleGeometries(const std::vector<PLRowInfo>& rows,
    const QStringList& columnIdentifiers, double scale, std::vector<std::shared_ptr<PLStyle>>* styles = nullptr);
