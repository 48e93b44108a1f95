// The document window's overlays (print preview, image preview) and its exchange commands: export,
// import, templates and sharing.

#include "document/PLDocument.h"
#include "document/PLDocumentTypes.h"
#include "document/ui/PLDocumentController.h"
#include "document/ui/PLTemplateChooserSheetController.h"
#include "exchange/PLExportDispatch.h"
#include "exchange/PLExportImageSize.h"
#include "exchange/PLExportOptions.h"
#include "exchange/PLProjectImport.h"
#include "filters/PLFilterDescription.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLSafeFile.h"
#include "platform/PLUndoManager.h"
#include "printing/views/PLPrintTableView.h"
#include "shell/ui/PLApplicationController.h"
#include "shell/ui/PLContentLayoutView.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLFeedbackPopoverController.h"
#include "shell/ui/PLFilterPopUpButton.h"
#include "shell/ui/PLImagePreviewView.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLSharingServices.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace {

// Looks a key up in the LocalizableStrings table. The picture-size offer and the partly-written
// notice belong to another table, PLExportPropsSheetStrings, and call PLLocalizedString directly.
QString localizable(const QString& key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), key);
}

/// The parts of an imported file that made nothing, one a line; a long list ends with how many more there are.
QString leftOutList(const QStringList& parts)
{
    // Keeps the alert short: 15 parts give 12 lines and a closing line that counts the other 3,
    // while exactly 12 give no closing line.
    constexpr qsizetype Shown = 12;
    QStringList lines = parts.mid(0, Shown);
    if (parts.size() > Shown)
        lines.append(localizable(QStringLiteral("PLImportLeftOutMore")).arg(parts.size() - Shown));
    return lines.join(u'\n');
}

/// The extension of each export tag this build writes; empty where the format still needs its options
/// sheet (delimited text, images).
QString exportExtensionForTag(int64_t tag)
{
    // Tags 2 and 5 fall to the default. The empty answer is what canExportTag and exportCommand
    // test to refuse a tag when no options sheet is installed.
    switch (tag) {
    case 1:
        return QStringLiteral("xml");
    case 3:
        return QStringLiteral("ics");
    case 4:
        return QStringLiteral("opml");
    case 6:
        return QStringLiteral("pdf");
    default:
        return {};
    }
}

/// The document's name without extension: its file's, or the display name of an unsaved document.
QString documentBaseName(const PLDocument* document)
{
    if (!document)
        return {};
    // Only the last suffix is dropped, so "plan.v2.plp6" gives "plan.v2". A null document gives an
    // empty name, which shareCopy replaces with a fallback.
    if (!document->filePath().isEmpty())
        return QFileInfo(document->filePath()).completeBaseName();
    return QFileInfo(document->displayName()).completeBaseName();
}

} // namespace

// The print preview.

bool PLDocumentWindowController::isPrintPreviewActive() const
{
    // True for either overlay, not just printing. Since showPrintPreview, exportPdfWithPreview and
    // showImagePreview all test this first, the two previews can't cover the window at the same
    // time.
    return (m_printPreview && m_printPreview->isPrintPreviewActive()) || m_imagePreview;
}

QMainWindow* PLDocumentWindowController::previewWindow()
{
    return m_window;
}

PLContentViewDisplayConfig* PLDocumentWindowController::currentViewConfig()
{
    // Null without a project, so callers have to test the result.
    PLProject* project = this->project();
    return project ? project->currentConfig() : nullptr;
}

std::unique_ptr<PLPrintView> PLDocumentWindowController::currentContentPrintView()
{
    // The caller owns the returned view; it is null when no content view is current.
    return m_currentView ? m_currentView->printView() : nullptr;
}

void PLDocumentWindowController::currentContentWillShowPrintPreview()
{
    // Ends an edit in progress through abortEditing before the preview covers the content.
    if (m_currentView)
        m_currentView->abortEditing();
}

bool PLDocumentWindowController::currentContentIsEditing() const
{
    return m_currentView && m_currentView->inEditing();
}

void PLDocumentWindowController::showPrintPreview()
{
    // The test also covers the image preview, so a print request made while a picture is shown
    // does nothing.
    if (isPrintPreviewActive() || !m_document)
        return;
    m_printPreview->showPrintPreview();
    setNeedsValidateToolbar();
}

void PLDocumentWindowController::exportPdfWithPreview(const QString& path)
{
    // With either preview already up, or no document, this returns without writing a file and
    // without an alert.
    if (isPrintPreviewActive() || !m_document)
        return;
    m_printPreview->exportPdfWithPreview(path);
    setNeedsValidateToolbar();
}

void PLDocumentWindowController::printPreviewDidHide()
{
    // The toolbar was validated while the preview stopped every command: its items come back now, not at the
    // next event that happens to validate them.
    validateToolbarItems();
}

void PLDocumentWindowController::currentContentTakesKeyboard()
{
    // Puts the keyboard focus on the left view of the current content; without a current view or a
    // left view the focus stays where it is.
    if (PLContentClientView* left = m_currentView ? m_currentView->leftView() : nullptr)
        left->setFocus(Qt::OtherFocusReason);
}

void PLDocumentWindowController::printPreviewOnBtnDoneClicked()
{
    m_printPreview->printPreviewOnBtnDoneClicked();
}

void PLDocumentWindowController::printPreviewOnBtnCancelClicked()
{
    m_printPreview->printPreviewOnBtnCancelClicked();
}

void PLDocumentWindowController::printPreviewOnBtnExportClicked()
{
    m_printPreview->printPreviewOnBtnExportClicked();
}

PLUndoManager* PLDocumentWindowController::printPreviewUndoManager() const
{
    // The preview's undo manager is answered whenever the preview object exists, whether or not it
    // is showing. The document's manager is only the fallback, and null is possible when both are
    // absent.
    return m_printPreview ? m_printPreview->undoManager() : (m_document ? m_document->undoManager() : nullptr);
}

void PLDocumentWindowController::windowWillClose()
{
    if (m_printPreview)
        m_printPreview->windowWillClose();
    // Hiding puts the saved content back as the central widget. While the picture is shown that
    // content is outside the window, which therefore would not delete it along with its own
    // children.
    if (m_imagePreview)
        hideImagePreview();
}

// The image preview.

void PLDocumentWindowController::showImagePreview(const QImage& image, const QRectF& fromRect)
{
    // Besides a missing window, this refuses to start over a running preview: a second call would
    // otherwise save the first preview as if it were the content to bring back.
    if (isPrintPreviewActive() || !m_window || !m_window->centralWidget())
        return;
    QWidget* content = m_window->centralWidget();
    // The snapshot has to be taken while the content is still in place and visible; the preview
    // receives it as its background.
    const QImage background = content->grab().toImage();
    if (m_toolbar) {
        // Disabling the actions is not enough for widgets placed in the toolbar, so its direct
        // child widgets are disabled as well. hideImagePreview enables those children again and
        // leaves the actions to validation.
        for (QAction* item : m_toolbar->actions())
            item->setEnabled(false);
        for (QWidget* child : m_toolbar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->setEnabled(false);
    }
    // Read before the content is taken out and hidden, because hiding a widget that holds the
    // focus makes it lose it.
    m_savedFocus = m_window->focusWidget();
    // Taken out whole: setCentralWidget over it would delete it.
    m_savedContent = m_window->takeCentralWidget();
    m_savedContent->hide();
    auto* preview = new PLImagePreviewView;
    m_imagePreview = preview;
    // The preview closes itself through this handler, so hideImagePreview can run inside a call
    // made by the preview. That is why it must not delete the preview at once.
    preview->setHideImagePreviewHandler([this] { hideImagePreview(); });
    m_window->setCentralWidget(preview);
    // The content keeps its size after it is taken out, so the preview gets the right geometry
    // now, before the window's layout has run, and showImage can work with it.
    preview->resize(content->size());
    preview->show();
    QRectF start = fromRect;
    PLContentClientView* left = m_currentView ? m_currentView->leftView() : nullptr;
    if (left) {
        // The given rectangle is in the left view's coordinates, while the preview fills the
        // content's area, so its corner is mapped from one to the other. The mapping still works
        // on the hidden content, as the left view remains its descendant.
        const QPoint origin = left->mapTo(content, fromRect.topLeft().toPoint());
        // mapTo takes whole pixels, so the fraction lost in rounding is added back. With x = 10.6
        // the point 11 is mapped, say to 211, and the difference of -0.4 gives 210.6. Only the
        // corner moves; the size stays.
        start.moveTopLeft(QPointF(origin) + (fromRect.topLeft() - fromRect.topLeft().toPoint()));
    }
    preview->setFocus(Qt::OtherFocusReason);
    preview->showImage(image, start, background);
}

PLImagePreviewView* PLDocumentWindowController::imagePreviewView() const
{
    return m_imagePreview;
}

void PLDocumentWindowController::hideImagePreview()
{
    // Makes a second call harmless: the first one clears m_imagePreview, so a close after the
    // preview has gone finds nothing to do.
    if (!m_imagePreview || !m_window)
        return;
    // The preview is taken out before the content goes back, since setCentralWidget would delete
    // the widget it replaces, possibly while that widget's own handler is running.
    QWidget* preview = m_window->takeCentralWidget();
    if (m_savedContent) {
        m_window->setCentralWidget(m_savedContent);
        m_savedContent->show();
    }
    // Comes after the content is back in the window and shown, as a hidden widget can't take the
    // focus.
    if (m_savedFocus)
        m_savedFocus->setFocus(Qt::OtherFocusReason);
    m_savedContent = nullptr;
    m_savedFocus = nullptr;
    // Must be cleared before validateToolbarItems below, because isPrintPreviewActive reads this
    // pointer and would still report an active preview.
    m_imagePreview = nullptr;
    if (preview)
        preview->deleteLater();
    if (m_toolbar) {
        for (QWidget* child : m_toolbar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->setEnabled(true);
    }
    validateToolbarItems();
}

// Alerts.

void PLDocumentWindowController::showAlert(const QString& text, const QString& informative, PLAlertStyle style)
{
    // Clears what an earlier alert left, so the stored details belong to the latest alert.
    m_lastAlertDetails.clear();
    showAlertBox(text, informative, style, QString());
}

void PLDocumentWindowController::showAlertWithDetails(
    const QString& text, const QString& informative, const QString& details)
{
    m_lastAlertDetails = details;
    showAlertBox(text, informative, PLAlertStyle::Warning, details);
}

// Both public forms of alert end here. The box is window-modal and opened without waiting, so the
// caller goes on before the user has answered, and the box deletes itself when closed.
void PLDocumentWindowController::showAlertBox(
    const QString& text, const QString& informative, PLAlertStyle style, const QString& details)
{
    // Recorded before the window is tested, so the text of the last alert is kept even when there
    // is no window to show it on. Title and informative text are joined by a line break.
    m_lastAlertText = informative.isEmpty() ? text : text + QLatin1Char('\n') + informative;
    if (!m_window)
        return;
    const QMessageBox::Icon icon
        = style == PLAlertStyle::Informational ? QMessageBox::Information : QMessageBox::Warning;
    // Titled by the document: the message itself would be cut in a title bar.
    auto* box = new QMessageBox(icon, m_window->windowTitle(), text, QMessageBox::Ok, m_window);
    box->setInformativeText(informative);
    if (!details.isEmpty())
        box->setDetailedText(details);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Export.

bool PLDocumentWindowController::canExportTag(int64_t tag)
{
    // With an options sheet installed tags 1 to 6 are all accepted; without it only those with an
    // extension of their own, which are 1, 3, 4 and 6.
    if (runExportOptionsSheet)
        return tag >= 1 && tag <= 6;
    return !exportExtensionForTag(tag).isEmpty();
}

void PLDocumentWindowController::exportCommand(int64_t tag)
{
    // An installed sheet takes over the whole command, including the choice of file; the save
    // panel below serves only when there is none.
    if (runExportOptionsSheet) {
        runExportOptionsSheet(this, tag, selectedEntries());
        return;
    }
    const QString extension = exportExtensionForTag(tag);
    if (extension.isEmpty() || !m_window)
        return;
    auto* dialog = new QFileDialog(m_window);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    PLDocumentController::prepareCopyPanel(dialog, m_document, extension);
    // The panel is open while the event loop runs, so the controller can be gone when the user
    // chooses. The weak pointer doesn't keep it alive but tells the lambda whether `this` may
    // still be used.
    std::weak_ptr<bool> alive = m_alive;
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [this, alive, extension](const QString& path) {
        if (alive.expired() || path.isEmpty())
            return;
        QVariantMap options { { QStringLiteral("FileExtension"), extension } };
        // Layout 1 is what sends a PDF through the print preview in exportTo; other formats carry
        // no such entry.
        if (extension == QLatin1String("pdf"))
            options.insert(QStringLiteral("PLMappingInfoPdfPageLayout"), 1);
        // The selection is read when the file is chosen, not when the panel opens.
        options.insert(QStringLiteral("SelectedEntries"), QVariant::fromValue(selectedEntries()));
        exportTo(path, options);
    });
    dialog->open();
}

// Picks one of three ways: a PDF with layout 1 goes to the print preview, a picture for which a
// scale is offered asks the user first, and the rest is written by exportNow after a short delay.
void PLDocumentWindowController::exportTo(const QString& path, const QVariantMap& options)
{
    const QString extension = options.value(QStringLiteral("FileExtension")).toString().toLower();
    if (extension == QLatin1String("pdf") && options.value(QStringLiteral("PLMappingInfoPdfPageLayout")).toInt() == 1) {
        // The export options name no sharing application on Linux: the PDF is written and nothing else opens.
        exportPdfWithPreview(path);
        return;
    }
    // A scale of 0 means there is nothing to offer and the export continues. Above 0 this call
    // ends without writing; the file is written only if the user accepts.
    if (const double scale = m_window ? exportImageScaleToOffer(*this, options) : 0; scale > 0) {
        offerPictureAtScale(path, options, scale);
        return;
    }
    setCurrentStatus2(localizable(QStringLiteral("Saving")), PLStatusKind::Working);
    std::weak_ptr<bool> alive = m_alive;
    // The export runs in the user interface's thread, so the delay gives the event loop time to
    // paint the "Saving" status first. The document may have gone meanwhile, hence the second
    // test.
    QTimer::singleShot(100, m_window, [this, alive, path, options] {
        if (!alive.expired() && m_document)
            exportNow(path, options);
    });
}

// Accepting the offer calls exportTo again with the same path and the scale added to the options.
// Cancelling writes nothing and leaves the status line untouched, since "Saving" is set only later
// in exportTo.
void PLDocumentWindowController::offerPictureAtScale(const QString& path, const QVariantMap& options, double scale)
{
    const auto text = [](const char* key) {
        return PLLocalizedString(QStringLiteral("PLExportPropsSheetStrings"), QLatin1String(key));
    };
    // Rounded for the text only: a scale of 0.333 is shown as 33 percent, while the options carry
    // the exact value.
    const int percent = int(std::lround(scale * 100));
    const QSize pixels = exportImagePixelSize(imagePictureSize(), scale);
    auto* box = new QMessageBox(m_window);
    box->setIcon(QMessageBox::Information);
    box->setText(text("PLExportPictureScaleTitle"));
    box->setInformativeText(text("PLExportPictureScaleMessage").arg(percent).arg(pixels.width()).arg(pixels.height()));
    QPushButton* smaller = box->addButton(text("PLExportPictureScaleButton").arg(percent), QMessageBox::AcceptRole);
    box->addButton(localizable(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    box->setDefaultButton(smaller);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    std::weak_ptr<bool> alive = m_alive;
    // A copy, because the caller's options are a const reference that no longer exists when the
    // button is clicked.
    QVariantMap scaled = options;
    scaled.insert(PLExportOptionImageScale, scale);
    QObject::connect(
        box, &QMessageBox::buttonClicked, m_window, [this, alive, smaller, path, scaled](QAbstractButton* button) {
            if (!alive.expired() && button == smaller)
                exportTo(path, scaled);
        });
    box->open();
}

// Does the writing and reports the outcome. False means no project or a failed export; true covers
// a partly written file too, which is announced through the notice.
bool PLDocumentWindowController::exportNow(const QString& path, const QVariantMap& options)
{
    PLProject* project = this->project();
    if (!project)
        return false;
    PLError error;
    QString notice;
    // The status says "saved" only when the file is there; a failure is said in an alert, and the status line
    // loses its "Saving" and its spinner.
    if (!exportDataWithUrl(*project, path, options, &error, &notice)) {
        // The empty text removes "Saving" before the alert opens.
        setCurrentStatus2(QString(), PLStatusKind::Done);
        showAlert(error.localizedDescription(), error.localizedFailureReason());
        return false;
    }
    setCurrentStatus2(localizable(QStringLiteral("SavingDone")), PLStatusKind::Done);
    if (!notice.isEmpty())
        showAlert(
            PLLocalizedString(QStringLiteral("PLExportPropsSheetStrings"), QStringLiteral("PLExportPartlyWritten")),
            notice);
    return true;
}

// Templates.

void PLDocumentWindowController::saveAsTemplate()
{
    if (!m_window)
        return;
    // Offers the template chooser or a plain file. The box is not waited for; the clicked button
    // decides what happens in the handler below.
    auto* box = new QMessageBox(m_window);
    box->setIcon(QMessageBox::Information);
    box->setText(localizable(QStringLiteral("PLSaveAsTemplateTitle")));
    box->setInformativeText(localizable(QStringLiteral("PLSaveAsTemplateMessage")));
    QPushButton* chooser
        = box->addButton(localizable(QStringLiteral("PLSaveAsTemplateButtonTitle")), QMessageBox::AcceptRole);
    QPushButton* file
        = box->addButton(localizable(QStringLiteral("Save")) + QStringLiteral("..."), QMessageBox::ActionRole);
    box->addButton(localizable(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    std::weak_ptr<bool> alive = m_alive;
    QObject::connect(box, &QMessageBox::buttonClicked, m_window, [this, alive, chooser, file](QAbstractButton* button) {
        if (alive.expired())
            return;
        if (button == chooser)
            QTimer::singleShot(100, m_window, [this, alive] {
                if (!alive.expired())
                    saveTemplateToChooser();
            });
        else if (button == file)
            QTimer::singleShot(100, m_window, [this, alive] {
                if (!alive.expired())
                    saveTemplateToFile();
            });
    });
    box->open();
}

void PLDocumentWindowController::saveTemplateToChooser()
{
    if (m_window && m_document)
        PLTemplateChooserSheetController::runModalSheetForWindow(m_window, m_document);
}

void PLDocumentWindowController::saveTemplateToFile()
{
    if (!m_window)
        return;
    auto* dialog = new QFileDialog(m_window);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Prepares the panel as exportCommand does, here with the template extension plt6.
    PLDocumentController::prepareCopyPanel(dialog, m_document, QStringLiteral("plt6"));
    std::weak_ptr<bool> alive = m_alive;
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [this, alive](const QString& path) {
        if (!alive.expired() && !path.isEmpty())
            writeTemplateToPath(path);
    });
    dialog->open();
}

// Returns true only when the file was written. A failed write is shown in an alert, but a missing
// project returns false silently.
bool PLDocumentWindowController::writeTemplateToPath(const QString& path)
{
    PLProject* project = this->project();
    if (!project)
        return false;
    PLError error;
    if (!project->writeNativeFile(path, true, &error)) {
        showAlert(localizable(QStringLiteral("PLSaveTemplateFailed")), error.localizedFailureReason());
        return false;
    }
    return true;
}

// Import.

void PLDocumentWindowController::switchToTaskViewForImport()
{
    // Leaves a task view the user has already chosen as it is; from other views it goes to
    // PLTaskGantt.
    if (!isTaskView())
        onViewEntryClicked(QStringLiteral("PLTaskGantt"));
}

void PLDocumentWindowController::importTasks()
{
    if (!m_window)
        return;
    auto* dialog = new QFileDialog(m_window);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    PLDocumentController::prepareOpenPanel(dialog);
    QStringList types;
    for (const QString& type : importableTypesForTasks()) {
        // Delimited text needs the text import's sheet.
        if (!runTextImportSheet && (type == QLatin1String("csv") || type == QLatin1String("txt")))
            continue;
        types.append(type);
    }
    dialog->setNameFilters(fileTypeFilters(types));
    std::weak_ptr<bool> alive = m_alive;
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [this, alive](const QString& path) {
        if (!alive.expired() && !path.isEmpty())
            importTasksFromPath(path);
    });
    dialog->open();
}

void PLDocumentWindowController::importTasksFromPath(const QString& path)
{
    PLProject* project = this->project();
    if (!project)
        return;
    // Lowercased, so "Plan.CSV" is treated as csv.
    const QString extension = QFileInfo(path).suffix().toLower();
    const bool text = extension == QLatin1String("csv") || extension == QLatin1String("txt");
    if (text && !runTextImportSheet) {
        showAlert(
            localizable(QStringLiteral("PLImportFailed")), localizable(QStringLiteral("PLTextImportUnavailable")));
        return;
    }
    // Must come before the row is asked for: the switch can replace m_currentView, and the row has
    // to come from the task view's left side. Without a left view the tasks go in at row 0.
    switchToTaskViewForImport();
    const uint64_t row
        = m_currentView && m_currentView->leftView() ? m_currentView->leftView()->rowIndexForInsertTasks() : 0;
    if (text) {
        // The sheet receives the project and the row and carries on from here; the error handling
        // below is for the other formats only.
        runTextImportSheet(path, project, row, m_window);
        return;
    }
    PLError error;
    QStringList notImported;
    // A refused file says why, as a project import does: nothing happening would leave the user guessing.
    if (!loadTasksFromUrl(*project, path, {}, row, &error, nullptr, &notImported))
        showAlert(error.localizedDescription(), error.localizedFailureReason());
    else if (!notImported.isEmpty())
        showAlert(
            localizable(QStringLiteral("PLImportLeftOut")), leftOutList(notImported), PLAlertStyle::Informational);
}

void PLDocumentWindowController::importProject()
{
    if (!m_window)
        return;
    auto* dialog = new QFileDialog(m_window);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    PLDocumentController::prepareOpenPanel(dialog);
    dialog->setNameFilters(fileTypeFilters(importableTypesForProjects()));
    std::weak_ptr<bool> alive = m_alive;
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [this, alive](const QString& path) {
        if (alive.expired() || path.isEmpty())
            return;
        // After the panel has gone.
        QTimer::singleShot(0, m_window, [this, alive, path] {
            if (!alive.expired())
                importProjectFromPath(path);
        });
    });
    dialog->open();
}

void PLDocumentWindowController::importProjectFromPath(const QString& path)
{
    PLProject* project = this->project();
    if (!project)
        return;
    switchToTaskViewForImport();
    // Asked for after the switch to a task view, as in importTasksFromPath, with row 0 when there
    // is no left view.
    const uint64_t row
        = m_currentView && m_currentView->leftView() ? m_currentView->leftView()->rowIndexForInsertTasks() : 0;
    PLError error;
    // A refused file answers an empty project, never none: the error tells.
    loadProjectFromUrl(*project, path, row, &error);
    if (!error.isNull())
        showAlert(error.localizedDescription(), error.localizedFailureReason());
}

// Sharing.

QMenu* PLDocumentWindowController::sharePopupMenu()
{
    if (!m_sharePopupMenu) {
        m_sharePopupMenu = new QMenu(m_window);
        auto* holder = m_sharePopupMenu->addAction(QStringLiteral("Send a Copy"));
        holder->setMenu(new QMenu(m_sharePopupMenu));
        PLApplicationController::recursiveProcessMenuTitles(m_sharePopupMenu);
    }
    // Runs on each call, not only when the menu is first made. A chosen service comes back through
    // performMenuItem, which passes its identifier to shareCopy.
    PLApplicationController::buildSharingMenues(m_sharePopupMenu, [this](QAction* item) { performMenuItem(item); });
    // The services themselves are the pop-up's items.
    QMenu* services = m_sharePopupMenu->actions().value(0) ? m_sharePopupMenu->actions().value(0)->menu() : nullptr;
    auto* popup = new QMenu(m_window);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    if (services) {
        for (QAction* item : services->actions())
            popup->addAction(item);
    }
    validateMenu(popup);
    return popup;
}

void PLDocumentWindowController::onShareToolbarButtonClicked()
{
    QMenu* popup = sharePopupMenu();
    QAction* item = toolbarItemWithIdentifier(QStringLiteral("PLToolbarItemShare"));
    QWidget* button = item && m_toolbar ? m_toolbar->widgetForAction(item) : nullptr;
    // Opens just below the button's lower left corner, or at the mouse pointer when the toolbar
    // has no widget for the item.
    const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
    popup->popup(at);
}

// Writes a copy of the project to a temporary folder and hands it to the service. Returns the
// copy's path, or an empty string on failure; a path only means the service was started, as a mail
// program can still fail later.
QString PLDocumentWindowController::shareCopy(const QString& serviceIdentifier)
{
    PLProject* project = this->project();
    PLSharingServices::Service service;
    if (!project || !PLSharingServices::serviceWithIdentifier(serviceIdentifier, &service))
        return {};
    const QByteArray archive = project->exportPLPFileAsTemplate(false);
    const QString folder = PLSharingServices::privateTemporaryFolder();
    // Checked before anything is written; an empty archive or folder ends the call without an
    // alert.
    if (archive.isEmpty() || folder.isEmpty())
        return {};
    // A document saved as "Plan.plp6" is sent under the name "Plan.plp6" again; one without a name
    // becomes "Project.plp6".
    QString name = documentBaseName(m_document);
    if (name.isEmpty())
        name = QStringLiteral("Project");
    // The current archive is a version-6 file: named so, the receiver's program reads it with the right
    // reader.
    const QString path = QDir(folder).filePath(name + QStringLiteral(".plp6"));
    PLError failure;
    if (!writeFileAtomically(archive, path, &failure)) {
        showAlert(localizable(QStringLiteral("PLShareFailed")), failure.localizedFailureReason());
        return {};
    }
    QString error;
    // A mail program that gives up after starting (no mail client set up) is shown too: a failure must not
    // look like a copy handed over.
    std::weak_ptr<bool> alive = m_alive;
    // Can be called after shareCopy has returned, so it holds its own copy of the weak pointer and
    // uses the controller only while that is valid. A copy handed over needs no message.
    const auto outcome = [this, alive](bool handedOver, const QString& message) {
        if (handedOver || alive.expired())
            return;
        // What the mail program printed (a URL-encoded command line) is no text for a user.
        showAlertWithDetails(
            localizable(QStringLiteral("PLShareFailed")), localizable(QStringLiteral("PLShareMailNoClient")), message);
    };
    // Covers a service that could not be started, with the reason in `error`; later failures
    // arrive through `outcome`.
    if (!PLSharingServices::perform(service, { path }, &error, outcome)) {
        showAlert(localizable(QStringLiteral("PLShareFailed")), error);
        return {};
    }
    return path;
}

void PLDocumentWindowController::shareAppointments()
{
    PLIndexSet resources;
    PLProject* project = this->project();
    if (project && isResourceView() && m_currentView) {
        // Selected rows are turned into project indexes, as a row's position in the view need not
        // be its index in the project. Rows that hold no resource, or one the project doesn't
        // know, are skipped.
        for (const uint64_t row : m_currentView->selectedEntries().indexes()) {
            if (auto* resource = dynamic_cast<PLResource*>(m_currentView->entryAtIndex(row))) {
                const uint64_t index = project->indexOfResource(resource);
                if (index != PLNotFound)
                    resources.add(index);
            }
        }
    }
    // The sheet also opens with an empty set, which is what it gets outside the resource view or
    // with nothing selected.
    if (runShareAppointmentsSheet)
        runShareAppointmentsSheet(this, resources);
}

// Feedback.

QMenu* PLDocumentWindowController::feedbackMenu()
{
    // Built on first use and kept, so later calls return the same menu.
    if (!m_feedbackMenu) {
        m_feedbackMenu = new QMenu(m_window);
        const char* const kinds[][2] = { { "TellUsWhatYouLike", "PLSmileyHappyTemplate" },
            { "TellUsWhatCanBeBetter", "PLSmileySadTemplate" }, { "SupportRequest", "PLSmileySupportTemplate" } };
        // The tag doubles as the row in `kinds`, so reordering the table also changes which tag
        // each title carries. The loop bound must match the number of rows.
        for (int64_t tag = 0; tag < 3; ++tag) {
            QAction* item = PLMenuItemInfo::addItem(m_feedbackMenu, localizable(QString::fromLatin1(kinds[tag][0])),
                PLCommandId::RunFeedbackPanelFromMenu, tag, {}, [this](QAction* chosen) { performCommand(chosen); });
            item->setIcon(QIcon(QStringLiteral(":/images/%1.svg").arg(QString::fromLatin1(kinds[tag][1]))));
        }
    }
    return m_feedbackMenu;
}

void PLDocumentWindowController::runFeedbackPanel()
{
    // A form still open is put away before the menu appears.
    if (PLFeedbackPopoverController* form = PLFeedbackPopoverController::sharedFeedbackController())
        form->hidePopover();
    QAction* item = toolbarItemWithIdentifier(QStringLiteral("PLToolbarFeedbackItem"));
    QWidget* button = item && m_toolbar ? m_toolbar->widgetForAction(item) : nullptr;
    const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height() + 2)) : QCursor::pos();
    feedbackMenu()->popup(at);
}

void PLDocumentWindowController::showFeedbackForm(int type)
{
    QAction* item = toolbarItemWithIdentifier(QStringLiteral("PLToolbarFeedbackItem"));
    // The form can be asked for while the toolbar is hidden; it is then attached to the window
    // instead of a button nobody can see.
    QWidget* button = item && m_toolbar && m_toolbar->isVisible() ? m_toolbar->widgetForAction(item) : nullptr;
    PLFeedbackPopoverController::showForButton(button ? button : m_window, type);
}

// The menu bar's dynamic items.

void PLDocumentWindowController::performMenuItem(QAction* item)
{
    // Validated again at the moment of the choice, since the state may have changed after the menu
    // was built.
    if (!item || !validateUserInterfaceItem(item))
        return;
    const PLCommandId command = PLMenuItemInfo::commandId(item);
    const int64_t tag = PLMenuItemInfo::tag(item);
    if (command == PLCommandId::OnFilterClicked && tag == PLFilterPopUpButton::FilterTag) {
        // The item names its filter by identity; the toolbar's pop-up applies it as its own choice would.
        const auto filter = PLMenuItemInfo::representedObject(item).value<quintptr>();
        if (m_filterButton) {
            for (int index = 0; index < m_filterButton->count(); ++index) {
                // Only the address is compared; the number from the item is never turned back into
                // a pointer. If the pop-up no longer holds that filter, no index matches and
                // nothing is applied.
                if (quintptr(m_filterButton->filterAt(index).get()) == filter) {
                    m_filterButton->performItemAtIndex(index);
                    break;
                }
            }
        }
        // Ends here even without a match or a filter button, so a filter item never reaches
        // performCommand.
        return;
    }
    if (command == PLCommandId::ShareCopy) {
        // The returned path isn't needed here, as shareCopy shows its own alerts.
        shareCopy(PLMenuItemInfo::representedObject(item).toString());
        return;
    }
    performCommand(item);
}
