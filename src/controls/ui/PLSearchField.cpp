#include "controls/ui/PLSearchField.h"

#include <QKeyEvent>

PLSearchField::PLSearchField(QWidget* parent)
    : QLineEdit(parent)
{
    setClearButtonEnabled(true);
}

void PLSearchField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A search field's cancel clears the search.
    if (!text().isEmpty()) {
        clear();
        Q_EMIT textEdited(QString()); // the field's own signal, as a user's clearing
    }
    event->accept();
    if (m_lastResponder) {
        QWidget* responder = m_lastResponder;
        m_lastResponder = nullptr;
        responder->setFocus(Qt::OtherFocusReason);
    }
}
