#pragma once

#include "model/PLDocumentWindowControllerInterface.h"

#include <QMainWindow>

class PLDocument;
class PLDocumentController;
class PLSpinningProgressIndicator;
class QAction;
class QLabel;

/// The window of one document until the real document window arrives: the document's title with the
/// modified marker, the small menu bar and a status line. It is the document's window controller for the
/// model, so that status texts and view-state calls already reach it.
class PLInterimDocumentWindow : public QMainWindow, public PLDocumentWindowControllerInterface
{
public:
    PLInterimDocumentWindow(PLDocument* document, PLDocumentController* controller);
    ~PLInterimDocumentWindow() override;

    PLDocument* document() const { return m_document; }

    /// Shows the text (a working step with the spinning indicator). From another thread the text is queued to the
    /// main thread without waiting, so that a reading thread never waits for it.
    void setCurrentStatus(const QString& status, PLStatusKind kind) override;
    void documentDidFinishLoading() override;

    QString statusText() const;
    PLStatusKind statusKind() const { return m_statusKind; }
    QWidget* statusLine() const;
    PLSpinningProgressIndicator* statusSpinner() const { return m_spinner; }

    /// The title and the modified marker follow the document.
    void refreshTitle();
    /// Enables the commands as the document and the controller allow.
    void updateCommandStates();
    /// Lets go of the document before it goes (the window goes later).
    void detachDocument();
    /// Lets the next close event through (the controller decided).
    void closeConfirmed();

    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }
    QAction* saveAction() const { return m_save; }
    QAction* revertAction() const { return m_revert; }
    QAction* closeAction() const { return m_close; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void applyStatus(const QString& status, PLStatusKind kind);

    PLDocument* m_document;
    PLDocumentController* m_controller;
    QLabel* m_statusLabel = nullptr;
    PLSpinningProgressIndicator* m_spinner = nullptr;
    PLStatusKind m_statusKind = PLStatusKind::Done;
    bool m_closeConfirmed = false;
    QList<QAction*> m_documentCommands;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_save = nullptr;
    QAction* m_saveAs = nullptr;
    QAction* m_revert = nullptr;
    QAction* m_close = nullptr;
};
