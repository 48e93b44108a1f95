#include "printing/views/PLPrintKanbanView.h"

#include "document/PLDocument.h"
#include "document/PLStandardDefaults.h"
#include "foundation/PLImage.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLKanbanColumn.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLFontManager.h"
#include "platform/PLLocalizedString.h"
#include "printing/PLPrintInfo.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLFont.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"
#include "views/kanban/PLKanbanCardLayout.h"
#include "views/kanban/PLKanbanColumnCaption.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const std::vector<PLPrintKanbanEntry> kanbanPrintNoColumns;

QFont kanbanPrintFont(const PLCellStylePtr& style, double size, bool bold)
{
    QFont font = style && style->font() ? convertFontToSize(style->font()->font(), size) : systemFontOfSize(size);
    return bold ? convertFontToHaveTrait(font, PLBoldFontMask) : font;
}

QColor kanbanPrintColor(const PLColorPtr& color, const QColor& fallback)
{
    return color ? color->color() : fallback;
}

// The colour moved toward white by the fraction.
QColor kanbanPrintTowardWhite(const QColor& color, double fraction)
{
    return QColor::fromRgbF(float(color.redF() + (1 - color.redF()) * fraction),
        float(color.greenF() + (1 - color.greenF()) * fraction), float(color.blueF() + (1 - color.blueF()) * fraction),
        1.0f);
}

void kanbanPrintDrawIcon(QPainter& painter, const PLResource& resource, const QRectF& rect, const QColor& tint)
{
    const std::shared_ptr<PLImage> library = resource.libraryImage();
    if (!library || library->image().isNull() || rect.isEmpty())
        return;
    // Drawn at four times the size so that paper and zoomed previews stay sharp; left aligned, proportional.
    const QSize pixels(std::max(1, int(std::ceil(rect.width() * 4))), std::max(1, int(std::ceil(rect.height() * 4))));
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter iconPainter(&layer);
        iconPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QImage& icon = library->image();
        const QSizeF fitted = QSizeF(icon.size()).scaled(QSizeF(pixels), Qt::KeepAspectRatio);
        iconPainter.drawImage(QRectF(QPointF(0, 0), fitted), icon);
        iconPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        iconPainter.fillRect(layer.rect(), tint);
    }
    painter.drawImage(rect, layer);
}

} // namespace

std::shared_ptr<const PLPrintKanbanView::Board> PLPrintKanbanView::boardFromColumns(
    const QList<std::shared_ptr<PLKanbanColumn>>& columns)
{
    auto board = std::make_shared<Board>();
    board->reserve(size_t(columns.size()));
    for (const auto& column : columns) {
        if (column)
            board->push_back({ column, column->tasks() });
    }
    return board;
}

PLPrintKanbanView::PLPrintKanbanView(PLDocument* document, std::shared_ptr<PLKanbanViewDisplayConfig> config,
    std::shared_ptr<const Board> board, const PLResourceTintColors* tints)
    : PLPrintView(document)
    , m_config(std::move(config))
    , m_board(board ? std::move(board) : std::make_shared<const Board>())
    , m_tints(tints)
{
    setMetricsForScale(1.0);
}

std::optional<QColor> PLPrintKanbanView::colorForStatus(int32_t status)
{
    return kanbanColorForStatus(status);
}

QString PLPrintKanbanView::percentCompleteCaption(int64_t percentComplete)
{
    return percentComplete <= 0 ? QString() : kanbanColumnCaption(percentComplete);
}

double PLPrintKanbanView::printedColumnWidth(double storedWidth, double scale)
{
    // A column narrower than its inset would otherwise be measured in a negative frame.
    return std::max(1.0, std::floor((storedWidth - columnInset) * scale));
}

std::unique_ptr<PLPrintView> PLPrintKanbanView::printViewForPrinting() const
{
    auto view = std::make_unique<PLPrintKanbanView>(document(), m_config, m_board, m_tints);
    view->setPrintOperationActive(true);
    return view;
}

void PLPrintKanbanView::setMetricsForScale(double scale)
{
    const double s = scale > 0 ? scale : 1.0;
    m_metricsScale = s;
    m_cellSpacing = QSizeF(std::floor(10 * s), std::floor(10 * s));
    m_margin = 5 * s;
    m_rowSpace = 2 * s;
    m_tagColorWidth = 5 * s;
    const PLCellStylePtr card = m_config ? m_config->boxStyle() : nullptr;
    const PLCellStylePtr header = m_config ? m_config->headerStyle() : nullptr;
    m_resourceFont = kanbanPrintFont(card, 8 * s, false);
    m_taskNameFont = convertFontToHaveTrait(m_resourceFont, PLBoldFontMask);
    m_taskNotesFont = kanbanPrintFont(card, 7 * s, false);
    m_titlePropsFont = kanbanPrintFont(header, 8 * s, false);
    m_titleFont = convertFontToHaveTrait(m_titlePropsFont, PLBoldFontMask);
}

double PLPrintKanbanView::textHeight(const QString& text, const QFont& font, double width, bool wrap) const
{
    const QFontMetricsF metrics(font);
    if (!wrap)
        return metrics.boundingRect(QRectF(0, 0, width, 30), int(Qt::AlignLeft | Qt::AlignTop), text).height();
    // Most card texts fit on one line: measuring the advance is far cheaper than laying the text out wrapped.
    if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= width)
        return metrics.height();
    const QRectF bounds
        = metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), std::numeric_limits<int>::max() / 2.0),
            int(Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop), text);
    return bounds.height();
}

QSizeF PLPrintKanbanView::boxSizeWithTask(const PLTask& task, double columnWidth)
{
    const CardKey key { &task, columnWidth, m_metricsScale };
    if (const auto it = m_cardHeights.find(key); it != m_cardHeights.end())
        return { columnWidth, it->second };
    // A card narrower than its margins still measures its text in a frame of one point.
    const double textWidth = std::max(1.0, columnWidth - (m_tagColorWidth + m_margin) - 2 * m_margin);
    const QString title = QStringLiteral("(%1) %2").arg(task.ID()).arg(task.name());
    double h = textHeight(title, m_taskNameFont, textWidth, true) + m_rowSpace + 2 * m_margin;
    if (m_config && m_config->showNotes()) {
        const QString notes = task.notes();
        if (!notes.isEmpty())
            h += textHeight(notes, m_taskNotesFont, textWidth, true) + m_rowSpace;
    }
    if (m_config && m_config->showResources() && !task.assignments().isEmpty()) {
        h += m_rowSpace + 1;
        h += double(task.assignments().size()) * (m_rowSpace + std::ceil(10.6 * m_metricsScale));
    }
    h -= m_rowSpace;
    m_cardHeights.emplace(key, h);
    return { columnWidth, h };
}

double PLPrintKanbanView::headerHeight() const
{
    const QString sample = QStringLiteral("Aj");
    double h = textHeight(sample, m_titleFont, 300, false) + m_rowSpace;
    if (m_config && m_config->showPercentCompleteMappings())
        h += textHeight(sample, m_titlePropsFont, 300, false) + m_rowSpace;
    return h + m_margin;
}

QSizeF PLPrintKanbanView::contentSizeForScale(double scale)
{
    setMetricsForScale(scale);
    const double header = headerHeight();
    double width = m_cellSpacing.width();
    double height = 0;
    for (const BoardColumn& column : *m_board) {
        const double cw = printedColumnWidth(column.column->width(), m_metricsScale);
        width += m_cellSpacing.width() + cw;
        double columnHeight = header;
        for (const auto& task : column.tasks)
            columnHeight += boxSizeWithTask(*task, cw).height() + m_cellSpacing.height();
        if (!column.tasks.isEmpty())
            columnHeight -= m_cellSpacing.height();
        height = std::max(height, columnHeight);
    }
    return { width, height };
}

QSizeF PLPrintKanbanView::minimumPageSize() const
{
    if (!config())
        return {};
    const PLPrintInfo& settings = *config();
    return { m_maxBoxSize.width() + settings.marginLeft() + settings.marginRight(),
        m_maxBoxSize.height() + settings.marginTop() + settings.marginBottom() };
}

void PLPrintKanbanView::prepareData()
{
    // Texts, fonts or the board may have changed since the last layout.
    m_cardHeights.clear();
}

void PLPrintKanbanView::paperSizeError(const QSizeF& neededSize)
{
    setHadError(true);
    setHadPaperSizeError(true);
    setNeededSize(neededSize);
    setErrorMsg(
        PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), QStringLiteral("PageSizeToSmallErrorMsg"))
        + localizedPaperSizeLabel(neededSize));
}

double PLPrintKanbanView::calculateScaleForFitToPage()
{
    if (!config())
        return 1.0;
    const PLPrintInfo& settings = *config();
    const PLPrintContentScaleType mode = settings.contentScaleType();
    const bool fitWidth = mode == PLPrintContentScaleType::FitBoth || mode == PLPrintContentScaleType::FitWidth;
    const bool fitHeight = mode == PLPrintContentScaleType::FitBoth || mode == PLPrintContentScaleType::FitHeight;
    double frame = 0;
    if (settings.drawsHeader())
        frame += settings.headerHeight();
    if (settings.drawsFooter())
        frame += settings.footerHeight();
    if (settings.legendPrintType() != PLLegendPrintType::None)
        frame += settings.legendHeight();
    const double aw = contentRect().width();
    const double ah = contentRect().height() - frame;
    QSizeF size = contentSizeForScale(1.0);
    const double fx = fitWidth && size.width() > aw ? aw / size.width() : 1.0;
    const double fy = fitHeight && size.height() > ah ? ah / size.height() : 1.0;
    const double m = std::min(fx, fy);
    if (m >= 0.5)
        return m;
    size = contentSizeForScale(0.5);
    paperSizeError(QSizeF(size.width() + settings.marginLeft() + settings.marginRight(),
        size.height() + settings.marginTop() + settings.marginBottom() + frame));
    return 1.0;
}

void PLPrintKanbanView::printViewWillBeginCalculatingPages()
{
    setMetricsForScale(scaleFactor());
    m_maxBoxSize = QSizeF();
    m_pageColumns.clear();
}

uint64_t PLPrintKanbanView::calculateHorizontalPages()
{
    m_horizontalPages = 1;
    m_horizontalPageData.clear();
    m_cards.clear();
    m_cardIndex.clear();
    const double aw = contentRect().width() - 2 * m_cellSpacing.width();
    const auto startPage = [this] {
        PLKanbanHorizontalPageData page;
        page.columnSpace = m_cellSpacing.width();
        m_horizontalPageData.push_back(std::move(page));
    };
    startPage();
    double x = 0;
    m_maxBoxSize.setWidth(0);
    for (uint64_t boardIndex = 0; boardIndex < m_board->size(); ++boardIndex) {
        const BoardColumn& column = (*m_board)[boardIndex];
        const double w = printedColumnWidth(column.column->width(), m_metricsScale);
        m_maxBoxSize.setWidth(std::max(m_maxBoxSize.width(), w));
        PLPrintKanbanEntry entry(column.column);
        entry.width = w;
        entry.boardColumnIndex = boardIndex;
        // A column that does not fit starts the next page; a page that holds no column yet keeps even a column
        // wider than the page (it is cut at the page edge) rather than leaving a page without columns.
        if (aw >= x + w || m_horizontalPageData.back().columns.empty()) {
            entry.offsetX = m_cellSpacing.width() + x;
        } else {
            startPage();
            ++m_horizontalPages;
            entry.offsetX = m_cellSpacing.width();
            x = 0;
        }
        PLKanbanHorizontalPageData& page = m_horizontalPageData.back();
        entry.pageColumnIndex = page.columns.size();
        page.columnsWidth += w;
        x += w + m_cellSpacing.width();
        for (const auto& task : column.tasks) {
            if (!task)
                continue;
            m_cardIndex.insert(task.get(), m_cards.size());
            m_cards.push_back({ task, m_horizontalPages - 1, entry.pageColumnIndex, QRectF() });
        }
        page.columns.push_back(std::move(entry));
    }
    if (config() && config()->fitTimeline() && m_horizontalPageData.back().columns.size() >= 2) {
        for (PLKanbanHorizontalPageData& page : m_horizontalPageData) {
            double offset = m_cellSpacing.width();
            if (page.columns.size() >= 2)
                page.columnSpace = std::floor((aw - page.columnsWidth) / double(page.columns.size() - 1));
            for (PLPrintKanbanEntry& entry : page.columns) {
                entry.offsetX = offset;
                offset += entry.width + page.columnSpace;
            }
        }
    }
    return m_horizontalPages;
}

uint64_t PLPrintKanbanView::printPageForColumn(uint64_t column, uint64_t row)
{
    const uint64_t n = m_horizontalPages;
    const uint64_t index = column + row * n;
    std::vector<PLPrintPage>& pages = mutablePages();
    while (pages.size() <= index) {
        for (uint64_t hp = 0; hp < n; ++hp) {
            PLPrintPage page;
            page.pageRect = contentRect();
            pages.push_back(page);
            std::vector<PLPrintKanbanEntry> entries;
            for (const PLPrintKanbanEntry& entry : m_horizontalPageData[hp].columns)
                entries.push_back(PLPrintKanbanEntry::copyWithoutCards(entry));
            m_pageColumns.push_back(std::move(entries));
        }
    }
    return index;
}

uint64_t PLPrintKanbanView::calculateVerticalPages()
{
    m_verticalPages = 0;
    m_maxBoxSize.setHeight(0);
    const double hh = headerHeight();
    const double ah = contentRect().height() - hh;
    uint64_t row = 0;
    double y = 0;
    const PLPrintKanbanEntry* previous = nullptr;
    for (uint64_t cardIndex = 0; cardIndex < m_cards.size(); ++cardIndex) {
        PrintedCard& card = m_cards[cardIndex];
        const uint64_t hp = card.horizontalPage;
        const PLPrintKanbanEntry& entry = m_horizontalPageData[hp].columns[card.pageColumnIndex];
        if (&entry != previous) {
            row = 0;
            y = 0;
            previous = &entry;
        }
        const QSizeF size = boxSizeWithTask(*card.task, entry.width);
        // A card that does not fit below the cards above it goes one page down (and is cut there when it is
        // taller than a page).
        if (y + size.height() > ah) {
            ++row;
            y = 0;
        }
        const uint64_t pageIndex = printPageForColumn(hp, row);
        m_pageColumns[pageIndex][card.pageColumnIndex].tasks.push_back(cardIndex);
        mutablePages()[pageIndex].entries.append(card.task);
        const QRectF pageRect = mutablePages()[pageIndex].pageRect;
        card.rect = QRectF(pageRect.x() + entry.offsetX, pageRect.y() + hh + y, size.width(), size.height());
        m_maxBoxSize.setHeight(std::max(m_maxBoxSize.height(), size.height()));
        m_verticalPages = std::max(m_verticalPages, row + 1);
        y += size.height() + m_cellSpacing.height();
    }
    if (m_cards.empty())
        m_verticalPages = 1;
    return m_verticalPages;
}

const PLPrintKanbanView::PrintedCard* PLPrintKanbanView::cardForTask(const PLTask* task) const
{
    const auto it = m_cardIndex.constFind(task);
    return it == m_cardIndex.constEnd() ? nullptr : &m_cards[*it];
}

const std::vector<PLPrintKanbanEntry>& PLPrintKanbanView::columnsOnPage(uint64_t pageIndex) const
{
    return pageIndex < m_pageColumns.size() ? m_pageColumns[pageIndex] : kanbanPrintNoColumns;
}

QColor PLPrintKanbanView::cardTextColor() const
{
    const PLCellStylePtr style = m_config ? m_config->boxStyle() : nullptr;
    return kanbanPrintColor(style ? style->fontColor() : nullptr, Qt::black);
}

QColor PLPrintKanbanView::headerTextColor() const
{
    const PLCellStylePtr style = m_config ? m_config->headerStyle() : nullptr;
    return kanbanPrintColor(style ? style->fontColor() : nullptr, Qt::black);
}

void PLPrintKanbanView::drawContentInRect(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t horizontal, uint64_t vertical)
{
    PLPrintView::drawContentInRect(painter, context, rect, horizontal, vertical);
    const PLPrintPage* page = currentPageData();
    // A page without cards shows nothing, not even the titles of its columns.
    if (!page || page->isEmpty())
        return;
    const uint64_t index = vertical * m_horizontalPages + horizontal;
    if (index >= m_pageColumns.size())
        return;
    for (PLPrintKanbanEntry& entry : m_pageColumns[index]) {
        entry.columnRect = QRectF(rect.x() + entry.offsetX, rect.y(), entry.width, rect.height());
        drawColumn(painter, entry);
    }
}

void PLPrintKanbanView::drawColumn(QPainter& painter, PLPrintKanbanEntry& entry)
{
    const QRectF frame = entry.columnRect.translated(-2, 0);
    painter.save();
    painter.setPen(headerTextColor());
    painter.setFont(m_titleFont);
    const QString title = entry.kanbanColumn ? entry.kanbanColumn->title() : QString();
    const QFontMetricsF titleMetrics(m_titleFont);
    const double th = titleMetrics.height();
    painter.drawText(QRectF(frame.x(), frame.y(), frame.width(), th), int(Qt::AlignLeft | Qt::AlignTop),
        titleMetrics.elidedText(title, Qt::ElideRight, frame.width()));
    if (m_config && m_config->showPercentCompleteMappings() && entry.kanbanColumn) {
        painter.setFont(m_titlePropsFont);
        const QFontMetricsF metrics(m_titlePropsFont);
        const QRectF line(frame.x(), frame.y() + th + m_rowSpace, frame.width(), metrics.height());
        painter.drawText(line, int(Qt::AlignLeft | Qt::AlignTop),
            metrics.elidedText(
                percentCompleteCaption(entry.kanbanColumn->percentComplete()), Qt::ElideRight, frame.width()));
    }
    painter.restore();
    for (const uint64_t cardIndex : entry.tasks)
        drawTask(painter, m_cards[cardIndex]);
}

void PLPrintKanbanView::drawTask(QPainter& painter, const PrintedCard& card) const
{
    if (!card.task)
        return;
    const PLTask& task = *card.task;
    const QRectF r = card.rect;
    const double s = m_metricsScale;
    const bool critical = m_config && m_config->indicateCriticalTasks() && task.critical();
    const QColor attention = kanbanPrintColor(m_config ? m_config->attentionColor() : nullptr, Qt::red);
    const QColor outline
        = critical ? attention : kanbanPrintColor(m_config ? m_config->borderColor() : nullptr, QColor(29, 155, 246));
    const PLCellStylePtr cardStyle = m_config ? m_config->boxStyle() : nullptr;
    const QColor fill = critical ? kanbanPrintTowardWhite(attention, 0.8)
                                 : kanbanPrintColor(cardStyle ? cardStyle->cellColor() : nullptr, Qt::white);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shape;
    shape.addRoundedRect(r, 3.3 * s, 3.3 * s);
    painter.fillPath(shape, fill);
    const std::optional<QColor> strip = colorForStatus(task.taskStatus());
    if (strip) {
        painter.save();
        painter.setClipPath(shape, Qt::IntersectClip);
        QColor stripColor = *strip;
        stripColor.setAlphaF(0.9f);
        painter.fillRect(QRectF(r.x(), r.y(), m_tagColorWidth, r.height()), stripColor);
        painter.restore();
    }
    painter.setPen(QPen(outline, 0.25));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();

    const double left = strip ? m_tagColorWidth + m_margin : m_margin;
    const double x = r.x() + left - 2;
    double y = r.y() + m_margin;
    const double width = r.width() - left - m_margin + 2;
    const QColor textColor = cardTextColor();
    const int wrap = int(Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop);
    painter.save();
    painter.setPen(textColor);
    painter.setFont(m_taskNameFont);
    const QString title = QStringLiteral("(%1) %2").arg(task.ID()).arg(task.name());
    const double titleHeight = textHeight(title, m_taskNameFont, width, true);
    painter.drawText(QRectF(x, y, std::max(1.0, width), titleHeight), wrap, title);
    y += titleHeight + m_rowSpace;
    double bottom = y;
    const QString notes = task.notes();
    if (m_config && m_config->showNotes() && !notes.isEmpty()) {
        painter.setFont(m_taskNotesFont);
        painter.setPen(kanbanPrintTowardWhite(textColor, 0.4));
        const double notesHeight = textHeight(notes, m_taskNotesFont, width, true);
        painter.drawText(QRectF(x, y, std::max(1.0, width), notesHeight), wrap, notes);
        y += notesHeight + m_rowSpace;
        bottom = y;
    }
    const auto& assignments = task.assignments();
    if (m_config && m_config->showResources() && !assignments.isEmpty()) {
        const double a = std::ceil(10.6 * s);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(kanbanPrintColor(m_config->gridColor(), Qt::lightGray), 0.1));
        painter.drawLine(QPointF(x + 2, bottom + 1), QPointF(x + width, bottom + 1));
        painter.restore();
        painter.setFont(m_resourceFont);
        painter.setPen(textColor);
        const QFontMetricsF metrics(m_resourceFont);
        double lineY = bottom + m_rowSpace + 1;
        for (const auto& assignment : assignments) {
            const PLResource* resource = assignment ? assignment->resource() : nullptr;
            if (resource) {
                QColor tint = textColor;
                if (m_tints) {
                    if (const auto color = m_tints->tintColorForResourceType(int64_t(resource->type())))
                        tint = color->toColor().isValid() ? color->toColor() : textColor;
                }
                kanbanPrintDrawIcon(painter, *resource, QRectF(x + 2, lineY, a, a), tint);
                const QRectF nameRect(x + 2 + a - 1, lineY + (s < 1 ? 0.5 : 0), std::max(0.0, width - 2 - a), a);
                painter.drawText(nameRect, int(Qt::AlignLeft | Qt::AlignVCenter),
                    metrics.elidedText(resource->name(), Qt::ElideRight, nameRect.width()));
            }
            lineY += a + m_rowSpace;
        }
    }
    painter.restore();
}
