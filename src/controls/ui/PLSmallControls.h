#pragma once

#include <QIcon>
#include <QLabel>
#include <QList>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>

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
        QString label; ///< drawn centred when the segment has no image
        int tag = 0;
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
    void setLabel(const QString& label, int index);
    void setTag(int tag, int index);
    /// The tag of a segment; 0 outside the segments.
    int tag(int index) const { return index >= 0 && index < segmentCount() ? m_segments[index].tag : 0; }
    bool isSelected(int index) const { return index >= 0 && index < segmentCount() && m_segments[index].selected; }
    /// Selects or deselects a segment as the program says (no action; in the select-one mode the others go).
    void setSelected(bool selected, int index);
    /// Sent after a click changed the selection, with the index of the clicked segment.
    void setAction(std::function<void(int)> action) { m_action = std::move(action); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QList<Segment> m_segments;
    Tracking m_tracking = Tracking::SelectOne;
    bool m_bordered = true;
    std::function<void(int)> m_action;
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
