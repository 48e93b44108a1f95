#pragma once

#include "grid/cells/PLComboBoxGridCell.h"

/// A combo cell whose text holds several items separated by ";", such as the resources of a task. While the
/// user types forward it tidies the separators ("; " between items, no doubled separators, no blanks around
/// items) and completes the item under the insertion point against the list; a pick from the list goes
/// into the item under the insertion point, or is added. The text is handed over as typed: the entry parses
/// it.
class PLMultiComboBoxCellTextGridCell : public PLComboBoxGridCell
{
public:
    PLMultiComboBoxCellTextGridCell();
    QString className() const override { return QStringLiteral("PLMultiComboBoxCellTextGridCell"); }

    /// Completes one item: the first item of the list, in list order, that is longer than the text and starts
    /// with it apart from case. Without one, nothing is selected and the text comes back unchanged.
    std::optional<QString> completedString(const std::optional<QString>& text) override;
    void textDidChange() override;
    /// Moving through the list leaves the text alone.
    void selectionDidChange() override { }
    void validateSelection() override;

    /// The tidied text of a forward typing step, and where its selection goes.
    struct Cleanup
    {
        QString text;
        PLTextRange selection;
        /// Whether the editor takes `text`; when not, it keeps what was typed.
        bool changed = false;
    };
    /// Tidies and completes `typed` with the insertion point at `caret`.
    Cleanup cleanedUpText(const QString& typed, qsizetype caret);
    /// Puts `item` into `text` at the segment holding `caret`; answers the new text and its insertion point.
    static std::pair<QString, qsizetype> insertPick(const QString& text, qsizetype caret, const QString& item);

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override;
};
