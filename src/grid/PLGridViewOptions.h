#pragma once

/// What a sheet's owner decides of its grid: which mouse and key operations it allows, which grid lines and
/// marks it draws. A plain value with the grid's defaults (everything allowed and drawn); the grid keeps one
/// and offers a getter and a setter for each field.
struct PLGridViewOptions
{
    bool allowsSelection = true;
    bool allowsMultipleSelection = true;
    bool allowsRowSizing = true;
    bool allowsRowMoving = true;
    bool allowsColSizing = true;
    bool allowsColReordering = true;
    bool allowsColSelection = true;
    bool allowsEditing = true;
    bool drawsVerticalLine = true;
    bool drawsHorizontalLine = true;
    /// Outline cells indent their text by the entry's level.
    bool showIndents = true;
    /// Rows that call for attention paint their text in the attention colour.
    bool shouldUseAttentionColor = true;
    /// The selection, the focused row and their outlines are left out while painting (drag images, a sheet
    /// that is not the active one).
    bool hideSelection = false;
    /// `willDrawCell` hears of each data cell of an entry row before it paints.
    bool shouldCallWillDrawMessages = false;
    /// Tab past the last cell and Shift+Tab before the first go on to the window's next and previous controls,
    /// and Ctrl+Tab leaves at once: a table among a dialog's controls. A sheet of the window wraps round.
    bool tabLeavesAtEnds = false;

    bool operator==(const PLGridViewOptions&) const = default;
};
