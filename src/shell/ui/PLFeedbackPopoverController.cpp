/*
 * Runs one shared form that collects a message, an address and attachments, and hands them to a
 * mail program or, without one, to the mail client. Showing the form resets its fields and takes a
 * picture of the window; later edits go through controlTextDidChange and attachmentsDidChange,
 * which keep the Send button and the token field in step with the data. Send gathers the files,
 * zips folders one after another through a chain of process callbacks, then mails. m_sending
 * blocks a second send meanwhile. Success closes the popover, and closing queues the deletion of
 * the shared form.
 */
#include "shell/ui/PLFeedbackPopoverController.h"

#include "controls/ui/PLTokenField.h"
#include "foundation/PLStringExtensions.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLSafeFile.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLFeedbackAttachmentItem.h"
#include "shell/ui/PLFeedbackPopover.h"
#include "shell/ui/PLSharingServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#ifndef PLENKO_VERSION
// Goes into the message body when neither the build nor the application sets a version.
#define PLENKO_VERSION "0"
#endif

namespace {

// Returned by reference so that showing can fill the one pointer and the deferred deletion can
// reset it.
std::unique_ptr<PLFeedbackPopoverController>& sharedFeedback()
{
    static std::unique_ptr<PLFeedbackPopoverController> controller;
    return controller;
}

QString feedbackString(const QString& key)
{
    return PLLocalizedString(QStringLiteral("PLFeedbackPopoverStrings"), key);
}

// Holds string keys and an image name, not display texts: the keys are looked up with
// feedbackString when the form is shown.
struct FeedbackKind
{
    const char* title;
    const char* description;
    const char* image;
};

// No type is refused: 2 and -1 both reach the default case and get the support form.
FeedbackKind feedbackKind(int type)
{
    switch (type) {
    case 0:
        return { "HappyTitle", "Description", "PLSmileyHappyTemplate" };
    case 1:
        return { "SadTitle", "Description", "PLSmileySadTemplate" };
    default:
        return { "SupportTitle", "SupportDescription", "PLSmileySupportTemplate" };
    }
}

} // namespace

// A form that still exists is used again, but its fields are reset. The returned pointer must not
// be kept past the closing of the popover, which queues the deletion of the form.
PLFeedbackPopoverController* PLFeedbackPopoverController::showForButton(QWidget* button, int type)
{
    std::unique_ptr<PLFeedbackPopoverController>& shared = sharedFeedback();
    if (!shared)
        shared.reset(new PLFeedbackPopoverController);
    shared->showForButtonInstance(button, type);
    return shared.get();
}

// Null before the first showing and again once a closed form was deleted; it never creates one.
PLFeedbackPopoverController* PLFeedbackPopoverController::sharedFeedbackController()
{
    return sharedFeedback().get();
}

PLFeedbackPopoverController::PLFeedbackPopoverController()
{
    m_view = new QWidget;
    m_view->setMinimumWidth(380);
    auto* layout = new QVBoxLayout(m_view);
    auto* header = new QHBoxLayout;
    m_ivSmiley = new QLabel(m_view);
    m_lblTitle = new QLabel(m_view);
    QFont titleFont = m_lblTitle->font();
    titleFont.setBold(true);
    m_lblTitle->setFont(titleFont);
    header->addWidget(m_ivSmiley);
    header->addWidget(m_lblTitle, 1);
    layout->addLayout(header);
    m_lblDescription = new QLabel(m_view);
    m_lblDescription->setWordWrap(true);
    layout->addWidget(m_lblDescription);
    m_edtMessage = new QPlainTextEdit(m_view);
    m_edtMessage->setMinimumHeight(120);
    // A form: Tab goes on to the address, as in every other field of it.
    m_edtMessage->setTabChangesFocus(true);
    layout->addWidget(m_edtMessage);
    m_edtEmail = new QLineEdit(m_view);
    m_edtEmail->setPlaceholderText(feedbackString(QStringLiteral("EmailPlaceholder")));
    layout->addWidget(m_edtEmail);
    m_tvAttachments = new PLTokenField(m_view);
    m_tvAttachments->setDelegate(this);
    // This is the MIME type behind QMimeData::urls, which the two drag methods read.
    m_tvAttachments->setAcceptedPBoardType(QStringLiteral("text/uri-list"));
    m_tvAttachments->setPlaceholderString(feedbackString(QStringLiteral("Attachments")));
    layout->addWidget(m_tvAttachments);
    auto* buttons = new QHBoxLayout;
    m_btnAddAttachment = new QPushButton(QStringLiteral("+"), m_view);
    m_btnDeleteAttachment = new QPushButton(QStringLiteral("\u2212"), m_view);
    m_cbIncludeScreenshot = new QCheckBox(feedbackString(QStringLiteral("IncludeScreenshot")), m_view);
    m_btnSend = new QPushButton(feedbackString(QStringLiteral("Send")), m_view);
    m_btnSend->setDefault(true);
    buttons->addWidget(m_btnAddAttachment);
    buttons->addWidget(m_btnDeleteAttachment);
    buttons->addWidget(m_cbIncludeScreenshot);
    buttons->addStretch();
    buttons->addWidget(m_btnSend);
    layout->addLayout(buttons);
    m_lblError = new QLabel(m_view);
    m_lblError->setWordWrap(true);
    m_lblError->setStyleSheet(QStringLiteral("color: #c0392b;"));
    layout->addWidget(m_lblError);

    // m_view is the context of these connections, so Qt drops them with the view and no lambda
    // runs for a widget that is gone.
    QObject::connect(m_edtMessage, &QPlainTextEdit::textChanged, m_view, [this] { controlTextDidChange(); });
    QObject::connect(m_edtEmail, &QLineEdit::textChanged, m_view, [this] { controlTextDidChange(); });
    QObject::connect(m_btnAddAttachment, &QPushButton::clicked, m_view, [this] { onAddAttachment(); });
    QObject::connect(m_btnDeleteAttachment, &QPushButton::clicked, m_view, [this] { onDeleteAttachment(); });
    // clicked, unlike toggled, is not emitted by setChecked. Code that unticks the box therefore
    // calls attachmentsDidChange itself.
    QObject::connect(m_cbIncludeScreenshot, &QCheckBox::clicked, m_view, [this] { onIncludeScreenshotClicked(); });
    QObject::connect(m_btnSend, &QPushButton::clicked, m_view, [this] { onBtnSendClicked(); });

    m_popover = std::make_unique<PLFeedbackPopover>(m_view);
    // A click into its document window closes it; Escape only while nothing is written (see the popover).
    m_popover->setBehavior(PLPopover::SemiTransient);
    // Spaces alone do not count as writing. Neither does a ticked screenshot box, because the
    // screenshot item is kept outside m_attachments.
    m_popover->setHoldsWriting([this] {
        return !m_edtMessage->toPlainText().trimmed().isEmpty() || !m_edtEmail->text().trimmed().isEmpty()
            || !m_attachments.empty();
    });
    m_popover->setDelegate(this);
}

PLFeedbackPopoverController::~PLFeedbackPopoverController()
{
    // Disconnecting comes before the kill: otherwise the finished signal would report an error
    // into a form being destroyed. The wait for the killed process is limited to one second.
    if (m_zip) {
        m_zip->disconnect();
        m_zip->kill();
        m_zip->waitForFinished(1000);
    }
    // The delegate is cleared while the token field still exists, so that taking down the popover
    // causes no calls into this object.
    m_tvAttachments->setDelegate(nullptr);
    m_popover.reset();
}

void PLFeedbackPopoverController::showForButtonInstance(QWidget* button, int type)
{
    // The picture of the window is taken now, kept in memory and written only when it is sent.
    QWidget* main = button ? button->window() : QApplication::activeWindow();
    // Without a window the picture stays null, and sending then leaves it out even if the box is
    // ticked.
    m_screenShot = main ? main->grab().toImage() : QImage();
    const QString folder = PLSharingServices::privateTemporaryFolder();
    // The item only names the place for the picture. The general temporary folder merely completes
    // the path when there is no private one: onBtnSendClicked refuses to write the picture in that
    // case.
    m_screenShotItem = std::make_unique<PLFeedbackAttachmentItem>(
        QDir(folder.isEmpty() ? QDir::tempPath() : folder).filePath(QStringLiteral("Screenshot.jpg")));
    m_attachments.clear();
    m_type = type;
    const FeedbackKind kind = feedbackKind(type);
    m_lblTitle->setText(feedbackString(QString::fromLatin1(kind.title)));
    m_lblDescription->setText(feedbackString(QString::fromLatin1(kind.description)));
    m_ivSmiley->setPixmap(QIcon(QStringLiteral(":/images/%1.svg").arg(QString::fromLatin1(kind.image))).pixmap(24, 24));
    m_edtMessage->clear();
    m_edtEmail->clear();
    m_edtEmail->setEnabled(true);
    m_cbIncludeScreenshot->setChecked(false);
    m_lblError->clear();
    m_sending = false;
    // Both updates come after the resets because they read them: the first needs the cleared
    // attachments and the unticked box, the second the emptied texts and m_sending.
    attachmentsDidChange();
    controlTextDidChange();
    // Without a button the form is prepared but not shown, as the popover has nothing to point at.
    if (button)
        m_popover->showRelativeToRect(QRectF(button->rect()), button, 1);
}

bool PLFeedbackPopoverController::popoverVisible() const
{
    return m_popover && m_popover->isShown();
}

// Uses close and not performClose, which would refuse here: after a successful send the message is
// still in the form.
void PLFeedbackPopoverController::hidePopover()
{
    if (popoverVisible())
        m_popover->close();
}

// The deletion is queued because the popover is still in the middle of closing when it calls this;
// deleting the form at once would destroy the popover under its own call.
void PLFeedbackPopoverController::popoverDidClose(PLPopover*)
{
    // The form goes with its popover; a new one starts empty. A form shown again before the queued call
    // comes stays: the call would otherwise delete the form the user is filling in (and its running send).
    if (sharedFeedback().get() == this)
        QMetaObject::invokeMethod(
            qApp,
            [this] {
                // The pointer is compared first, so popoverVisible is not called on a form that
                // was already deleted or replaced.
                std::unique_ptr<PLFeedbackPopoverController>& shared = sharedFeedback();
                if (shared.get() == this && !popoverVisible())
                    shared.reset();
            },
            Qt::QueuedConnection);
}

// Send needs a message and a valid address, both judged without surrounding spaces. m_sending is
// part of the test so that typing during a send does not switch the button on again.
void PLFeedbackPopoverController::controlTextDidChange()
{
    const QString message = m_edtMessage->toPlainText().trimmed();
    const QString email = m_edtEmail->text().trimmed();
    m_btnSend->setEnabled(!m_sending && !message.isEmpty() && !email.isEmpty() && isValidEmail(email));
}

// The screenshot comes last and is listed as soon as the box is ticked, even before Send has
// written its file.
QStringList PLFeedbackPopoverController::attachmentPaths() const
{
    QStringList paths;
    for (const auto& item : m_attachments)
        paths.append(item->path());
    if (m_cbIncludeScreenshot->isChecked() && m_screenShotItem)
        paths.append(m_screenShotItem->path());
    return paths;
}

// The token field gets plain pointers, while m_attachments and m_screenShotItem own the items. Any
// change to those must be followed by this call, or the field would go on showing items that no
// longer exist.
void PLFeedbackPopoverController::attachmentsDidChange()
{
    QList<PLTokenItemRepresentedObject*> objects;
    for (const auto& item : m_attachments)
        objects.append(item.get());
    if (m_cbIncludeScreenshot->isChecked() && m_screenShotItem)
        objects.append(m_screenShotItem.get());
    m_tvAttachments->setObjectValue(objects);
    // New tokens can mean a new selection, so the delete button is judged again here as well as in
    // tokenFieldSelectionDidChange.
    m_btnDeleteAttachment->setEnabled(!m_tvAttachments->selectedRepresentedObjects().isEmpty());
}

// Empty paths are skipped. Paths are not compared with those already held, so the same file added
// twice gives two tokens. The field is refreshed once for the whole batch.
void PLFeedbackPopoverController::addAttachments(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (!path.isEmpty())
            m_attachments.push_back(std::make_unique<PLFeedbackAttachmentItem>(path));
    }
    attachmentsDidChange();
}

void PLFeedbackPopoverController::onAddAttachment()
{
    auto* dialog = new QFileDialog(m_view);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // open() returns at once and the choice arrives here later; a cancelled dialog emits nothing
    // and leaves the attachments as they were.
    QObject::connect(
        dialog, &QFileDialog::filesSelected, m_view, [this](const QStringList& files) { addAttachments(files); });
    dialog->open();
}

// Serves both the minus button and deleting inside the token field. Items are matched by address,
// not by path, so of two tokens for one file only the chosen one goes.
void PLFeedbackPopoverController::removeAttachments(const QList<PLTokenItemRepresentedObject*>& objects)
{
    for (PLTokenItemRepresentedObject* object : objects) {
        // The screenshot is only unticked, not destroyed, so that ticking the box again brings it
        // back.
        if (m_screenShotItem && object == m_screenShotItem.get()) {
            m_cbIncludeScreenshot->setChecked(false);
            continue;
        }
        std::erase_if(m_attachments, [object](const auto& item) { return item.get() == object; });
    }
    attachmentsDidChange();
}

void PLFeedbackPopoverController::onDeleteAttachment()
{
    removeAttachments(m_tvAttachments->selectedRepresentedObjects());
}

void PLFeedbackPopoverController::onIncludeScreenshotClicked()
{
    attachmentsDidChange();
    // The token exists only after attachmentsDidChange, so the scrolling has to come second.
    if (m_cbIncludeScreenshot->isChecked() && m_screenShotItem)
        m_tvAttachments->scrollRepresentedObjectIntoView(m_screenShotItem.get());
}

void PLFeedbackPopoverController::tokenFieldSelectionDidChange(PLTokenField*)
{
    m_btnDeleteAttachment->setEnabled(!m_tvAttachments->selectedRepresentedObjects().isEmpty());
}

void PLFeedbackPopoverController::tokenFieldDeleteRepresentedObjects(
    PLTokenField*, const QList<PLTokenItemRepresentedObject*>& objects)
{
    removeAttachments(objects);
}

// All or nothing: two local files with one web link among them refuse the whole drag.
bool PLFeedbackPopoverController::tokenFieldAcceptDragOperation(PLTokenField*, const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

void PLFeedbackPopoverController::tokenFieldDidPerformDragOperation(PLTokenField*, const QMimeData* data)
{
    // The same test as for the drag, since toLocalFile gives a path only for a local URL. The
    // field parameter is not used there, so null will do.
    if (!tokenFieldAcceptDragOperation(nullptr, data))
        return;
    QStringList paths;
    for (const QUrl& url : data->urls())
        paths.append(url.toLocalFile());
    addAttachments(paths);
}

QString PLFeedbackPopoverController::subject() const
{
    return m_lblTitle->text();
}

// The address is written into the body because neither way of sending passes it on as a sender or
// reply address.
QString PLFeedbackPopoverController::messageBody() const
{
    const QString version = QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral(PLENKO_VERSION)
                                                                             : QCoreApplication::applicationVersion();
    return m_edtMessage->toPlainText().trimmed() + QStringLiteral("\n\n") + m_edtEmail->text().trimmed()
        + QStringLiteral("\nPlenko ") + version + QStringLiteral("\n") + QSysInfo::prettyProductName()
        + QLatin1Char('\n');
}

// Each value is a list element of its own, so spaces in a subject or path do not split it. Two
// files add four elements, and the recipient stands last without an option.
QStringList PLFeedbackPopoverController::mailArguments(const QStringList& files) const
{
    QStringList arguments { QStringLiteral("--utf8"), QStringLiteral("--subject"), subject(), QStringLiteral("--body"),
        messageBody() };
    for (const QString& file : files)
        arguments << QStringLiteral("--attach") << file;
    arguments << PLUserDefaults::standardUserDefaults().stringForKey(FeedbackAddressKey);
    return arguments;
}

void PLFeedbackPopoverController::onBtnSendClicked()
{
    if (m_sending || !m_btnSend->isEnabled())
        return;
    m_lblError->clear();
    m_filesToSend.clear();
    m_foldersToZip.clear();
    const QString folder = PLSharingServices::privateTemporaryFolder();
    // For a file, a folder and another file, m_filesToSend gets three entries and m_foldersToZip
    // holds 1. The index is the size of the list at that moment, not the position among the
    // attachments, so a skipped file does not shift it.
    for (const auto& item : m_attachments) {
        const QFileInfo info(item->path());
        // A file gone since it was added is left out, as the form says nothing about it.
        if (!info.exists())
            continue;
        // A folder keeps its place in the list: its zip file takes it once made.
        if (info.isDir())
            m_foldersToZip.append(m_filesToSend.size());
        m_filesToSend.append(info.absoluteFilePath());
    }
    if (m_cbIncludeScreenshot->isChecked() && m_screenShotItem && !m_screenShot.isNull()) {
        const auto jpeg = [this](QIODevice& device, QString*) {
            QImageWriter writer(&device, "jpeg");
            writer.setQuality(85);
            return writer.write(m_screenShot);
        };
        // A failed picture ends the send before m_sending is set or any folder is zipped; the user
        // can untick the box and send again.
        if (folder.isEmpty() || !writeFileAtomically(m_screenShotItem->path(), jpeg, nullptr)) {
            reportError(feedbackString(QStringLiteral("ErrorScreenshot")));
            return;
        }
        m_filesToSend.append(m_screenShotItem->path());
    }
    m_sending = true;
    controlTextDidChange();
    zipNextFolder();
}

// Takes one folder per call and is called again when its zip process has finished, so the archives
// are made in turn without blocking the window. An empty list, at the start or after the last
// folder, leads on to sendNow.
void PLFeedbackPopoverController::zipNextFolder()
{
    if (m_foldersToZip.isEmpty()) {
        sendNow();
        return;
    }
    const qsizetype index = m_foldersToZip.takeFirst();
    const QString folder = m_filesToSend.at(index);
    const QString zipProgram = QStandardPaths::findExecutable(QStringLiteral("zip"));
    // A folder named Plans becomes Plans.zip in the private folder.
    const QString target = QDir(PLSharingServices::privateTemporaryFolder())
                               .filePath(QFileInfo(folder).fileName() + QStringLiteral(".zip"));
    if (zipProgram.isEmpty()) {
        reportError(feedbackString(QStringLiteral("ErrorZip")));
        return;
    }
    // zip adds to an archive that already exists, so a leftover from an earlier send would bring
    // its old entries along.
    QFile::remove(target);
    auto* zip = new QProcess(m_view);
    // Remembered so that the destructor can stop a process that is still running.
    m_zip = zip;
    // Running inside the folder with "." as input stores paths relative to it: Plans/a.txt is
    // stored as a.txt.
    zip->setWorkingDirectory(folder);
    // -y keeps a link as a link: nothing outside the folder goes into the archive.
    zip->setProgram(zipProgram);
    zip->setArguments(
        { QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("-y"), target, QStringLiteral(".") });
    QObject::connect(
        zip, &QProcess::finished, m_view, [this, zip, target, index](int code, QProcess::ExitStatus status) {
            zip->deleteLater();
            if (status != QProcess::NormalExit || code != 0 || !QFileInfo::exists(target)) {
                reportError(feedbackString(QStringLiteral("ErrorZip")));
                return;
            }
            // Replaced in place: the list keeps its length and order, so the indexes still waiting
            // in m_foldersToZip stay right.
            m_filesToSend[index] = target;
            zipNextFolder();
        });
    // A process that fails to start emits no finished signal, so it is handled here. A crash emits
    // both signals and is left to the finished handler, which keeps the error from being reported
    // twice.
    QObject::connect(zip, &QProcess::errorOccurred, m_view, [this, zip](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            zip->deleteLater();
            reportError(feedbackString(QStringLiteral("ErrorZip")));
        }
    });
    zip->start();
}

void PLFeedbackPopoverController::sendNow()
{
    const QString program = PLSharingServices::mailProgram();
    if (program.isEmpty()) {
        // No mail helper: the mail client gets subject and body; files cannot go with an address.
        QUrl url(QStringLiteral("mailto:") + PLUserDefaults::standardUserDefaults().stringForKey(FeedbackAddressKey));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("subject"), subject());
        query.addQueryItem(QStringLiteral("body"), messageBody());
        url.setQuery(query);
        if (!QDesktopServices::openUrl(url)) {
            reportError(feedbackString(QStringLiteral("ErrorNoMailClient")));
            return;
        }
        // The mail client has opened, so the handler hears of success, but the popover must stay
        // for the user to read the hint about attaching the files. finishSending would close it,
        // so its other steps are done here.
        if (!m_filesToSend.isEmpty()) {
            m_sending = false;
            controlTextDidChange();
            m_lblError->setText(feedbackString(QStringLiteral("AttachByHand")));
            if (sendFinishedHandler)
                sendFinishedHandler(true);
            return;
        }
        finishSending(true);
        return;
    }
    // Sent only once the mail program took the message: one that gives up (no mail client set up) leaves the
    // form open with what it said, so that nothing written is lost.
    const QPointer<QWidget> view = m_view;
    // The form says what failed in words; what the mail program printed (its URL-encoded command line) says
    // nothing to a user.
    const auto outcome = [this, view](bool handedOver, const QString&) {
        // The outcome may come after the form has gone; a null view shows this before anything of
        // the form is touched.
        if (!view)
            return;
        if (handedOver)
            finishSending(true);
        else
            reportError(feedbackString(QStringLiteral("ErrorNoMailClient")));
    };
    QString error;
    if (!PLSharingServices::runMailProgram(program, mailArguments(m_filesToSend), &error, outcome))
        reportError(feedbackString(QStringLiteral("ErrorNoMailClient")));
}

// The common end of a failed send. The text is set first, so that sendFinishedHandler already
// finds it in the form. The popover stays open with all that was written, and Send can be tried
// again.
void PLFeedbackPopoverController::reportError(const QString& message)
{
    m_lblError->setText(message);
    finishSending(false);
}

// m_sending is cleared first because controlTextDidChange reads it to switch Send on again. The
// handler runs before the popover closes, while the form is certain to exist.
void PLFeedbackPopoverController::finishSending(bool sent)
{
    m_sending = false;
    controlTextDidChange();
    if (sendFinishedHandler)
        sendFinishedHandler(sent);
    if (sent)
        hidePopover();
}
