/*
 * Draws and measures list rows that hold either a separator or text with an image or a live
 * progress widget. Painting settles the separator case first, then lets the style draw background
 * and selection, and then places picture and text itself inside the padded cell. The rectangles
 * come from PLImageAndTextCellGeometry, and imageForIndex is the common source of the picture for
 * painting, size hint and editor placement.
 */
#include "controls/ui/PLImageAndTextCell.h"

#include "controls/PLImageAndTextCellGeometry.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

PLImageAndTextCell::PLImageAndTextCell(QObject* parent)
    : QStyledItemDelegate(parent)
{ }

void PLImageAndTextCell::setProgressIndicator(QWidget* indicator, const QModelIndex& index)
{
    m_progressIndicator = indicator;
    // The persistent index follows its row when the model inserts or removes others. Once the row
    // is gone it is invalid, and paint then treats no row as having the indicator.
    m_progressIndex = index;
}

QImage PLImageAndTextCell::imageForIndex(const QModelIndex& index) const
{
    const QVariant decoration = index.data(Qt::DecorationRole);
    // A QImage decoration wins even when it is null; m_image serves rows whose decoration is none
    // of the three types tested here.
    if (decoration.canConvert<QImage>() && decoration.typeId() == QMetaType::QImage)
        return decoration.value<QImage>();
    if (decoration.typeId() == QMetaType::QPixmap)
        return decoration.value<QPixmap>().toImage();
    if (decoration.typeId() == QMetaType::QIcon) {
        const QIcon icon = decoration.value<QIcon>();
        const QList<QSize> sizes = icon.availableSizes();
        // An icon may list no sizes, as scalable ones can, so 16 by 16 stands in.
        return icon.pixmap(sizes.isEmpty() ? QSize(16, 16) : sizes.front()).toImage();
    }
    return m_image;
}

bool PLImageAndTextCell::isSeparator(const QModelIndex& index) const
{
    return m_isSeparatorItem || index.data(SeparatorRole).toBool();
}

QColor PLImageAndTextCell::textColor(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index);
    const bool selected = option.state & QStyle::State_Selected;
    return option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
}

void PLImageAndTextCell::paintSeparator(
    QPainter* painter, const QRectF& frame, const QStyleOptionViewItem& option) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (m_drawGradient) {
        // Built for the first gradient separator and kept for later ones; it is mutable because
        // painting is const.
        if (!m_separatorGradient)
            m_separatorGradient.emplace();
        m_separatorGradient->drawInRect(
            *painter, PLImageAndTextCellGeometry::separatorGradientRect(frame), QPointF(0, 0));
    } else {
        // Rounding down and adding 0.5 centres the one-pixel pen on a pixel row: a y of 11.7
        // becomes 11.5, the middle of row 11.
        const double y = std::floor(PLImageAndTextCellGeometry::separatorLineY(frame)) + 0.5;
        painter->setPen(QPen(option.palette.color(QPalette::Mid), 1));
        painter->drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
    }
    painter->restore();
}

void PLImageAndTextCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRectF frame(option.rect);
    if (isSeparator(index)) {
        paintSeparator(painter, frame, option);
        return;
    }
    // Background and selection as the style draws them, without text or decoration.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // initStyleOption fills in text and icon from the model, so they are cleared after it.
    // Otherwise the style would draw them as well as the code below.
    background.text.clear();
    background.icon = QIcon();
    background.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : nullptr;
    if (style != nullptr)
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const QRectF padded = PLImageAndTextCellGeometry::paddedFrame(frame, m_paddingLeft);
    const bool hasIndicator = m_progressIndicator && m_progressIndex.isValid() && m_progressIndex == index;
    // The indicator takes the picture's place: the image stays null, and textAreaAfterSlice gets
    // an empty size together with the flag.
    const QImage image = hasIndicator ? QImage() : imageForIndex(index);
    if (hasIndicator) {
        auto* view = qobject_cast<const QAbstractItemView*>(widget);
        QWidget* host = view != nullptr ? view->viewport() : nullptr;
        // The frame below is in viewport coordinates, so the indicator must be the viewport's
        // child before it is placed. Changing the parent hides a widget, which is why show()
        // follows.
        if (host != nullptr && m_progressIndicator->parentWidget() != host)
            m_progressIndicator->setParent(host);
        m_progressIndicator->setGeometry(PLImageAndTextCellGeometry::progressIndicatorFrame(padded).toRect());
        m_progressIndicator->show();
    } else if (!image.isNull()) {
        painter->drawImage(
            PLImageAndTextCellGeometry::imageFrameForCellFrame(padded, QSizeF(image.size())).topLeft(), image);
    }
    const QRectF textArea = PLImageAndTextCellGeometry::textAreaAfterSlice(padded, QSizeF(image.size()), hasIndicator);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    painter->save();
    painter->setFont(option.font);
    painter->setPen(textColor(option, index));
    const QRectF band = PLImageAndTextCellGeometry::textBand(textArea);
    const QString shown = option.fontMetrics.elidedText(text, Qt::ElideRight, int(band.width()));
    painter->drawText(band, Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter->restore();
}

QSize PLImageAndTextCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QImage image = imageForIndex(index);
    // Adds the padding, rounded up, and the image with a gap of 3. A padding of 7.5 and an image
    // 16 wide add 8 + 19 = 27.
    size.rwidth() += int(std::ceil(m_paddingLeft)) + (image.isNull() ? 0 : image.width() + 3);
    return size;
}

void PLImageAndTextCell::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QImage image = imageForIndex(index);
    editor->setGeometry(PLImageAndTextCellGeometry::editingFrame(QRectF(option.rect), QSizeF(image.size())).toRect());
}
