#pragma once

#include "grid/cells/PLTextGridCell.h"

#include <QColor>
#include <QList>

#include <functional>
#include <memory>

class PLColor;

/// The cell of the tag columns: the entry's colour tags as a row of small dots overlapping by half, and, in
/// the focused cell, a button that opens the menu of the seven tag colours, each switched on or off there.
/// Backspace and Delete clear the tags; Space or Return open the menu. It is never edited as text: the new
/// tag list goes to the grid through the value handler. The menu itself is the grid's (through the menu
/// handler), so that the cell stays a drawing object.
class PLTagsGridCell : public PLTextGridCell
{
public:
    using TagList = QList<std::shared_ptr<PLColor>>;
    /// Receives the new tag list of the focused cell and the rectangle to redraw.
    using ValueHandler = std::function<void(const QVariant& value, const QRectF& frame)>;
    /// Pops the tag menu up below the cell's left edge for the cell's tags (`checkedItemsForValue` gives the
    /// items switched on, `toggledTags` the list after a choice).
    using MenuHandler = std::function<void(const QRectF& cellRect, const QVariant& tags)>;

    /// The number of tag colours, in menu order: red, orange, yellow, green, blue, purple and grey.
    static constexpr int TagCount = 7;

    PLTagsGridCell();

    QString className() const override { return QStringLiteral("PLTagsGridCell"); }
    bool isEditable() const override { return false; }
    bool isSearchable() const override { return false; }

    // The tag colours.
    /// The colour of a menu item (the platform palette's, fixed here).
    static QColor tagColor(int index);
    /// The string-table key of a menu item's title ("PLTagRed" …).
    static QString tagTitleKey(int index);
    /// The menu item a tag stands for: the first colour whose components agree with the tag's within 1/255
    /// each; -1 for none (a colour of some other program).
    static int menuIndexOfTag(const QColor& tag);
    /// The tags of a value: the colours of a tag list (an empty list for anything else).
    static QList<QColor> tagColorsOfValue(const QVariant& value);
    /// The items switched on for the tags.
    static QList<bool> checkedItemsForValue(const QVariant& value);
    /// The list after switching one item: the items on in menu order, then the stored tags that match no item,
    /// kept in their order.
    static TagList toggledTags(const QVariant& value, int index);

    // Geometry.
    /// Side of the button: 13, below scale 1 13 × scale.
    static double tagButtonSideForScale(double scale);
    /// The bottom-right corner of the cell: {x + w − b, y + h − b, b, b}.
    QRectF buttonRectForCellRect(const QRectF& cellRect) const override;
    QRectF textRectForCellRect(const QRectF& cellRect) const override;
    QRectF cellRectForTextRect(const QRectF& textRect) const override;
    /// The dots' diameter min(ceil(9 × scale), height − 6).
    static double dotDiameter(double scale, double cellHeight);
    /// The dots' distance below the cell's top: 3 on screen; on paper and in the print preview 5 × scale
    /// rounded half away from zero, one more below scale 1.
    static double dotOffset(double scale, bool printing);
    /// The first dot's centre by the alignment: centred x + w / 2, right x + w − 3 − r, else x + r + 3.
    static QPointF firstDotCentre(const QRectF& cellRect, Qt::Alignment alignment, double scale, bool printing);
    /// The circles of `count` dots, each moved right by the radius from the one before.
    static QList<QRectF> dotRects(
        const QRectF& cellRect, Qt::Alignment alignment, double scale, bool printing, qsizetype count);

    void drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext& context) override;
    /// A press on the button waits for its release there; a click in the text area is the grid's.
    bool trackMouse(const QPointF& point, const QRectF& cellRect) override;
    bool tracksButtonRelease() const override { return m_pressInButton; }
    bool buttonReleaseAt(const QPointF& point) override;
    /// Space, Return, line feed or Enter open the menu; Backspace, Delete or forward delete clear the tags.
    bool keyDown(const QString& characters, const QRectF& cellRect) override;

    /// Pops the menu up for the recorded cell.
    void showMenu();
    /// The user switched a menu item: the new list goes to the grid.
    void onMenuItemClicked(int index);
    /// Stores an empty list.
    void clear();

    void setValueHandler(ValueHandler handler) { m_valueHandler = std::move(handler); }
    void setMenuHandler(MenuHandler handler) { m_menuHandler = std::move(handler); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return std::make_unique<PLTagsGridCell>(); }

private:
    void store(const QVariant& value);

    ValueHandler m_valueHandler;
    MenuHandler m_menuHandler;
    bool m_pressInButton = false;
    QRectF m_pressButtonRect;
};
