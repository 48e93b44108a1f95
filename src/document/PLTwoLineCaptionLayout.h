#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>

/// The caption under a card of the template chooser: at most two centred lines, broken after the last
/// non-alphanumeric character that still fits on the first line, an overlong second line shortened in its
/// middle with an ellipsis, and a rounded selection shape that follows the two lines (stepping in when one
/// line is much shorter than the other). Computed once per caption; pure geometry over a text measurer.
class PLTwoLineCaptionLayout
{
public:
    /// The width of a text in the caption's font.
    using Measure = std::function<double(const QString& text)>;

    /// Corner radius of the selection shape.
    static constexpr double radius = 3;
    /// Widths closer than this give one rounded rectangle as selection.
    static constexpr double stepThreshold = 12;

    PLTwoLineCaptionLayout() = default;
    PLTwoLineCaptionLayout(const QRectF& bounds, double lineHeight, Measure measure);

    /// Lays the value out; anything but a string leaves both lines empty.
    void setObjectValue(const QVariant& value);

    /// The length of the longest prefix of the caption strictly narrower than the width (0 when not even one
    /// character fits).
    static int maximumLengthOfFirstLine(const QString& caption, double width, const Measure& measure);

    QString firstLine;
    /// Null when the caption takes one line.
    QString secondLine;
    QRectF firstLineRect;
    /// The zero rectangle when there is one line.
    QRectF secondLineRect;
    QPainterPath selectionPath;

private:
    void makeSelectionPath(const QRectF& first, const QRectF& second);

    QRectF m_bounds;
    double m_lineHeight = 0;
    Measure m_measure;
};
