#pragma once

#include "controls/ui/PLColorPickerCell.h"
#include "styles/PLTextAttributes.h"

class QAbstractItemView;

/// The colour picker of the format pages, style editors and popovers: the colour pop-up button that takes
/// the keyboard on click (unless `dismissFirstResponder`), can select its table row first, and puts its
/// colour into text attributes.
class PLColorPicker : public PLColorPickerCell
{
public:
    explicit PLColorPicker(QWidget* parent = nullptr);

    PLColorPtr color() const { return currentColor(); }
    static QAbstractItemView* embeddingTableViewForView(QWidget* widget);
    /// A copy of the attributes whose foreground colour is the current colour (removed when none).
    PLTextAttributes convertAttributes(const PLTextAttributes& attributes) const;

protected:
    bool acceptsPress(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};
