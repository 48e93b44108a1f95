#pragma once

#include "printing/views/PLPrintView.h"

#include <QColor>
#include <QPainter>
#include <QSet>

/// A print view with a known page grid: `columns` × `rows` pages, the listed grid indexes empty, an
/// optional legend, a minimum page size. A page's content is a filled rectangle 10 points inside the
/// content area, the legend one 5 points inside its area.
class TestPrintView : public PLPrintView
{
public:
    using PLPrintView::PLPrintView;

    static QColor contentColor() { return QColor(30, 60, 200); }
    static QColor legendColor() { return QColor(20, 160, 40); }

    uint64_t columns = 1;
    uint64_t rows = 1;
    QSet<uint64_t> emptyPages;
    bool legend = false;
    bool outerBorders = true;
    QSizeF minimumSize;

    std::unique_ptr<PLPrintView> printViewForPrinting() const override
    {
        auto view = std::make_unique<TestPrintView>(document());
        view->columns = columns;
        view->rows = rows;
        view->emptyPages = emptyPages;
        view->legend = legend;
        view->outerBorders = outerBorders;
        view->minimumSize = minimumSize;
        view->setPrintOperationActive(true);
        return view;
    }
    bool hasLegend() const override { return legend; }
    bool canHaveOuterBorders() const override { return outerBorders; }
    QSizeF minimumPageSize() const override { return minimumSize; }
    uint64_t calculateHorizontalPages() override { return columns; }
    uint64_t calculateVerticalPages() override
    {
        for (uint64_t index = 0; index < columns * rows; ++index) {
            PLPrintPage page;
            page.isTable = !emptyPages.contains(index);
            mutablePages().push_back(page);
        }
        return rows;
    }
    void drawContentInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t horizontal,
        uint64_t vertical) override
    {
        lastContext = context;
        drawnPages.append({ horizontal, vertical });
        painter.fillRect(rect.adjusted(10, 10, -10, -10), contentColor());
    }
    void drawLegendInRect(QPainter& painter, const PLDrawContext&, const QRectF& rect) override
    {
        painter.fillRect(rect.adjusted(5, 5, -5, -5), legendColor());
    }

    PLDrawContext lastContext;
    QList<std::pair<uint64_t, uint64_t>> drawnPages;
};
