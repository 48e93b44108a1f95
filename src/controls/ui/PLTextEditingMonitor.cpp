/*
 * Turns focus changes and editor signals into one pair of begin and end notifications.
 * focusChanged connects to the newly focused editor, whose first change calls beginEditing; losing
 * the focus, or finishing a line edit, calls endEditing. The m_editing flag makes repeated calls
 * on either side harmless.
 */
#include "controls/ui/PLTextEditingMonitor.h"

#include "platform/PLNotificationCenter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

PLTextEditingMonitor& PLTextEditingMonitor::shared()
{
    // Created on first use and never deleted, so it stays valid through shutdown.
    static PLTextEditingMonitor* monitor = new PLTextEditingMonitor;
    return *monitor;
}

void PLTextEditingMonitor::install()
{
    // Without an application nothing is marked as installed, so a later call can still succeed.
    if (m_installed || !qApp)
        return;
    m_installed = true;
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
}

void PLTextEditingMonitor::beginEditing(QObject* editor)
{
    if (m_editing)
        return;
    // Set before posting, so that observers asking isEditing() get the new state.
    m_editing = true;
    m_editor = editor;
    PLNotificationCenter::defaultCenter().post(PLTextDidBeginEditingNotification, editor);
}

void PLTextEditingMonitor::endEditing(QObject* editor)
{
    if (!m_editing)
        return;
    m_editing = false;
    m_editor = nullptr;
    PLNotificationCenter::defaultCenter().post(PLTextDidEndEditingNotification, editor);
}

void PLTextEditingMonitor::focusChanged(QWidget* old, QWidget* now)
{
    // Does nothing if editingFinished has already ended this editing.
    if (old && old == m_editor)
        endEditing(old);
    // Only the focused editor stays connected; any other widget leaves both connections empty.
    disconnect(m_changeConnection);
    disconnect(m_finishConnection);
    if (auto* line = qobject_cast<QLineEdit*>(now)) {
        m_changeConnection = connect(line, &QLineEdit::textEdited, this, [this, line] { beginEditing(line); });
        m_finishConnection = connect(line, &QLineEdit::editingFinished, this, [this, line] { endEditing(line); });
    } else if (auto* text = qobject_cast<QTextEdit*>(now)) {
        m_changeConnection = connect(text, &QTextEdit::textChanged, this, [this, text] { beginEditing(text); });
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(now)) {
        m_changeConnection = connect(plain, &QPlainTextEdit::textChanged, this, [this, plain] { beginEditing(plain); });
    }
}
