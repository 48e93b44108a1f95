#pragma once

#include "controls/ui/PLTextField.h"

/// The editing field inside a table cell: it never takes the keyboard back after an editing; Escape puts
/// the old value back (when an editing was under way), gives the keyboard to the table and closes the
/// shared error popover.
class PLTableTextField : public PLTextField
{

public:
    explicit PLTableTextField(QWidget* parent = nullptr);

    bool doCommand(const QString& command) override;
};
