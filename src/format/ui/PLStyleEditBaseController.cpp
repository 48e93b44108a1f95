/*
 * Holds the style and view a format panel works on, and turns the presence or absence of a style
 * into a call to the fill or empty step that subclasses supply.
 */
#include "format/ui/PLStyleEditBaseController.h"

#include "model/project/PLDocumentInterface.h"

#include <QWidget>

PLStyleEditBaseController::PLStyleEditBaseController(QObject* parent)
    : PLCollapseablePanelController(parent)
{ }

PLStyleEditBaseController::~PLStyleEditBaseController()
{
    m_currentStyle.reset();
    m_currentConfig.reset();
}

PLDocumentInterface* PLStyleEditBaseController::currentDocument() const
{
    return m_currentStyle ? m_currentStyle->document() : nullptr;
}

PLProject* PLStyleEditBaseController::currentProject() const
{
    return m_currentStyle ? m_currentStyle->project() : nullptr;
}

void PLStyleEditBaseController::refreshData()
{
    if (m_currentStyle)
        initInputs();
    else
        clearInputs();
}

void PLStyleEditBaseController::clearData()
{
    // Both references go before clearInputs() runs, so an override already finds currentStyle()
    // null and has no old style to act on.
    m_currentStyle.reset();
    m_currentConfig.reset();
    clearInputs();
}

void PLStyleEditBaseController::setHidden(bool hidden)
{
    if (hidden)
        clearData();
    PLCollapseablePanelController::setHidden(hidden);
}
