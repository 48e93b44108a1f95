#pragma once

#include "controls/ui/PLTextField.h"
#include "platform/PLNumberFormatter.h"

/// A field for an amount: the delete keys (and the Delete command) clear it to the formatted zero rather
/// than to nothing. Return ends the editing and gives the keyboard up, as a plain field does.
class PLCostField : public PLTextField
{

public:
    explicit PLCostField(QWidget* parent = nullptr);

    const PLNumberFormatter& formatter() const { return m_formatter; }
    void setFormatter(const PLNumberFormatter& formatter) { m_formatter = formatter; }
    bool doCommand(const QString& command) override;

    /// The delete commands: "delete:", "deleteForward:" and "deleteBackward:".
    static bool isDeleteCommand(const QString& command);

private:
    PLNumberFormatter m_formatter = PLNumberFormatter::decimalFormatter();
};
