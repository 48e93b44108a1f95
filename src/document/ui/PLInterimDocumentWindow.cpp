/*
 * Shows one document in a main window with a small menu bar and a status line, and routes commands
 * to m_controller or to the document's undo manager. The constructor registers the window with the
 * document and installs an observer, so that a change refreshes the title and the commands.
 * detachDocument() takes both back and nulls m_document, which the document commands test before
 * they act. Closing takes two steps: closeEvent() refuses and asks the controller, until
 * closeConfirmed() lets the event through. Status texts may arrive on other threads and are moved
 * to the main thread before they touch a widget.
 */
#include "document/ui/PLInterimDocumentWindow.h"

#include "controls/ui/PLSpinningProgressIndicator.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "model/PLProject.h"
#include "platform/PLDispatch.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>

namespace {

QString interimMenuText(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

PLInterimDocumentWindow::PLInterimDocumentWindow(PLDocument* document, PLDocumentController* controller)
    : m_document(document)
    , m_controller(controller)
{
    // Closing only hides the window. Deleting it is left to its owner, and pointers to it outlive
    // the close event.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1000, 700);
    auto* content = new QWidget(this);
    content->setAutoFillBackground(true);
    setCentralWidget(content);

    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("statusLine"));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(6);
    m_spinner = new PLSpinningProgressIndicator(line);
    m_spinner->setFixedSize(16, 16);
    m_spinner->setDisplayedWhenStopped(false);
    m_statusLabel = new QLabel(line);
    m_statusLabel->setObjectName(QStringLiteral("statusText"));
    layout->addWidget(m_spinner);
    layout->addWidget(m_statusLabel, 1);
    statusBar()->addWidget(line, 1);
    statusBar()->setSizeGripEnabled(false);

    // The menus must exist before the observer is set and before updateCommandStates() runs, since
    // that uses m_undo, m_redo and m_revert without a null check.
    buildMenus();
    m_document->setController(this);
    // The observer holds a bare this pointer, so it must be removed before the window dies;
    // detachDocument() does that.
    m_document->setChangeCountObserver([this] {
        refreshTitle();
        updateCommandStates();
    });
    refreshTitle();
    updateCommandStates();
    // What the project had to say while it was read without a window (the last warning or the end of its
    // calculation) is the first status.
    if (const QString& message = m_document->project()->lastWarningMessage(); !message.isEmpty())
        applyStatus(message, PLStatusKind::Warning);
}

// Covers a window that is destroyed while still attached; after an earlier detach the call returns
// at once.
PLInterimDocumentWindow::~PLInterimDocumentWindow()
{
    detachDocument();
}

void PLInterimDocumentWindow::detachDocument()
{
    if (!m_document)
        return;
    m_document->setChangeCountObserver({});
    // Another controller may have taken over in the meantime, and its registration must stay.
    if (m_document->controller() == this)
        m_document->setController(nullptr);
    m_document = nullptr;
}

// New, Open, Quit and About need no document, so they go straight to the controller, which is also
// their connection context. The other commands can be triggered after detachDocument(), so each
// tests m_document first.
void PLInterimDocumentWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(interimMenuText("&File"));
    file->addAction(interimMenuText("New"), QKeySequence::New, m_controller, [this] { m_controller->newDocument(); });
    file->addAction(
        interimMenuText("Open…"), QKeySequence::Open, m_controller, [this] { m_controller->openDocument(); });
    file->addSeparator();
    m_close = file->addAction(interimMenuText("Close"), QKeySequence::Close, this, [this] {
        if (m_document)
            m_controller->closeDocument(m_document);
    });
    m_save = file->addAction(interimMenuText("Save"), QKeySequence::Save, this, [this] {
        if (m_document)
            m_controller->saveDocument(m_document);
    });
    m_saveAs = file->addAction(interimMenuText("Save As…"), QKeySequence::SaveAs, this, [this] {
        if (m_document)
            m_controller->saveDocumentAs(m_document);
    });
    m_revert = file->addAction(interimMenuText("Revert to Saved"), this, [this] {
        if (m_document)
            m_controller->revertDocumentToSaved(m_document);
    });
    file->addSeparator();
    file->addAction(interimMenuText("Quit"), QKeySequence::Quit, m_controller, [this] { m_controller->quit(); });

    QMenu* edit = menuBar()->addMenu(interimMenuText("&Edit"));
    m_undo = edit->addAction(interimMenuText("Undo"), QKeySequence::Undo, this, [this] {
        // The shortcut works without the menu being opened, so the enabled state may be out of
        // date; permission and undo state are asked again here.
        if (m_document && m_controller->validateUserInterfaceItem() && m_document->undoManager()->canUndo())
            m_document->undoManager()->undo();
        // After a step the next undo and redo names differ, so the menu texts are renewed.
        updateCommandStates();
    });
    m_redo = edit->addAction(interimMenuText("Redo"), QKeySequence::Redo, this, [this] {
        if (m_document && m_controller->validateUserInterfaceItem() && m_document->undoManager()->canRedo())
            m_document->undoManager()->redo();
        updateCommandStates();
    });
    // The controller's permission can change without a change in the document, in which case the
    // observer does not fire. Opening a menu therefore refreshes the states too.
    connect(edit, &QMenu::aboutToShow, this, [this] { updateCommandStates(); });
    connect(file, &QMenu::aboutToShow, this, [this] { updateCommandStates(); });

    QMenu* help = menuBar()->addMenu(interimMenuText("&Help"));
    help->addAction(interimMenuText("About Plenko"), m_controller, [this] { m_controller->runAboutPanel(); });
    // Filled last, once the actions exist. Commands missing from this list are never disabled by
    // updateCommandStates().
    m_documentCommands = { m_close, m_save, m_saveAs, m_revert, m_undo, m_redo };
}

void PLInterimDocumentWindow::updateCommandStates()
{
    if (!m_document)
        return;
    // The general permission is applied to the whole list first and then narrowed for Undo, Redo
    // and Revert; in the other order the loop would overwrite the narrowing. With permission
    // given, nothing to undo and no file path, Save stays enabled while Undo and Revert are
    // disabled.
    const bool allowed = m_controller->validateUserInterfaceItem();
    for (QAction* action : std::as_const(m_documentCommands))
        action->setEnabled(allowed);
    PLUndoManager* undo = m_document->undoManager();
    const QString undoName = undo->undoActionName();
    const QString redoName = undo->redoActionName();
    // An action name "Typing" gives "Undo Typing". An empty name uses the plain word, without the
    // trailing space.
    m_undo->setText(undoName.isEmpty() ? interimMenuText("Undo") : interimMenuText("Undo ") + undoName);
    m_redo->setText(redoName.isEmpty() ? interimMenuText("Redo") : interimMenuText("Redo ") + redoName);
    m_undo->setEnabled(allowed && undo->canUndo());
    m_redo->setEnabled(allowed && undo->canRedo());
    // Reverting needs a file to go back to and edits to discard.
    m_revert->setEnabled(allowed && !m_document->filePath().isEmpty() && m_document->isDocumentEdited());
}

void PLInterimDocumentWindow::refreshTitle()
{
    if (!m_document)
        return;
    // Qt shows its modified marker at the place of "[*]" and removes the placeholder when the
    // window is unmodified.
    setWindowTitle(m_document->displayName() + QStringLiteral("[*]"));
    setWindowModified(m_document->isDocumentEdited());
}

void PLInterimDocumentWindow::setCurrentStatus(const QString& status, PLStatusKind kind)
{
    if (isMainThread()) {
        applyStatus(status, kind);
        return;
    }
    // The window may be deleted before the queued call runs, so it is held by a QPointer and
    // tested on the main thread. The text is captured by value because the caller's reference may
    // be gone by then.
    QPointer<PLInterimDocumentWindow> window(this);
    dispatchAsyncMain([window, status, kind] {
        if (window)
            window->applyStatus(status, kind);
    });
}

// Touches widgets, so it must run on the main thread. Any kind other than Working stops a running
// spinner.
void PLInterimDocumentWindow::applyStatus(const QString& status, PLStatusKind kind)
{
    m_statusKind = kind;
    m_statusLabel->setText(status);
    if (kind == PLStatusKind::Working) {
        m_spinner->startAnimation();
    } else if (m_spinner->isAnimating()) {
        m_spinner->stopAnimation();
    }
}

void PLInterimDocumentWindow::documentDidFinishLoading()
{
    refreshTitle();
    updateCommandStates();
}

QString PLInterimDocumentWindow::statusText() const
{
    return m_statusLabel->text();
}

// The label was created as a child of the line widget, so the line needs no member of its own.
QWidget* PLInterimDocumentWindow::statusLine() const
{
    return m_statusLabel->parentWidget();
}

// Must be called before the close event arrives. Nothing here resets the flag, so later close
// events pass as well.
void PLInterimDocumentWindow::closeConfirmed()
{
    m_closeConfirmed = true;
}

void PLInterimDocumentWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeConfirmed) {
        event->accept();
        return;
    }
    // The controller asks about unsaved changes and closes the window itself when the document goes.
    event->ignore();
    // After a detach there is no document to ask about: the event stays ignored and the window
    // stays open unless closeConfirmed() was called.
    if (m_document)
        m_controller->closeDocument(m_document);
}
