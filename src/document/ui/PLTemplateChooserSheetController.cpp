// The chooser's sheet and panel: picking a template, saving a document as a template, adding a template file.

#include "document/ui/PLTemplateChooserSheetController.h"

#include "document/PLDocument.h"
#include "document/PLUserTemplates.h"
#include "document/ui/PLDocumentController.h"
#include "document/ui/PLTemplateChooserDelegate.h"
#include "document/ui/PLTemplateChooserViewController.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLSafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QScrollArea>

namespace {

// A QPointer, so current() gives null if the controller is deleted without passing through
// finish().
QPointer<PLTemplateChooserSheetController> s_currentChooserSheet;

QString chooserSheetText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLTemplateChooserStrings"), QLatin1String(key));
}

} // namespace

PLTemplateChooserSheetController::PLTemplateChooserSheetController()
{
    // Every result other than Accepted counts as Cancel, so finish() gets 1 or 0.
    connect(window(), &QDialog::finished, this, [this](int result) { finish(result == QDialog::Accepted ? 1 : 0); });
}

void PLTemplateChooserSheetController::initView()
{
    viewController()->setShowRecentsFiles(false);
    viewController()->initData();
}

void PLTemplateChooserSheetController::addTemplate(const QString& name)
{
    // Set before begin() runs, which reads it to decide where the keyboard starts.
    m_addTemplate = true;
    viewController()->addTemplate(name);
}

QString PLTemplateChooserSheetController::selectedTemplate() const
{
    return viewController()->selectedTemplate();
}

QImage PLTemplateChooserSheetController::makeThumbnail(const QImage& image)
{
    return PLDocumentController::makeThumbnail(image);
}

PLTemplateChooserSheetController* PLTemplateChooserSheetController::current()
{
    return s_currentChooserSheet;
}

// done() hides the dialog and emits finished, which brings the answer to finish(1). Once the
// dialog is hidden, a further OK does nothing.
void PLTemplateChooserSheetController::onOkButtonClicked()
{
    if (window() && window()->isVisible())
        window()->done(QDialog::Accepted);
}

void PLTemplateChooserSheetController::onCancelButtonClicked()
{
    // A visible dialog is ended here and answers through its signals. When Escape has already
    // hidden it, the base class calls this from the rejected signal, and the answer goes to
    // finish() directly.
    if (window() && window()->isVisible())
        window()->done(QDialog::Rejected);
    else
        finish(0);
}

void PLTemplateChooserSheetController::begin(std::function<void(int)> handler)
{
    m_handler = std::move(handler);
    s_currentChooserSheet = this;
    QDialog* sheet = window();
    // setParent() hides a widget, so it comes before open(). The Qt::Dialog flag keeps the sheet a
    // window of its own instead of a child drawn inside m_onWindow.
    if (m_onWindow) {
        // A sheet: modal to its window only.
        sheet->setParent(m_onWindow, Qt::Dialog);
        sheet->open();
    } else {
        // The panel holds the whole application (open() would make it modal to a window it does not have);
        // show() returns at once as well.
        sheet->setWindowModality(Qt::ApplicationModal);
        sheet->show();
    }
    // Picking starts with the keyboard on the cards, as the chooser of a new document does: the arrows choose
    // at once. Saving a template starts in its name.
    if (!m_addTemplate)
        viewController()->collectionView()->setFocus(Qt::OtherFocusReason);
}

void PLTemplateChooserSheetController::finish(int answer)
{
    // One Cancel can arrive twice, through the rejected and the finished signal of the dialog; the
    // first arrival is the one that counts.
    if (m_finished)
        return;
    m_finished = true;
    // The handler runs before the completion because it does the work and sets m_written, which
    // the completion then receives.
    if (m_handler)
        m_handler(answer);
    if (m_completion)
        m_completion(answer, m_written);
    // A newer sheet may have taken the place meanwhile and must keep it.
    if (s_currentChooserSheet == this)
        s_currentChooserSheet = nullptr;
    // Deleted later because this runs inside a signal of the dialog, which the destructor deletes.
    deleteLater();
}

void PLTemplateChooserSheetController::failed(const QString& reason)
{
    // The user must not believe the template was kept.
    if (PLDocumentController* controller = PLDocumentController::sharedDocumentController())
        controller->showAlert(chooserSheetText("SaveTemplateFailed"), reason, m_onWindow);
}

PLTemplateChooserSheetController* PLTemplateChooserSheetController::runModalSheetForWindow(
    QWidget* window, PLTemplateChooserDelegate* delegate)
{
    auto* sheet = new PLTemplateChooserSheetController;
    sheet->setOnWindow(window);
    sheet->setDelegate(delegate);
    sheet->initView();
    sheet->begin([sheet](int answer) {
        const QString name = sheet->selectedTemplate();
        sheet->closeWindow();
        // The delegate is not owned, so it must still exist when the answer comes. Cancel is not
        // reported to it.
        if (answer == 1 && sheet->delegate())
            sheet->delegate()->templateChooserDidChooseTemplate(sheet, name);
    });
    return sheet;
}

PLTemplateChooserSheetController* PLTemplateChooserSheetController::runModalSheetForWindow(
    QWidget* window, PLDocument* document)
{
    // A saved document proposes its file name without the last suffix: "Plan.v2.abc" gives
    // "Plan.v2".
    QString proposed
        = document && !document->filePath().isEmpty() ? QFileInfo(document->filePath()).completeBaseName() : QString();
    if (proposed.isEmpty() && document) {
        const QString display = document->displayName();
        const qsizetype dot = display.lastIndexOf(u'.');
        // The text before the last dot is taken only if there is some: "Plan.abc" gives "Plan",
        // while ".abc" (dot at 0) and "Plan" (no dot, -1) stay whole.
        proposed = dot > 0 ? display.left(dot) : display;
    }
    auto* sheet = new PLTemplateChooserSheetController;
    sheet->setOnWindow(window);
    // No initView() is needed here, since entering save mode turns the recent files off and builds
    // the lists itself.
    sheet->addTemplate(proposed);
    sheet->begin([sheet, document](int answer) {
        const QString name = sheet->selectedTemplate();
        sheet->closeWindow();
        // The document may have been closed meanwhile (Quit from another window).
        PLDocumentController* controller = PLDocumentController::sharedDocumentController();
        // The search compares pointers without touching the document, so it has to come before the
        // first use of document below.
        if (answer != 1 || !document || (controller && !controller->documents().contains(document)))
            return;
        const QString target = uniqueTemplateFilePath(PLTemplateChooserViewController::templatesFolder(), name);
        if (target.isEmpty() || !document->project()) {
            sheet->failed(chooserSheetText("TemplateNotWritten"));
            return;
        }
        PLError error;
        if (!document->project()->writeNativeFile(target, true, &error)) {
            sheet->failed(error.localizedFailureReason());
            return;
        }
        // Set only after the file was written, so the completion gets an empty path after Cancel
        // or a failure.
        sheet->m_written = target;
    });
    return sheet;
}

PLTemplateChooserSheetController* PLTemplateChooserSheetController::runModalPanelForTemplatePath(const QString& path)
{
    auto* sheet = new PLTemplateChooserSheetController;
    sheet->addTemplate(QFileInfo(path).completeBaseName());
    sheet->window()->setWindowTitle(chooserSheetText("AddTemplateTitle"));
    // The path is captured by value because the handler runs long after this method has returned.
    sheet->begin([sheet, path](int answer) {
        const QString name = sheet->selectedTemplate();
        sheet->closeWindow();
        if (answer != 1)
            return;
        const QString target = uniqueTemplateFilePath(PLTemplateChooserViewController::templatesFolder(), name);
        PLError error;
        if (target.isEmpty() || !copyFileAtomically(path, target, &error)) {
            // Without a target the copy was not tried and error holds no reason, so a text of the
            // chooser's own is shown.
            sheet->failed(target.isEmpty() ? chooserSheetText("TemplateNotWritten") : error.localizedFailureReason());
            return;
        }
        sheet->m_written = target;
    });
    return sheet;
}
