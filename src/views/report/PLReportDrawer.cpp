/*
 * Creates drawers by name and draws a report in stages, each kept until it is out of date:
 * content() builds the report, pagesForSize() lays it out for one page size, and
 * drawReportPageInRect() paints one of those pages. An empty m_content marks the report as needing
 * a build, and building it also discards the layout size. The table and chart entry points bypass
 * these stages and paint the data handed to them with m_context.
 */
#include "views/report/PLReportDrawer.h"

#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "views/report/PLReportBuilder.h"

#include <QHash>
#include <QPainter>

namespace {

// The drawers by name. A fixed table rather than a look-up of classes at run time: a stored name can only
// ever make one of these.
const QHash<QString, PLReportDrawer::Factory>& reportDrawerFactories()
{
    // Made once, at the first look-up, and shared by all later ones.
    static const QHash<QString, PLReportDrawer::Factory> factories {
        { QStringLiteral("PLReportDrawer"),
            [](QObject* view, PLDocumentInterface* document) {
                return std::make_unique<PLReportDrawer>(view, document);
            } },
    };
    return factories;
}

// Gives one column per entry, in order, and appends one text per entry when texts is given, so
// text i belongs to column i. A missing "Weight" counts as 1, and a missing or unknown "Alignment"
// as left.
std::vector<PLReportColumn> columnsFromVariants(const QVariantList& columns, QStringList* texts)
{
    std::vector<PLReportColumn> result;
    for (const QVariant& value : columns) {
        const QVariantMap map = value.toMap();
        PLReportColumn column;
        column.caption = map.value(QStringLiteral("Caption")).toString();
        column.weight = map.value(QStringLiteral("Weight"), 1.0).toDouble();
        const int alignment = map.value(QStringLiteral("Alignment")).toInt();
        column.alignment = alignment == 1 ? PLReportAlignment::Right
            : alignment == 2              ? PLReportAlignment::Center
                                          : PLReportAlignment::Left;
        result.push_back(column);
        if (texts)
            texts->append(map.value(QStringLiteral("Text")).toString());
    }
    return result;
}

} // namespace

// Neither pointer is deleted here. The document is used at each build and each font look-up, so it
// must outlive the drawer; a null document gives an empty report.
PLReportDrawer::PLReportDrawer(QObject* reportView, PLDocumentInterface* document)
    : m_reportView(reportView)
    , m_document(document)
{ }

PLReportDrawer::~PLReportDrawer() = default;

std::unique_ptr<PLReportDrawer> PLReportDrawer::drawerWithClassName(
    const QString& className, QObject* reportView, PLDocumentInterface* document)
{
    const auto it = reportDrawerFactories().constFind(className);
    // The caller owns the new drawer; an unknown name gives null.
    return it == reportDrawerFactories().constEnd() ? nullptr : (*it)(reportView, document);
}

bool PLReportDrawer::hasDrawerWithClassName(const QString& className)
{
    return reportDrawerFactories().contains(className);
}

void PLReportDrawer::setReport(const QString& name, const PLReportSettings& settings)
{
    // Setting the same report again keeps the built content and its pages. A change in the project
    // is not noticed here and needs setNeedsRebuild().
    if (name == m_reportName && settings == m_settings)
        return;
    m_reportName = name;
    m_settings = settings;
    setNeedsRebuild();
}

const PLReportContent& PLReportDrawer::content()
{
    if (!m_content) {
        PLProject* project = m_document ? m_document->project() : nullptr;
        // Without a project the empty report is kept like a built one, so a project that appears
        // later shows only after setNeedsRebuild().
        m_content = project ? PLReportBuilder(*project, m_settings).build(m_reportName) : PLReportContent {};
        // A default QSizeF is invalid (-1 by -1) and differs from any real page size, so
        // pagesForSize() lays the new content out even when the size asked for has not changed.
        m_layoutSize = QSizeF();
    }
    return *m_content;
}

const std::vector<PLReportPageLayout>& PLReportDrawer::pagesForSize(const QSizeF& pageSize)
{
    // Must come before the comparison: a rebuild inside content() resets m_layoutSize, and testing
    // first would return pages of the old report.
    const PLReportContent& report = content();
    // Only the layout for the last size is kept, so alternating between two sizes lays the report
    // out each time.
    if (m_layoutSize != pageSize || m_pages.empty()) {
        m_pages = reportPageLayout(report, pageSize);
        m_layoutSize = pageSize;
    }
    return m_pages;
}

QString PLReportDrawer::fontFamily() const
{
    // Read at each paint and not stored, so a changed font shows at the next drawing without a
    // rebuild.
    PLProject* project = m_document ? m_document->project() : nullptr;
    return project ? project->fontFamily() : QString();
}

void PLReportDrawer::drawReportPageInRect(
    QPainter& painter, const QRectF& rect, const QSizeF& pageSize, size_t page, const PLDrawContext& context)
{
    // This also fills m_content, which is dereferenced below.
    const std::vector<PLReportPageLayout>& pages = pagesForSize(pageSize);
    if (page >= pages.size() || !(pageSize.width() > 0))
        return;
    // One factor serves both directions, so the page keeps its proportions and the rectangle's
    // height plays no part: a page 600 wide in a rectangle 300 wide is drawn at 0.5.
    const double scale = rect.width() / pageSize.width();
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(scale, scale);
    PLReportRenderer(fontFamily())
        .paintPage(painter, QRectF(QPointF(0, 0), pageSize), *m_content, pages[page], context);
    painter.restore();
}

void PLReportDrawer::drawReportInRect(QPainter& painter, const QRectF& rect)
{
    // A scale of 0 or less counts as 1. At scale 2, a rectangle of 800 by 600 is laid out as a
    // page of 400 by 300 and enlarged twice when painted. Only the first page is drawn.
    const double scale = m_scaleFactor > 0 ? m_scaleFactor : 1.0;
    drawReportPageInRect(painter, rect, rect.size() / scale, 0, m_context);
}

void PLReportDrawer::drawTableHeaderWithColumns(QPainter& painter, const QVariantList& columns, const QRectF& rect)
{
    PLReportRenderer(fontFamily()).paintTableHeader(painter, columnsFromVariants(columns, nullptr), rect, m_context);
}

void PLReportDrawer::drawTableRowWithColumns(QPainter& painter, const QVariantList& columns, const QRectF& rect)
{
    QStringList texts;
    const std::vector<PLReportColumn> parsed = columnsFromVariants(columns, &texts);
    PLReportRenderer(fontFamily()).paintTableRow(painter, parsed, texts, rect, false, m_context);
}

void PLReportDrawer::drawChart(QPainter& painter, const QVariant& data, PLReportChartKind kind, const QRectF& rect)
{
    // Data that is not a chart draws nothing.
    if (!data.canConvert<PLReportChart>())
        return;
    // Works on a copy, so replacing the kind leaves the caller's chart as it was; the entry point
    // called decides the kind, not the data.
    PLReportChart chart = data.value<PLReportChart>();
    chart.kind = kind;
    PLReportRenderer(fontFamily()).paintChart(painter, chart, rect, m_context);
}

void PLReportDrawer::drawPieChartWithData(QPainter& painter, const QVariant& data, const QRectF& rect)
{
    drawChart(painter, data, PLReportChartKind::Pie, rect);
}

void PLReportDrawer::drawBarChartWithData(QPainter& painter, const QVariant& data, const QRectF& rect)
{
    drawChart(painter, data, PLReportChartKind::Bar, rect);
}

void PLReportDrawer::drawLineChartWithData(QPainter& painter, const QVariant& data, const QRectF& rect)
{
    drawChart(painter, data, PLReportChartKind::Line, rect);
}
