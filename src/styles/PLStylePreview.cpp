/*
 * Draws the small sample image of a style for the project's current view and keeps the last result
 * in the style. A hash over the style's visible values, the view and the painter's generation
 * decides whether the kept image can be returned. Otherwise the background is laid down first,
 * then the text sample and bar background for table views, and last the box or bar. That last
 * layer comes from the installed painter, or from a demonstration task when none is installed.
 */
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLFontManager.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLBarStyle.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStylePreviewDrawing.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// The local static is built on first use, so it can be reached during the static initialisation of
// other files. It is empty until setPreviewPainter fills it.
PLStyle::PreviewPainter& previewPainter()
{
    static PLStyle::PreviewPainter painter;
    return painter;
}

// Changes with every new painter, so that no preview of the painter before is shown again.
uint64_t& previewPainterGeneration()
{
    static uint64_t generation = 0;
    return generation;
}

constexpr double previewHeight = 21;
constexpr double sampleColumnWidth = 40;

// Boxes are tested first and win over tables. Tables with bars give 150 by 21, tables alone 50 by
// 21. With neither, the default QSizeF counts as empty, which makes previewImage return a null
// image.
QSizeF previewSize(const PLContentViewDisplayConfig& config)
{
    if (config.hasBoxes())
        return { 80, previewHeight };
    if (config.hasTables())
        return { config.hasBars() ? 150.0 : 50.0, previewHeight };
    return {};
}

void hashColor(size_t& seed, const PLColorPtr& color)
{
    // The flag keeps a missing colour apart from transparent black, whose rgba value is 0 as well.
    seed = qHashMulti(seed, color ? color->color().rgba() : 0u, bool(color));
}

void hashAttributes(size_t& seed, const PLTextAttributes& attributes)
{
    seed = qHashMulti(
        seed, attributes.hasFont() ? attributes.font().key() : QString(), attributes.foregroundColor().rgba());
}

// Every value of the style that the preview shows: a change of any of them draws the preview anew.
size_t previewFingerprint(const PLStyle& style)
{
    // Each call feeds the previous seed into the next, so the order of values matters. A style
    // value that gets drawn but isn't hashed here would leave an outdated image in use.
    size_t seed = qHashMulti(
        previewPainterGeneration(), bool(style.cellStyle()), bool(style.barStyle()), bool(style.boxStyle()));
    if (const auto& cell = style.cellStyle()) {
        hashColor(seed, cell->cellColor());
        hashAttributes(seed, cell->textAttributes());
    }
    if (const auto& bar = style.barStyle()) {
        // Runs over the numeric range with both ends included, so a bar type numbered outside it
        // wouldn't affect the hash.
        for (int32_t type = PLBarTypeNormal; type <= PLBarTypeBaseline; ++type) {
            seed = qHashMulti(seed, bar->barShapeStyleForBarType(type), bar->drawBarFillForBarType(type),
                bar->drawBarStokeForBarType(type));
            hashColor(seed, bar->barFillColorForBarType(type));
            hashColor(seed, bar->barStrokeColorForBarType(type));
        }
        seed = qHashMulti(seed, bar->startLineEndingShapeStyle(), bar->drawStartLineEndingFill(),
            bar->drawStartLineEndingStroke(), bar->endLineEndingShapeStyle(), bar->drawEndLineEndingFill(),
            bar->drawEndLineEndingStroke());
        for (const PLColorPtr& color : { bar->startLineEndingFillColor(), bar->startLineEndingStrokeColor(),
                 bar->endLineEndingFillColor(), bar->endLineEndingStrokeColor(), bar->backgroundColor() })
            hashColor(seed, color);
    }
    if (const auto& box = style.boxStyle()) {
        seed = qHashMulti(seed, box->boxShapeType(), box->drawFill(), box->drawStroke(), box->datesHaveTime());
        hashColor(seed, box->fillColor());
        hashColor(seed, box->strokeColor());
        hashAttributes(seed, box->titleTextAttributes());
        hashAttributes(seed, box->textAttributes());
    }
    return seed;
}

// The demonstration task's box, or its bar right of the sample column.
void drawDemoTask(const PLStyle& style, const PLContentViewDisplayConfig& config, QImage& image)
{
    const QSizeF size = image.size();
    const std::shared_ptr<PLTask> demo = PLTask::taskWithDemoData();
    QPainter painter(&image);
    if (config.hasBoxes()) {
        // In the 80 by 21 image the box starts at x 10, y 2 and measures 60 by 17.
        if (style.boxStyle())
            drawPreviewBox(
                painter, *demo, QRectF((size.width() - 60) * 0.5, 2, 60, size.height() - 4), *style.boxStyle());
        // Returns even without a box style, so a box view never shows a bar instead.
        return;
    }
    const std::shared_ptr<PLBarStyle>& bar = style.barStyle();
    if (!bar)
        return;
    // At 150 by 21 the chart is 110 wide and the bar 90. It starts at x 50, y 4, leaving 10 on
    // either side, and the progress part covers its first 30.
    const double chartWidth = size.width() - sampleColumnWidth;
    const double barWidth = chartWidth - 20;
    const QRectF barRect((chartWidth - barWidth) * 0.5 + sampleColumnWidth, (size.height() - 13) * 0.5, barWidth, 13);
    const QRectF progressRect(barRect.x(), barRect.y(), barRect.width() / 3, barRect.height());
    drawPreviewBar(painter, *demo, barRect, progressRect, *bar, bar->backgroundColor(), PLColor::whiteColor());
}

} // namespace

void PLStyle::setPreviewPainter(PreviewPainter painter)
{
    previewPainter() = std::move(painter);
    // The generation is part of every fingerprint, so raising it makes the images kept by all
    // styles miss on their next request.
    ++previewPainterGeneration();
}

QImage PLStyle::previewImage() const
{
    const PLContentViewDisplayConfig* config = m_project ? m_project->currentConfig() : nullptr;
    if (!config)
        return {};
    const QSizeF size = previewSize(*config);
    if (size.isEmpty())
        return {};
    const PLColorPtr background = config->effectiveBackgroundColor();
    // The view enters by address together with the properties that shape the image. The height is
    // constant and needs no place in the key.
    const size_t key = qHashMulti(previewFingerprint(*this), quintptr(config), size.width(), config->hasBars(),
        background ? background->color().rgba() : 0u);
    // The null test stops an image that was never drawn from being returned on a chance match of
    // keys.
    if (!m_preview.image.isNull() && m_preview.key == key)
        return m_preview.image;

    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it must be filled before anything is painted over
    // it.
    image.fill(background ? background->color() : QColor(Qt::white));
    // This block also limits the painter's lifetime: a QImage accepts one active painter at a
    // time, and the next step may open its own.
    if (config->hasTables() && !config->hasBoxes() && m_cellStyle) {
        QPainter painter(&image);
        if (const PLColorPtr& cellColor = m_cellStyle->cellColor())
            painter.fillRect(QRectF(0, 0, sampleColumnWidth, size.height()), cellColor->color());
        QFont font = m_cellStyle->textAttributes().font();
        // The sample is drawn at one and a half times the style's font size, so 10 becomes 15. The
        // metrics below are taken after this change.
        setFontSize(font, fontSize(font) * 1.5);
        const double textHeight = QFontMetricsF(font).height();
        painter.setFont(font);
        painter.setPen(m_cellStyle->textAttributes().foregroundColor());
        QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
        option.setWrapMode(QTextOption::NoWrap);
        const QRectF textRect(5, (size.height() - textHeight) * 0.5, sampleColumnWidth, textHeight);
        const QString sample = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Text"));
        painter.drawText(textRect, QFontMetricsF(font).elidedText(sample, Qt::ElideRight, textRect.width()), option);
        if (config->hasBars() && m_barStyle && m_barStyle->backgroundColor()) {
            // Covers everything right of the sample column, 110 of the 150 units, before the bar
            // is drawn on top.
            painter.fillRect(QRectF(sampleColumnWidth, 0, size.width() - sampleColumnWidth, size.height()),
                m_barStyle->backgroundColor()->color());
        }
    }
    if (config->hasBoxes() || config->hasBars()) {
        // An installed painter replaces only this last layer and receives the image with
        // background and sample already in it.
        if (previewPainter())
            previewPainter()(*this, *config, image);
        else
            drawDemoTask(*this, *config, image);
    }
    // One image is kept per style, so a change of view or value replaces it. QImage shares its
    // pixels implicitly, which makes keeping and returning it cheap.
    m_preview = { image, key };
    return image;
}
