#pragma once

#include "grid/cells/PLNumericTextGridCell.h"
#include "platform/PLNotificationCenter.h"

/// Money: two fraction digits, rounded half to even, with the project's currency symbol. The symbol is read
/// from the project whenever the grid hands the cell its document (before each row it draws) and when the
/// project's information changes, so a new symbol shows at the next draw.
class PLCurrencyTextGridCell : public PLNumericTextGridCell
{
public:
    PLCurrencyTextGridCell();

    QString className() const override { return QStringLiteral("PLCurrencyTextGridCell"); }
    void setDocument(PLDocumentInterface* document) override;
    void currentLocaleDidChange() override;
    /// Takes the project's currency symbol again and re-formats the value.
    void projectInfoDidChange();
    void updateValues(const PLTextGridCell& source) override;

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return std::make_unique<PLCurrencyTextGridCell>(); }

private:
    void updateCurrencySymbol();

    PLObserverToken m_projectInfoObserver;
    const void* m_observedDocument = nullptr;
};
