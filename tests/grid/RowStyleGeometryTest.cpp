#include "grid/PLRowStyleGeometry.h"
#include "styles/PLStyle.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The geometry a sheet notes of its row styles, to tell later which of them a change in place touched: each
// style once, in the order the rows first use it, rows without a style left out.
TEST(RowStyleGeometry, EachStyleOnceInTheOrderTheRowsFirstUseIt)
{
    const auto a = std::make_shared<PLStyle>();
    const auto b = std::make_shared<PLStyle>();
    const auto c = std::make_shared<PLStyle>();
    struct Case
    {
        std::vector<std::shared_ptr<PLStyle>> rowStyles;
        std::vector<const PLStyle*> expected;
    };
    const Case cases[] = {
        { {}, {} },
        { { nullptr, nullptr }, {} },
        { { a, a, nullptr, b, a }, { a.get(), b.get() } },
        { { c, b, c, a, b, a }, { c.get(), b.get(), a.get() } },
    };
    const QStringList identifiers { QStringLiteral("PLTaskName"), QStringLiteral("PLTaskDuration") };
    for (const Case& k : cases) {
        std::vector<PLRowInfo> rows(k.rowStyles.size());
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].rowStyle = k.rowStyles[i];
        std::vector<const PLStyle*> styles;
        for (const PLRowStyleGeometry& geometry : rowStyleGeometries(rows, identifiers, 1.5)) {
            styles.push_back(geometry.style);
            EXPECT_EQ(geometry.columnFonts.size(), identifiers.size()) << "one font per column";
            EXPECT_EQ(geometry, rowStyleGeometry(*geometry.style, identifiers, 1.5));
        }
        EXPECT_EQ(styles, k.expected);
    }
    // Another column set is another geometry: a change of columns measures again.
    EXPECT_FALSE(rowStyleGeometry(*a, identifiers, 1) == rowStyleGeometry(*a, identifiers.mid(0, 1), 1));
}
