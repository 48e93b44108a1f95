#pragma once

#include "controls/ui/PLTableTextField.h"
#include "platform/PLNumberFormatter.h"

/// A table field for an amount: the delete commands clear it to the formatted zero.
class PLTableCostField : public PLTableTextField
{

public:
    explicit PLTableCostField(QWidget* parent = nullptr);

    const PLNumberFormatter& formatter() const { return m_formatter; }
    void setFormatter(const PLNumberFormatter& formatter) { m_formatter = formatter; }
    bool doCommand(const QString& command) override;

private:
    PLNumberFormatter m_formatter = PLNumberFormatter::decimalFormatter();
};
