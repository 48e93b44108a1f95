#pragma once

#include "controls/PLSeparatorGradient.h"

#include <QImage>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

#include <optional>

/// The list cell with an image, a progress indicator or a separator beside (or instead of) its text. The
/// image is the index's decoration (an image, pixmap or icon) or else the cell's own `plImage`; a row is
/// a separator when the index says so (`SeparatorRole`) or the cell is one. Text is drawn in a 14-point
/// band through the middle, after `paddingLeft`.
class PLImageAndTextCell : public QStyledItemDelegate
{
public:
    static constexpr int SeparatorRole = Qt::UserRole + 41;

    explicit PLImageAndTextCell(QObject* parent = nullptr);

    const QImage& plImage() const { return m_image; }
    void setPlImage(const QImage& image) { m_image = image; }
    QWidget* progressIndicator() const { return m_progressIndicator; }
    /// The indicator shown in the row of `index` (not owned; placed over the view when painted).
    void setProgressIndicator(QWidget* indicator, const QModelIndex& index);
    double paddingLeft() const { return m_paddingLeft; }
    void setPaddingLeft(double padding) { m_paddingLeft = padding; }
    bool isSeparatorItem() const { return m_isSeparatorItem; }
    void setIsSeparatorItem(bool flag) { m_isSeparatorItem = flag; }
    bool drawGradient() const { return m_drawGradient; }
    void setDrawGradient(bool flag) { m_drawGradient = flag; }

    /// The image of a row: its decoration, else `plImage`.
    QImage imageForIndex(const QModelIndex& index) const;
    bool isSeparator(const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    /// The text colour of a row; subclasses dim disabled rows.
    virtual QColor textColor(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintSeparator(QPainter* painter, const QRectF& frame, const QStyleOptionViewItem& option) const;

private:
    QImage m_image;
    QPointer<QWidget> m_progressIndicator;
    QPersistentModelIndex m_progressIndex;
    double m_paddingLeft = 0;
    bool m_isSeparatorItem = false;
    bool m_drawGradient = false;
    mutable std::optional<PLSeparatorGradient> m_separatorGradient;
};
