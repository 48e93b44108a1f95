/*
 * Puts a print preview in place of a window's central widget and toolbars, and later restores
 * them. open() builds the preview and records what it displaces; Done, Cancel and a successful
 * Export end in scheduleHide(), whose timer calls hidePrintPreview() to put the recorded widgets
 * and the focus back. Done also stores changed settings in the view configuration or the project.
 * m_active holds as long as the preview is installed, while m_hidePending covers the short wait
 * between a click and the takedown, when further clicks are ignored.
 */
#include "printing/ui/PLPrintPreviewWindowSupport.h"

#include "controls/ui/PLErrorPopover.h"
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintPreviewCenterPageView.h"
#include "printing/ui/PLPrintPreviewViewController.h"
#include "printing/views/PLPrintView.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

PLPrintPreviewWindowSupport::PLPrintPreviewWindowSupport(PLPrintPreviewWindowInterface& window)
    : m_window(window)
{ }

// m_alive goes false before the hide, which then restores the window without calling
// printPreviewDidHide(). The hide still makes other calls on m_window, so the interface object
// must outlive this one.
PLPrintPreviewWindowSupport::~PLPrintPreviewWindowSupport()
{
    *m_alive = false;
    hidePrintPreview();
}

void PLPrintPreviewWindowSupport::showPrintPreview()
{
    open(false, QString());
}

void PLPrintPreviewWindowSupport::exportPdfWithPreview(const QString& path)
{
    open(true, path);
}

void PLPrintPreviewWindowSupport::open(bool exportMode, const QString& path)
{
    QMainWindow* window = m_window.previewWindow();
    if (m_active || !window)
        return;
    std::unique_ptr<PLPrintView> view = m_window.currentContentPrintView();
    if (!view)
        return;
    PLDocument* document = m_window.previewDocument();
    // Read before any widget is moved or hidden, since hiding the content would take the focus
    // away. In export mode it stays null, and the hide then hands the keyboard to the current
    // content.
    m_savedFocus = exportMode ? nullptr : window->focusWidget();

    const QWidget* content = window->centralWidget();
    const QSize size = content ? content->size() : window->size();
    // The height the window spends outside its content: a window 800 high with content 740 high
    // gives 60. Without a central widget this is 0.
    const double toolbarHeight = double(window->height() - (content ? content->height() : window->height()));
    auto* preview = new PLPrintPreviewViewController(size, toolbarHeight, document);
    m_preview = preview;
    preview->statusHandler = [this](const QString& text, PLStatusKind kind) { m_window.setCurrentStatus(text, kind); };
    if (exportMode) {
        preview->buttonPrint()->setText(
            PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Export")));
        preview->buttonDone()->setText(
            PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel")));
        // The Print button exports instead.
        QObject::disconnect(preview->buttonPrint(), &QPushButton::clicked, nullptr, nullptr);
        // Connected after the disconnect above, which drops every receiver of clicked; in the
        // other order this connection would go as well.
        QObject::connect(
            preview->buttonPrint(), &QPushButton::clicked, preview, [this] { printPreviewOnBtnExportClicked(); });
        QObject::connect(
            preview->buttonDone(), &QPushButton::clicked, preview, [this] { printPreviewOnBtnCancelClicked(); });
        preview->setUrlForExport(path);
    } else {
        QObject::connect(
            preview->buttonDone(), &QPushButton::clicked, preview, [this] { printPreviewOnBtnDoneClicked(); });
    }
    preview->setPrintView(std::move(view), m_window.currentViewConfig());
    m_window.currentContentWillShowPrintPreview();

    // The window's own content is taken back whole when the preview goes (setCentralWidget would delete it).
    m_savedContent = window->takeCentralWidget();
    if (m_savedContent)
        m_savedContent->hide();
    m_hiddenToolBars.clear();
    // Only bars visible now are recorded, so one that was already hidden stays hidden after the
    // preview.
    for (QToolBar* bar : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (bar->isVisible()) {
            m_hiddenToolBars.append(bar);
            bar->hide();
        }
    }
    window->setCentralWidget(preview);
    preview->show();
    m_active = true;
    m_hidePending = false;
}

void PLPrintPreviewWindowSupport::printPreviewOnBtnDoneClicked()
{
    // A second click during the wait would otherwise store the settings again and start another
    // timer.
    if (!m_active || !m_preview || m_hidePending)
        return;
    PLPrintPreviewViewController* preview = m_preview;
    // A text being edited on the page is part of what Done stores.
    preview->centerView()->pageController()->endTextEditing();
    PLUndoManager* edits = preview->undoManager();
    PLDocument* document = m_window.previewDocument();
    PLProject* project = document ? document->project() : nullptr;
    // Stored only when something was changed, whatever the remember switch says.
    if (edits && edits->canUndo() && preview->printInfo()) {
        PLContentViewDisplayConfig* config = m_window.currentViewConfig();
        // The group makes clearing the view's settings and setting the project's a single undo
        // step. This is the document's manager; canUndo() above asks the preview's, which tells
        // whether anything was edited.
        PLUndoManager* documentUndo = document ? document->undoManager() : nullptr;
        if (documentUndo)
            documentUndo->beginUndoGrouping();
        if (preview->shouldSavePrintinfoForCurrentView() && config) {
            config->setPrintInfo(preview->printInfo());
        } else {
            // The settings go to one place: the view's own entry is cleared when the project takes
            // them.
            if (config)
                config->setPrintInfo(nullptr);
            if (project)
                project->setPrintInfo(preview->printInfo());
        }
        if (documentUndo) {
            documentUndo->setActionName(PLLocalizedString(
                QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionProjectPrintInfoChange")));
            documentUndo->endUndoGrouping();
        }
    }
    scheduleHide();
}

void PLPrintPreviewWindowSupport::printPreviewOnBtnCancelClicked()
{
    if (!m_active || m_hidePending)
        return;
    scheduleHide();
}

void PLPrintPreviewWindowSupport::printPreviewOnBtnExportClicked()
{
    if (!m_active || !m_preview || m_hidePending)
        return;
    QString error;
    // A failed export keeps the preview open and says why.
    if (!m_preview->exportPdf(&error)) {
        // m_hidePending is still false here, so Export can be clicked again. An empty message is
        // recorded but opens no popover.
        m_lastExportError = error;
        if (!error.isEmpty())
            PLErrorPopover::showRelativeToRect(
                QRectF(m_preview->buttonPrint()->rect()), m_preview->buttonPrint(), error);
        return;
    }
    m_lastExportError.clear();
    // A successful export finishes as Done does, so changed settings are stored too.
    printPreviewOnBtnDoneClicked();
}

void PLPrintPreviewWindowSupport::scheduleHide()
{
    m_hidePending = true;
    std::weak_ptr<bool> alive = m_alive;
    // The preview is the timer's context, so its deletion cancels the call. It can outlive this
    // object, because its deletion is deferred, and the weak pointer covers that: once m_alive is
    // released, the hide is skipped.
    QTimer::singleShot(10, m_preview, [this, alive] {
        if (!alive.expired())
            hidePrintPreview();
    });
}

void PLPrintPreviewWindowSupport::hidePrintPreview()
{
    // Reached from the timer, the destructor and windowWillClose(); whichever comes second finds
    // nothing to do.
    if (!m_active)
        return;
    m_active = false;
    m_hidePending = false;
    QMainWindow* window = m_window.previewWindow();
    if (window) {
        QWidget* preview = window->takeCentralWidget();
        if (m_savedContent) {
            window->setCentralWidget(m_savedContent);
            m_savedContent->show();
        }
        for (const QPointer<QToolBar>& bar : std::as_const(m_hiddenToolBars)) {
            if (bar)
                bar->show();
        }
        // The keyboard goes back to where it was; a view that built that widget again meanwhile (the board's
        // columns) takes it itself.
        if (m_savedFocus && m_savedFocus->isVisible())
            m_savedFocus->setFocus();
        else
            m_window.currentContentTakesKeyboard();
        // Nothing of the preview may run once the window has its content back: its print view refers to
        // the document, which may close before the deferred deletion.
        if (m_preview) {
            m_preview->statusHandler = nullptr;
            m_preview->detach();
        }
        if (preview)
            preview->deleteLater();
    }
    m_hiddenToolBars.clear();
    m_savedContent = nullptr;
    m_savedFocus = nullptr;
    m_preview = nullptr;
    // Not from the destructor: the window that owns this is going away.
    if (*m_alive)
        m_window.printPreviewDidHide();
}

PLPrintPreviewViewController* PLPrintPreviewWindowSupport::preview() const
{
    return m_preview;
}

PLUndoManager* PLPrintPreviewWindowSupport::undoManager() const
{
    if (m_active && m_preview)
        return m_preview->undoManager();
    PLDocument* document = m_window.previewDocument();
    return document ? document->undoManager() : nullptr;
}

bool PLPrintPreviewWindowSupport::validateAction(const QString& action) const
{
    if (m_active)
        return false;
    if (action == ShowPrintPreviewAction)
        return !m_window.currentContentIsEditing();
    return true;
}

void PLPrintPreviewWindowSupport::windowWillClose()
{
    if (m_active) {
        // Done merely schedules the hide, so the second call takes the preview down at once. If
        // Cancel was clicked just before, m_hidePending makes Done return early and the edits are
        // not stored.
        printPreviewOnBtnDoneClicked();
        hidePrintPreview();
    }
}
