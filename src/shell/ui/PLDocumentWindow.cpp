#include "shell/ui/PLDocumentWindow.h"

#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "model/PLProject.h"
#include "platform/PLAssert.h"
#include "platform/PLCommandTable.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLContentLayoutView.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLMenuItemInfo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenuBar>

namespace {

QString documentWindowMenuText(const char* text)
{
    return QString::fromUtf8(text);
}

bool isUserInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::NativeGesture:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

/// Has the menu bar's keys validated just before Qt matches a key press of the window against them, so that
/// a key runs its command exactly when the menu would offer it (Qt skips a disabled item's key).
class PLMenuKeyValidator : public QObject
{
public:
    explicit PLMenuKeyValidator(PLDocumentWindow* window)
        : QObject(window)
        , m_window(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == m_window && m_window->controller() && m_window->document())
            m_window->controller()->validateMenuShortcuts();
        return false;
    }

private:
    PLDocumentWindow* m_window;
};

} // namespace

PLDocumentWindow::PLDocumentWindow(PLDocument* document, PLDocumentController* documentController)
    : m_document(document)
    , m_documentController(documentController)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1200, 760);
    buildMenus();
    m_controller = std::make_unique<PLDocumentWindowController>(document, this);
    m_controller->fillViewMenu(m_viewMenu);
    new PLMenuKeyValidator(this);
    m_document->setChangeCountObserver([this] {
        refreshTitle();
        updateCommandStates();
        if (m_controller)
            m_controller->setNeedsValidateToolbar();
    });
    refreshTitle();
    updateCommandStates();
    if (document->didFinishLoading())
        m_controller->documentDidFinishLoading();
    else
        m_controller->contentLayoutView()->showProgress();
}

PLDocumentWindow::~PLDocumentWindow()
{
    setUserInteractionDisabled(false);
    detachDocument();
}

void PLDocumentWindow::detachDocument()
{
    if (!m_document)
        return;
    m_document->setChangeCountObserver({});
    if (m_controller)
        m_controller->detachDocument();
    m_document = nullptr;
}

void PLDocumentWindow::setUserInteractionDisabled(bool disabled)
{
    if (disabled == m_userInteractionDisabled)
        return;
    m_userInteractionDisabled = disabled;
    // Input goes to the deepest widget under the pointer or with the focus: it is stopped for the whole
    // application while the flag is set and its target lies in this window.
    if (disabled)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool PLDocumentWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_userInteractionDisabled || !isUserInputEvent(event->type()))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window() == this;
}

void PLDocumentWindow::buildMenus()
{
    PLDocumentController* controller = m_documentController;
    QMenu* file = menuBar()->addMenu(documentWindowMenuText("&File"));
    file->addAction(
        documentWindowMenuText("New"), QKeySequence::New, controller, [controller] { controller->newDocument(); });
    file->addAction(
        documentWindowMenuText("Open…"), QKeySequence::Open, controller, [controller] { controller->openDocument(); });
    file->addSeparator();
    m_close = file->addAction(documentWindowMenuText("Close"), QKeySequence::Close, this, [this] {
        if (m_document)
            m_documentController->closeDocument(m_document);
    });
    m_save = file->addAction(documentWindowMenuText("Save"), QKeySequence::Save, this, [this] {
        if (m_document)
            m_documentController->saveDocument(m_document);
    });
    m_saveAs = file->addAction(documentWindowMenuText("Save As…"), QKeySequence::SaveAs, this, [this] {
        if (m_document)
            m_documentController->saveDocumentAs(m_document);
    });
    m_revert = file->addAction(documentWindowMenuText("Revert to Saved"), this, [this] {
        if (m_document)
            m_documentController->reviewRevertDocumentToSaved(m_document);
    });
    file->addSeparator();
    addRoutedCommand(file, PLCommandId::ShowPrintPreview);
    file->addSeparator();
    file->addAction(
        documentWindowMenuText("Quit"), QKeySequence::Quit, controller, [controller] { controller->quit(); });

    QMenu* edit = menuBar()->addMenu(documentWindowMenuText("&Edit"));
    m_undo = edit->addAction(documentWindowMenuText("Undo"), QKeySequence::Undo, this, [this] {
        if (m_document && m_documentController->validateUserInterfaceItem() && m_document->undoManager()->canUndo())
            m_document->undoManager()->undo();
        updateCommandStates();
    });
    m_redo = edit->addAction(documentWindowMenuText("Redo"), QKeySequence::Redo, this, [this] {
        if (m_document && m_documentController->validateUserInterfaceItem() && m_document->undoManager()->canRedo())
            m_document->undoManager()->redo();
        updateCommandStates();
    });
    // The editing commands of the view with the focus, routed like the other menus' commands.
    edit->addSeparator();
    // Titles and keys come from the window's command table (Delete has no key there: the focused sheet,
    // chart and lists take the Delete key themselves).
    addRoutedCommand(edit, PLCommandId::Cut);
    addRoutedCommand(edit, PLCommandId::Copy);
    addRoutedCommand(edit, PLCommandId::Paste);
    addRoutedCommand(edit, PLCommandId::DeleteItem);
    addRoutedCommand(edit, PLCommandId::SelectAll);
    edit->addSeparator();
    // Tag 1: show the find interface.
    addRoutedCommand(edit, PLCommandId::PerformFindPanelAction, 1);
    // Tags 2 and 3: the next and the previous match.
    // The function keys belong to the view switch: the platform's other bindings of Find Next and Find
    // Previous stay (Ctrl+G, Shift+Ctrl+G).
    const auto withoutFunctionKeys = [](QKeySequence::StandardKey key) {
        QList<QKeySequence> keys = QKeySequence::keyBindings(key);
        keys.removeIf([](const QKeySequence& sequence) {
            const int code = sequence.isEmpty() ? 0 : sequence[0].key();
            return code >= Qt::Key_F1 && code <= Qt::Key_F35;
        });
        return keys;
    };
    if (QAction* next = addRoutedCommand(edit, PLCommandId::PerformFindPanelAction, 2)) {
        next->setText(documentWindowMenuText("Find Next"));
        next->setShortcuts(withoutFunctionKeys(QKeySequence::FindNext));
    }
    if (QAction* previous = addRoutedCommand(edit, PLCommandId::PerformFindPanelAction, 3)) {
        previous->setText(documentWindowMenuText("Find Previous"));
        previous->setShortcuts(withoutFunctionKeys(QKeySequence::FindPrevious));
    }
    for (QMenu* menu : { file, edit }) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            updateCommandStates();
            if (m_controller && m_document)
                m_controller->validateMenu(menu);
        });
    }

    // Filled by the controller once it exists, and again each time it opens.
    m_viewMenu = menuBar()->addMenu(documentWindowMenuText("&View"));
    connect(m_viewMenu, &QMenu::aboutToShow, this, [this] {
        if (m_controller && m_document)
            m_controller->fillViewMenu(m_viewMenu);
    });

    QMenu* help = menuBar()->addMenu(documentWindowMenuText("&Help"));
    help->addAction(documentWindowMenuText("About Plenko"), controller, [controller] { controller->runAboutPanel(); });
    m_documentCommands = { m_close, m_save, m_saveAs, m_revert, m_undo, m_redo };
    // Every binding the platform has for these (Redo is also Ctrl+Y on some desktops).
    m_close->setShortcuts(QKeySequence::Close);
    m_undo->setShortcuts(QKeySequence::Undo);
    m_redo->setShortcuts(QKeySequence::Redo);
}

QAction* PLDocumentWindow::addRoutedCommand(QMenu* menu, PLCommandId command, qint64 tag)
{
    const auto* entry = PLDocumentWindowController::commandTable().find(command);
    PL_ASSERT(entry && entry->titleKey, return nullptr);
    QAction* item = PLMenuItemInfo::addItem(
        menu, documentWindowMenuText(entry->titleKey), command, tag, {}, [this](QAction* item) {
            if (m_controller && m_document)
                m_controller->performCommand(item);
        });
    if (entry->key != QKeySequence::UnknownKey)
        item->setShortcuts(entry->key);
    return item;
}

void PLDocumentWindow::updateCommandStates()
{
    if (!m_document)
        return;
    const bool allowed = m_documentController->validateUserInterfaceItem();
    for (QAction* action : std::as_const(m_documentCommands))
        action->setEnabled(allowed);
    PLUndoManager* undo = m_document->undoManager();
    const QString undoName = undo->undoActionName();
    const QString redoName = undo->redoActionName();
    m_undo->setText(undoName.isEmpty() ? documentWindowMenuText("Undo") : documentWindowMenuText("Undo ") + undoName);
    m_redo->setText(redoName.isEmpty() ? documentWindowMenuText("Redo") : documentWindowMenuText("Redo ") + redoName);
    m_undo->setEnabled(allowed && undo->canUndo());
    m_redo->setEnabled(allowed && undo->canRedo());
    m_revert->setEnabled(allowed && !m_document->filePath().isEmpty() && m_document->isDocumentEdited());
}

void PLDocumentWindow::refreshTitle()
{
    if (!m_document)
        return;
    setWindowTitle(m_document->displayName() + QStringLiteral("[*]"));
    setWindowModified(m_document->isDocumentEdited());
}

void PLDocumentWindow::closeConfirmed()
{
    m_closeConfirmed = true;
}

void PLDocumentWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeConfirmed) {
        event->accept();
        return;
    }
    event->ignore();
    // The close button does nothing while the document is still being read.
    if (m_controller && !m_controller->windowShouldClose())
        return;
    // The document controller asks about unsaved changes and closes the window itself when the document goes.
    if (m_document)
        m_documentController->closeDocument(m_document);
}

void PLDocumentWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !m_controller || !m_document)
        return;
    if (isActiveWindow())
        m_controller->windowDidBecomeMain();
    else
        m_controller->windowDidResignMain();
}
