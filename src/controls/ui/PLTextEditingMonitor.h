#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

/// Posted (object: the editor widget) on the first change in a text editor, and when that editing ends.
inline const QString PLTextDidBeginEditingNotification = QStringLiteral("PLTextDidBeginEditingNotification");
inline const QString PLTextDidEndEditingNotification = QStringLiteral("PLTextDidEndEditingNotification");

/// The one application-wide watch over text editing: follows the focused line edit or text edit, posts the
/// begin notification on its first change and the end notification when it loses the focus (or a line
/// edit finishes). Toolbars and footers lock their buttons between the two. Main thread only.
class PLTextEditingMonitor : public QObject
{
public:
    static PLTextEditingMonitor& shared();
    /// Starts following the focus (done once by the application, and by tests that need it).
    void install();

    bool isEditing() const { return m_editing; }
    /// The editor's first change: posts the begin notification unless editing has begun already.
    void beginEditing(QObject* editor);
    /// Posts the end notification when editing had begun.
    void endEditing(QObject* editor);

private:
    PLTextEditingMonitor() = default;
    void focusChanged(QWidget* old, QWidget* now);

    bool m_installed = false;
    bool m_editing = false;
    QPointer<QObject> m_editor;
    QMetaObject::Connection m_changeConnection;
    QMetaObject::Connection m_finishConnection;
};
