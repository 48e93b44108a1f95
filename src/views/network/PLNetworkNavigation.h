#pragma once

#include <cstdint>
#include <vector>

class PLBox;
class PLNetworkLayout;

/// Where a keyboard move of the diagram's selection goes: the box to select, or a beep (and no change).
/// Neither set: nothing happens.
struct PLNetworkMove
{
    const PLBox* box = nullptr;
    bool beep = false;

    bool operator==(const PLNetworkMove& other) const = default;
};

/// The diagram's selection moves as pure functions of the layout and the selection's ends: the box of the
/// lowest and of the highest selected task ID (none without a selection). The widget applies the answers.
namespace PLNetworkNavigation {

/// The first shown box: row 0's first box right of the hidden summary column.
PLNetworkMove firstBox(const PLNetworkLayout& layout);
/// The box in the last cell of the last row.
PLNetworkMove lastBox(const PLNetworkLayout& layout);
/// Up from the lowest selected box, into the nearest filled column of the row above; beeps in row 0.
PLNetworkMove up(const PLNetworkLayout& layout, const PLBox* lowest);
/// Down from the highest selected box; beeps in the last row.
PLNetworkMove down(const PLNetworkLayout& layout, const PLBox* highest);
/// Left from the highest selected box: the prior box of its row, else of the nearest row above that has one
/// left of its column; beeps when there is none.
PLNetworkMove left(const PLNetworkLayout& layout, const PLBox* highest);
/// Right from the highest selected box: the next box of its row, else of the nearest row below that has one
/// right of its column; beeps when there is none.
PLNetworkMove right(const PLNetworkLayout& layout, const PLBox* highest);

/// The boxes a Shift-click adds: every box in the cells between the clicked box and the highest selected
/// one, or, without a selection, from row 0 and the first shown column to the clicked box.
std::vector<const PLBox*> rectangle(const PLNetworkLayout& layout, const PLBox& clicked, const PLBox* highest);

/// The box before or after the lowest selected one in the order the boxes were placed; none at the ends.
const PLBox* previousItem(const PLNetworkLayout& layout, const PLBox* lowest);
const PLBox* nextItem(const PLNetworkLayout& layout, const PLBox* lowest);

} // namespace PLNetworkNavigation
