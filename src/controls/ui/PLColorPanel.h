#pragma once

#include "styles/PLColor.h"

#include <QColor>
#include <QPointer>
#include <QString>

class QColorDialog;
class QWidget;

/// Told by the shared colour panel about the colour the user picks and about the panel closing.
class PLColorPanelDelegate
{
public:
    virtual ~PLColorPanelDelegate() = default;
    /// The panel's action: the user changed its colour.
    virtual void colorPanelDidChangeColor(const PLColorPtr& color) = 0;
    /// The panel closes; the link ends.
    virtual void colorPanelWillClose() { }
};

/// The application's one colour panel: a non-modal colour dialog that reports every change of its colour to the
/// one delegate linked to it (its target, action and delegate in one). OK keeps the colour; Cancel and Escape
/// report the colour it was shown with again, so a change can be backed out.
class PLColorPanel
{
public:
    /// Posted when a colour picker links itself to the panel (object: the picker).
    static const QString& didSelectColorPanelNotification();

    static PLColorPanel& shared();

    QColorDialog* dialog();
    bool isVisible() const;
    /// Shows the panel over the window of `opener` (it belongs to that window, which the window manager keeps
    /// it above) and gives it the keyboard.
    void orderFront(QWidget* opener);
    void close();
    PLColorPtr color() const;
    /// Sets the shown colour without reporting it.
    void setColor(const PLColorPtr& color);
    PLColorPanelDelegate* delegate() const { return m_delegate; }
    void setDelegate(PLColorPanelDelegate* delegate) { m_delegate = delegate; }

private:
    PLColorPanel() = default;

    QPointer<QColorDialog> m_dialog;
    PLColorPanelDelegate* m_delegate = nullptr;
    bool m_settingColor = false;
    bool m_closingQuietly = false;
    /// The colour when the panel was shown or last given one; Cancel goes back to it.
    QColor m_colorAtOpen;
};

/// True while a colour picker holds the link to the colour panel; the grid's field editor lets the panel
/// follow its text colour only while it is false.
bool colorPickerPanelActive();
void setColorPickerPanelActive(bool active);
