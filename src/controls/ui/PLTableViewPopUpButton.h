#pragma once

#include "controls/ui/PLPopUpButton.h"

/// A pop-up button for table rows: it shows the selected title cut short at its end (or a placeholder
/// while nothing is selected) and, with `selectsTableRow`, selects its row on the first click and opens
/// its menu only on the next.
class PLTableViewPopUpButton : public PLPopUpButton
{

public:
    explicit PLTableViewPopUpButton(QWidget* parent = nullptr);

    const QString& placeholderString() const { return m_placeholder; }
    void setPlaceholderString(const QString& placeholder);

protected:
    QString displayedTitle() const override;

private:
    QString m_placeholder;
};
