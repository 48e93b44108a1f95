#pragma once

#include "document/PLTwoLineCaptionLayout.h"

#include <QVariant>
#include <QWidget>

/// The caption under a card of the template chooser: at most two centred lines with the stepped selection
/// shape behind them (the layout is computed when the caption is set and only drawn afterwards).
class PLCollectionViewItemViewLabel : public QWidget
{
public:
    explicit PLCollectionViewItemViewLabel(QWidget* parent = nullptr);

    /// Stores the value and lays it out for the current width; anything but a string shows nothing.
    void setObjectValue(const QVariant& value);
    QVariant objectValue() const { return m_value; }
    QString stringValue() const { return m_value.toString(); }
    bool isSelected() const { return m_selected; }
    void setIsSelected(bool selected);
    const PLTwoLineCaptionLayout& captionLayout() const { return m_layout; }
    /// The line height of the label's font.
    double lineHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    QVariant m_value;
    PLTwoLineCaptionLayout m_layout;
    bool m_selected = false;
};
