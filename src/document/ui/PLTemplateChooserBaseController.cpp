/*
 * Builds the chooser's dialog around its view controller and routes OK and Cancel to two virtual
 * handlers. Escape arrives through the dialog's rejected signal. Closing a visible QDialog also
 * rejects it, so closeWindow() raises m_closingFromButton around close() to keep that from
 * counting as a second Cancel.
 */
#include "document/ui/PLTemplateChooserBaseController.h"

#include "document/ui/PLTemplateChooserViewController.h"

#include <QVBoxLayout>

PLTemplateChooserBaseController::PLTemplateChooserBaseController()
    : m_window(new QDialog)
{
    m_window->setObjectName(QStringLiteral("PLTemplateChooserWindow"));
    auto* layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_viewController = new PLTemplateChooserViewController(this, m_window);
    layout->addWidget(m_viewController);
    m_window->resize(m_viewController->size());
    // Escape and the window's close button are Cancel.
    connect(m_window, &QDialog::rejected, this, [this] {
        if (!m_closingFromButton)
            onCancelButtonClicked();
    });
}

PLTemplateChooserBaseController::~PLTemplateChooserBaseController()
{
    // A subclass may give the dialog a parent that deletes it first; the pointer is then null and
    // this does nothing.
    delete m_window.data();
}

void PLTemplateChooserBaseController::onOkButtonClicked()
{
    closeWindow();
}

void PLTemplateChooserBaseController::onCancelButtonClicked()
{
    closeWindow();
}

void PLTemplateChooserBaseController::closeWindow()
{
    if (!m_window)
        return;
    m_closingFromButton = true;
    m_window->close();
    m_closingFromButton = false;
}
