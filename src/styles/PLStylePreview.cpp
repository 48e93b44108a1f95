#include "model/PLProject.h"
#include "platform/PLFontManager.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLBarStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

PLStyle::PreviewPainter& previewPainter()
{
    static PLStyle::PreviewPainter painter;
    return painter;
}

constexpr double previewHeight = 21;
constexpr double sampleColumnWidth = 40;

QSizeF previewSize(const PLContentViewDisplayConfig& config)
{
    if (config.hasBoxes())
        return { 80, previewHeight };
    if (config.hasTables())
        return { config.hasBars() ? 150.0 : 50.0, previewHeight };
    return {};
}

} // namespace

void PLStyle::setPreviewPainter(PreviewPainter painter)
{
    previewPainter() = std::move(painter);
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
    const size_t key = qHashMulti(contentFingerprint(), quintptr(config), size.width(), config->hasBars(),
        background ? background->color().rgba() : 0u,
        m_cellStyle && hasFont(m_cellStyle->font()) ? m_cellStyle->font()->font().key() : QString());
    if (!m_preview.image.isNull() && m_preview.key == key)
        return m_preview.image;

    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background ? background->color() : QColor(Qt::white));
    if (config->hasTables() && !config->hasBoxes() && m_cellStyle) {
        QPainter painter(&image);
        if (const PLColorPtr& cellColor = m_cellStyle->cellColor())
            painter.fillRect(QRectF(0, 0, sampleColumnWidth, size.height()), cellColor->color());
        QFont font = m_cellStyle->textAttributes().font();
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
            painter.fillRect(QRectF(sampleColumnWidth, 0, size.width() - sampleColumnWidth, size.height()),
                m_barStyle->backgroundColor()->color());
        }
    }
    // The demonstration task's box or bar belongs to the views' drawing.
    if ((config->hasBoxes() || config->hasBars()) && previewPainter())
        previewPainter()(*this, *config, image);
    m_preview = { image, key };
    return image;
}
