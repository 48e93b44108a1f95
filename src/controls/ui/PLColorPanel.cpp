#include "controls/ui/PLColorPanel.h"

#include <QColorDialog>
#include <QWidget>

namespace {

bool g_colorPickerPanelActive = false;

} // namespace

bool colorPickerPanelActive()
{
    return g_colorPickerPanelActive;
}

void setColorPickerPanelActive(bool active)
{
    g_colorPickerPanelActive = active;
}

const QString& PLColorPanel::didSelectColorPanelNotification()
{
    static const QString name = QStringLiteral("PLColorPickerDidSelectColorPanel");
    return name;
}

PLColorPanel& PLColorPanel::shared()
{
    static PLColorPanel panel;
    return panel;
}

QColorDialog* PLColorPanel::dialog()
{
    if (!m_dialog) {
        m_dialog = new QColorDialog;
        m_dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        // The colour shows at once where it goes; Cancel and Escape take back the colour it was opened with.
        m_dialog->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
        m_dialog->setModal(false);
        QObject::connect(m_dialog, &QColorDialog::currentColorChanged, m_dialog, [this](const QColor& color) {
            if (!m_settingColor && m_delegate != nullptr)
                m_delegate->colorPanelDidChangeColor(PLColor::colorWithColor(color));
        });
        QObject::connect(m_dialog, &QDialog::finished, m_dialog, [this](int result) {
            // The dialog's own colour goes back too, and its change reports the colour to the delegate.
            if (result == QDialog::Rejected && !m_closingQuietly && m_colorAtOpen.isValid()
                && m_dialog->currentColor() != m_colorAtOpen)
                m_dialog->setCurrentColor(m_colorAtOpen);
            if (m_delegate != nullptr)
                m_delegate->colorPanelWillClose();
        });
    }
    return m_dialog;
}

bool PLColorPanel::isVisible() const
{
    return m_dialog && m_dialog->isVisible();
}

void PLColorPanel::orderFront(QWidget* opener)
{
    QColorDialog* panel = dialog();
    // A panel without a parent is a window of its own that a window manager may map under the one it serves,
    // where clicks meant for it land in the sheet. It goes with the window that opens it (and with it).
    QWidget* window = opener ? opener->window() : nullptr;
    if (window && panel->parentWidget() != window) {
        const QPoint at = panel->pos();
        const bool placed = panel->testAttribute(Qt::WA_Moved);
        panel->setParent(window, panel->windowFlags() | Qt::Dialog);
        if (placed)
            panel->move(at);
    }
    m_colorAtOpen = panel->currentColor();
    panel->show();
    panel->raise();
    panel->activateWindow();
}

void PLColorPanel::close()
{
    // Closed by the program (its window goes), the colour chosen stays.
    m_closingQuietly = true;
    if (m_dialog)
        m_dialog->close();
    m_closingQuietly = false;
}

PLColorPtr PLColorPanel::color() const
{
    return m_dialog ? PLColor::colorWithColor(m_dialog->currentColor()) : PLColor::whiteColor();
}

void PLColorPanel::setColor(const PLColorPtr& color)
{
    m_settingColor = true;
    dialog()->setCurrentColor(color != nullptr ? color->color() : QColor(Qt::white));
    m_colorAtOpen = dialog()->currentColor();
    m_settingColor = false;
}
