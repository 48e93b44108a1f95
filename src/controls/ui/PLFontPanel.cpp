/*
 * Creates one font dialog on the first call of dialog() or orderFront() and forwards its font
 * changes to the focused picker. close() and isVisible() never create it.
 */
#include "controls/ui/PLFontPanel.h"

#include "controls/ui/PLFontPickerCell.h"

#include <QApplication>
#include <QFontDialog>

PLFontPanel& PLFontPanel::shared()
{
    static PLFontPanel panel;
    return panel;
}

QFontDialog* PLFontPanel::dialog()
{
    // m_dialog is a QPointer, so a dialog deleted elsewhere reads as null and is built and
    // connected anew.
    if (!m_dialog) {
        m_dialog = new QFontDialog;
        m_dialog->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        m_dialog->setModal(false);
        QObject::connect(m_dialog, &QFontDialog::currentFontChanged, m_dialog, [](const QFont& font) {
            // The picker with the keyboard takes the panel's font, as the first responder does.
            if (auto* picker = dynamic_cast<PLFontPickerCell*>(QApplication::focusWidget()))
                picker->changeFont(font);
        });
    }
    return m_dialog;
}

void PLFontPanel::orderFront()
{
    QFontDialog* panel = dialog();
    panel->show();
    panel->raise();
}

void PLFontPanel::close()
{
    if (m_dialog)
        m_dialog->close();
}

bool PLFontPanel::isVisible() const
{
    return m_dialog && m_dialog->isVisible();
}
