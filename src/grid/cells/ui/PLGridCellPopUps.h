#pragma once

#include "grid/cells/PLGridCellControlView.h"

class PLTextView;

/// Makes the shared list and calendar windows the pop-ups of the combo-box and date cells.
void PLRegisterGridCellPopUps();

/// The grid's shared field editor as the cells see it.
class PLTextViewCellEditor : public PLCellFieldEditor
{
public:
    explicit PLTextViewCellEditor(PLTextView* textView)
        : m_textView(textView)
    { }

    PLTextView* textView() const { return m_textView; }
    QString string() const override;
    void setString(const QString& text) override;
    PLTextRange selectedRange() const override;
    void setSelectedRange(PLTextRange range) override;
    void scrollRangeToVisible(PLTextRange range) override;
    void setTextColor(const QColor& color) override;

private:
    PLTextView* m_textView;
};
