#pragma once

#include "controls/PLDatePickerCell2.h"
#include "controls/ui/PLDatePicker.h"

/// The date entry field: looks and edits like PLDatePicker, but its values are PLDateTime minutes and, in
/// manual mode, free text. Escape restores the value set last from outside; copy puts only the text on the
/// clipboard and paste reads only text.
class PLDatePicker2 : public PLDatePicker
{
public:
    explicit PLDatePicker2(QWidget* parent = nullptr);

    PLDatePickerCell2& cell2() { return static_cast<PLDatePickerCell2&>(cell()); }
    const PLDatePickerCell2& cell2() const { return static_cast<const PLDatePickerCell2&>(cell()); }

    /// Remembers the value (for Escape) and stores it.
    void setObjectValue(const QVariant& value) override;
    const QVariant& oldValue() const { return m_oldValue; }
    PLDateTime currentDate() const { return cell2().currentDate(); }
    void setCurrentDate(PLDateTime date);
    PLDateTime defaultDate2() const { return cell2().defaultDate2(); }
    void setDefaultDate(PLDateTime date) { cell2().setDefaultDate(date); }
    bool manualMode() const { return cell2().manualMode(); }
    void setManualMode(bool manualMode) { cell2().setManualMode(manualMode); }
    bool isEntryAcceptable(const QString& text, QVariant* newObject, QString* errorDescription) const
    {
        return cell2().isEntryAcceptable(text, newObject, errorDescription);
    }

    void deleteCommand() override;
    void copyCommand() override;
    void pasteCommand() override;
    void cancelOperation() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool arrowsMoveBetweenParts() const override;

private:
    QVariant m_oldValue;
};
