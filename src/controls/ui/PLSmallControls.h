#pragma once

#include <QIcon>
#include <QLabel>
#include <QList>
#include <QStyledItemDelegate>
#include <QWidget>

/// A row of segments (image, tooltip, width), drawn as adjoining buttons; one or more selected.
class PLSegmentedControl : public QWidget
{
public:
    enum class Tracking { SelectOne, SelectAny, Momentary };
    struct Segment
    {
        QIcon image;
        QString toolTip;
        int width = 0; ///< 0: sized to the control
        bool selected = false;
    };

    explicit PLSegmentedControl(QWidget* parent = nullptr);
    /// A new control with the other's segments (images, tooltips, widths), style and tracking.
    static PLSegmentedControl* copyOf(const PLSegmentedControl& other, QWidget* parent = nullptr);

    int segmentCount() const { return int(m_segments.size()); }
    void setSegmentCount(int count);
    const Segment& segment(int index) const { return m_segments.at(index); }
    void setImage(const QIcon& image, int index);
    void setToolTip(const QString& toolTip, int index);
    void setWidth(int width, int index);
    Tracking tracking() const { return m_tracking; }
    void setTracking(Tracking tracking) { m_tracking = tracking; }
    bool isBordered() const { return m_bordered; }
    void setBordered(bool bordered);
    /// The rectangle of a segment: fixed widths as given, the others share the rest.
    QRect segmentRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QList<Segment> m_segments;
    Tracking m_tracking = Tracking::SelectOne;
    bool m_bordered = true;
};

/// A label crossed out by a line in its text colour, from the bottom-left to the top-right corner.
class PLStrikeThroughLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The row delegate of simple lists: group rows (Qt::UserRole + 1 true) are filled with the control
/// background at alpha 0.9 before the row is drawn.
class PLSimpleRowDelegate : public QStyledItemDelegate
{
public:
    static constexpr int GroupRowRole = Qt::UserRole + 1;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
