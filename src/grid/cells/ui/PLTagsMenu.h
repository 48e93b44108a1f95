#pragma once

#include <QList>
#include <QMenu>

#include <functional>

/// The menu of the tag cells: the seven tag colours in order, each a checkable item with a 16 × 16 dot of its
/// colour. It pops up below a cell (never blocking) and reports the item the user switched.
class PLTagsMenu : public QMenu
{
public:
    explicit PLTagsMenu(QWidget* parent = nullptr);

    /// Switches the items on as given (missing entries off).
    void setCheckedItems(const QList<bool>& checked);
    QList<bool> checkedItems() const;
    /// The icon of an item: a filled circle of radius 6 around (8, 8) in the colour.
    static QImage dotImage(const QColor& color);
    /// Runs with the index of the item the user chose.
    std::function<void(int index)> onItemClicked;
};
