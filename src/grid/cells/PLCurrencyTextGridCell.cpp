#include "grid/cells/PLCurrencyTextGridCell.h"

#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"

PLCurrencyTextGridCell::PLCurrencyTextGridCell()
{
    useNumberStyle(PLNumberFormatter::Style::Currency, 2, 2);
    if (PLNumberCellFormatter* number = numberFormatter())
        number->setRoundsHalfToEven(true);
}

void PLCurrencyTextGridCell::setDocument(PLDocumentInterface* document)
{
    PLNumericTextGridCell::setDocument(document);
    // The grid hands the document over before every row: observe once per document, not per row.
    if (document != m_observedDocument) {
        m_projectInfoObserver.reset();
        m_observedDocument = document;
        if (document) {
            m_projectInfoObserver = PLNotificationCenter::defaultCenter().observe(
                PLProjectInfoDidChange, document, [this](const PLNotification&) { projectInfoDidChange(); });
        }
    }
    updateCurrencySymbol();
}

void PLCurrencyTextGridCell::currentLocaleDidChange()
{
    PLNumericTextGridCell::currentLocaleDidChange();
    updateCurrencySymbol();
    setObjectValue(objectValue());
}

void PLCurrencyTextGridCell::projectInfoDidChange()
{
    updateCurrencySymbol();
}

void PLCurrencyTextGridCell::updateCurrencySymbol()
{
    PLNumberCellFormatter* number = numberFormatter();
    const PLProject* project = document() ? document()->project() : nullptr;
    if (!number || !project || number->numberFormatter().currencySymbol() == project->currencySymbol())
        return;
    number->numberFormatter().setCurrencySymbol(project->currencySymbol());
    // The shown text was made with the old symbol.
    setObjectValue(objectValue());
}

void PLCurrencyTextGridCell::updateValues(const PLTextGridCell& source)
{
    PLNumericTextGridCell::updateValues(source);
    // The copy of an edit takes the source's formatter as its own, so that its document's symbol never
    // reaches the column's cell through a shared one.
    if (const PLNumberCellFormatter* number = numberFormatter()) {
        setFormatter(std::make_shared<PLNumberCellFormatter>(*number));
        updateCurrencySymbol();
        setObjectValue(objectValue());
    }
}
