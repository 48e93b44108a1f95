#pragma once

#include <QPointer>

class QFontDialog;

/// The application's one font panel: a non-modal font dialog whose changes go to the font picker that has
/// the keyboard (`PLFontPickerCell::changeFont`), which converts them and refuses sizes above 36 points.
class PLFontPanel
{
public:
    static PLFontPanel& shared();

    QFontDialog* dialog();
    void orderFront();
    void close();
    bool isVisible() const;

private:
    PLFontPanel() = default;

    QPointer<QFontDialog> m_dialog;
};
