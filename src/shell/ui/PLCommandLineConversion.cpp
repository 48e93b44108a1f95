/*
 * Converts the files named on a command line one after another, or writes a thumbnail of the
 * first, by opening each in an ordinary document window and using what that window can export or
 * print. start() sets up the controller and the password, next() takes one file from the queue,
 * and viewChosen() and convert() carry an opened document to its output. Each file's path ends in
 * done(), which reports, closes the document and queues next() again. The steps are linked by
 * zero-length timers, so a running event loop is needed. The failure flag and the last password
 * refusal are kept in members, because the callbacks that set them run apart from the code that
 * reads them.
 */
#include "shell/ui/PLCommandLineConversion.h"

#include "document/PLDocument.h"
#include "document/PLDocumentTypes.h"
#include "document/ui/PLDocumentController.h"
#include "exchange/PLExportDispatch.h"
#include "exchange/PLExportOptions.h"
#include "exchange/PLProjectImport.h"
#include "exchange/ui/PLExportPropsController.h"
#include "exchange/ui/PLTextImportSheetController.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLSafeFile.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintPreviewViewController.h"
#include "printing/views/PLPrintOutput.h"
#include "printing/views/PLPrintView.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

QString conversionText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLCommandLineStrings"), QLatin1String(key));
}

// Prefers the specific reason and falls back to the general description, so an error that carries
// only a description still gives the user some text.
QString reasonOf(const PLError& error)
{
    const QString reason = error.localizedFailureReason();
    return reason.isEmpty() ? error.localizedDescription() : reason;
}

/// The files that Import ▸ Tasks reads into a new project rather than opening as documents.
bool isImportedExtension(const QString& extension)
{
    // The comparison is case-sensitive, so callers pass a lower-cased suffix: "Plan.CSV" has to
    // arrive here as "csv".
    static const QStringList imported { QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("opml"),
        QStringLiteral("ics"), QStringLiteral("vcs") };
    return imported.contains(extension);
}

/// The page of the export sheet whose options a format's writer takes.
int exportPageForFormat(const QString& format)
{
    if (format == QLatin1String("xml"))
        return PLExportPropsController::XMLPage;
    if (format == QLatin1String("csv"))
        return PLExportPropsController::TextPage;
    if (format == QLatin1String("ics"))
        return PLExportPropsController::ICalPage;
    if (format == QLatin1String("opml"))
        return PLExportPropsController::OPMLPage;
    // Formats without a page, such as pdf and the picture formats, end here; write() then starts
    // them from an empty option map or prints them.
    return PLExportPropsController::NoPage;
}

// A canonical path resolves links and ".." but is empty for a file that does not exist. The
// absolute path stands in then, so a target that has yet to be written can still be compared with
// its source.
QString canonicalOrAbsolute(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

/// The print view of the window's current view with the page setup it prints with (File ▸ Print's).
std::unique_ptr<PLPrintView> printViewWithPageSetup(PLDocument& document, PLDocumentWindowController* window)
{
    // Null comes back when there is no window, no print view or no project; both callers turn that
    // into the "no print" message. The caller owns the returned view.
    std::unique_ptr<PLPrintView> view = window ? window->currentContentPrintView() : nullptr;
    PLProject* project = document.project();
    if (!view || !project)
        return nullptr;
    const std::shared_ptr<PLPrintInfo> setup
        = PLPrintPreviewViewController::printInfoForView(project->currentConfig(), project);
    // The view gets its own copy of the page setup found for the current configuration, or a new
    // one made for the document when there is none.
    view->setConfig(setup ? setup->copy() : std::make_shared<PLPrintInfo>(&document));
    return view;
}

bool writePicture(const QImage& image, const QString& target, QString* reason)
{
    PLError error;
    const QByteArray data = encodedImageForExtension(image, QStringLiteral("png"));
    // Encoding comes first: with no data the write is not tried and the error stays unset, which
    // is why the reason below is chosen by whether the data is empty. The bytes are PNG whatever
    // suffix the target has.
    if (!data.isEmpty() && writeFileAtomically(data, target, &error))
        return true;
    *reason = data.isEmpty() ? conversionText("PLConversionNotRead") : reasonOf(error);
    return false;
}

} // namespace

PLCommandLineConversion::PLCommandLineConversion(
    const PLCommandLine& line, PLDocumentController& controller, QTextStream& out, QTextStream& err)
    : m_line(line)
    , m_controller(controller)
    , m_out(out)
    , m_err(err)
{ }

PLCommandLineConversion::~PLCommandLineConversion() = default;

// Returns the identifier of the first view whose shown title matches without regard to case, or
// whose identifier matches exactly. Standard views are tried before custom ones, so they win when
// titles are equal. When nothing matches, the result is empty and `names` receives all the titles
// in quotes for the error message; on a match `names` is left untouched.
QString PLCommandLineConversion::viewIdentifierForName(
    const PLProject& project, const QString& name, QStringList* names)
{
    const QStringList identifiers = PLProject::standardViewNames() + project.customViewNames();
    QStringList titles;
    for (const QString& identifier : identifiers) {
        const auto config = project.displayConfigForViewWithName(identifier);
        QString title = config ? config->localizedName() : PLProject::localizedNameForView(identifier);
        // A menu's underlined letter is no part of the name.
        title.remove(u'&');
        if (title.compare(name, Qt::CaseInsensitive) == 0 || identifier == name)
            return identifier;
        titles.append(QLatin1Char('"') + title + QLatin1Char('"'));
    }
    if (names)
        *names = titles;
    return {};
}

// Returns before any file is handled. `finished` is called later from the event loop with 0 when
// every file succeeded and 1 otherwise, also when the setup itself fails.
void PLCommandLineConversion::start(std::function<void(int)> finished)
{
    m_finished = std::move(finished);
    // A thumbnail call names a source and then its target in the same list, so only the first
    // entry is queued; the second is read later as files.value(1).
    m_pending = isThumbnail() ? m_line.files.mid(0, 1) : m_line.files;
    // Prints only the first line of the problem and reports failure from a timer, so the caller is
    // never called back from inside start().
    const auto stop = [this](const QString& message) {
        m_err << conversionText("PLCommandLineProblem").arg(message).section(u'\n', 0, 0) << Qt::endl;
        QTimer::singleShot(0, this, [this] { m_finished(1); });
    };
    m_outputFolder = m_line.outputFolder.isEmpty() ? QDir::currentPath() : m_line.outputFolder;
    if (!isThumbnail() && !QDir().mkpath(m_outputFolder)) {
        stop(conversionText("PLConversionOutputFolder").arg(m_outputFolder, QString::fromLocal8Bit(strerror(errno))));
        return;
    }
    if (!m_line.passwordFile.isEmpty()) {
        QFile file(m_line.passwordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            stop(conversionText("PLConversionPasswordFileUnreadable").arg(m_line.passwordFile, file.errorString()));
            return;
        }
        // The first line, without its line end; a password may hold spaces.
        QString first = QString::fromUtf8(file.readLine());
        // Only line-end characters are cut: "my pass \r\n" becomes "my pass ", with its trailing
        // space kept.
        while (first.endsWith(u'\n') || first.endsWith(u'\r'))
            first.chop(1);
        m_password = first;
        // Kept apart from the text, so that an empty password file counts as a wrong password and
        // not as none given.
        m_passwordRead = true;
    }
    // These switches must be set before the first document opens, so they come ahead of the timer
    // that starts the queue. The workspace flag is static and so applies to every window
    // controller.
    m_controller.setRemembersRecentDocuments(false);
    m_controller.setShowsAlerts(false);
    PLDocumentWindowController::s_keepsWorkspaceState = false;
    // No panel asks for a password: the password file answers, or the project is refused.
    m_controller.setPasswordCheck(
        [this](PLDocument* document, std::function<void(bool)> accepted) { accepted(passwordAccepted(document)); });
    QTimer::singleShot(0, this, [this] { next(); });
}

// Compares digests, since the project holds the digest of its password and not the text. The
// refusal is left in m_passwordRefusal because the check can only answer yes or no;
// openProjectFile() reads it when the open fails. A project without a password is accepted
// whatever the password file says.
bool PLCommandLineConversion::passwordAccepted(PLDocument* document)
{
    m_passwordRefusal.clear();
    const QString digest = document && document->project() ? document->project()->password() : QString();
    if (digest.isEmpty())
        return true;
    if (!m_passwordRead)
        m_passwordRefusal = conversionText("PLConversionPasswordProtected");
    else if (sha256Digest(m_password) != digest)
        m_passwordRefusal = conversionText("PLConversionWrongPassword");
    return m_passwordRefusal.isEmpty();
}

// Takes one file and picks its route by what it is. One file's failure does not stop the queue; it
// only makes the final result 1.
void PLCommandLineConversion::next()
{
    if (m_pending.isEmpty()) {
        m_finished(m_failed ? 1 : 0);
        return;
    }
    const QString path = m_pending.takeFirst();
    const QFileInfo info(path);
    const QString extension = info.suffix().toLower();
    if (!info.isFile()) {
        done(nullptr, path, {}, conversionText("PLConversionNoFile"));
        return;
    }
    if (isThumbnail()) {
        QString reason;
        // There are three outcomes: the picture was written, a reason was given and the file
        // fails, or neither, in which case the project is opened and its first page printed. This
        // comes before the type checks, so a file with a stored picture needs no window.
        if (writeEmbeddedPreview(path, m_line.files.value(1), &reason) || !reason.isEmpty()) {
            done(nullptr, path, reason.isEmpty() ? m_line.files.value(1) : QString(), reason);
            return;
        }
    }
    if (extension == QLatin1String("plt6") || extension == QLatin1String("plt4")
        || extension == QLatin1String("plt3")) {
        done(nullptr, path, {}, conversionText("PLConversionTemplate"));
        return;
    }
    if (isImportedExtension(extension)) {
        importIntoNewProject(path);
        return;
    }
    if (documentTypeForPath(path).isEmpty()) {
        done(nullptr, path, {}, conversionText("PLConversionUnknownType"));
        return;
    }
    openProjectFile(path);
}

void PLCommandLineConversion::openProjectFile(const QString& path)
{
    // Cleared first, so that a refusal from an earlier file is not reported for this one.
    m_passwordRefusal.clear();
    m_controller.openDocumentWithContentsOfURL(
        path, false, [this, path](PLDocument* document, bool /*alreadyOpen*/, const PLError& error) {
            if (!document) {
                // A password refusal goes before the controller's own error, as it says more
                // exactly why no document came back.
                QString reason = m_passwordRefusal;
                if (reason.isEmpty())
                    reason = error.isNull() ? conversionText("PLConversionNotRead") : reasonOf(error);
                done(nullptr, path, {}, reason);
                return;
            }
            // The window makes its view in the next turns of the event loop.
            QTimer::singleShot(0, this, [this, document, path] { viewChosen(document, path); });
        });
}

// The new document exists before the import is tried, so each failure after that hands it to
// done() to be closed.
void PLCommandLineConversion::importIntoNewProject(const QString& path)
{
    PLError error;
    PLDocument* document = m_controller.openUntitledDocumentAndDisplay(&error);
    if (!document) {
        done(nullptr, path, {}, reasonOf(error));
        return;
    }
    PLProject& project = *document->project();
    QVariantMap options;
    const QString extension = QFileInfo(path).suffix().toLower();
    // Only delimited text needs its columns matched to task fields; an empty map means no field
    // was found. The other imported types go on with no options.
    if (extension == QLatin1String("csv") || extension == QLatin1String("txt")) {
        options = PLTextImportSheetController::taskImportOptionsForURL(path, &project);
        if (options.isEmpty()) {
            done(document, path, {}, conversionText("PLConversionNoTextFields"));
            return;
        }
    }
    if (!loadTasksFromUrl(project, path, options, 0, &error)) {
        done(document, path, {}, reasonOf(error));
        return;
    }
    // An untitled document has no file name of its own, so it takes the source's: "plan.v2.csv"
    // gives "plan.v2".
    document->setDisplayName(QFileInfo(path).completeBaseName());
    QTimer::singleShot(0, this, [this, document, path] { viewChosen(document, path); });
}

// With no view name the document keeps the view it opened with; a thumbnail always asks for the
// Gantt view.
void PLCommandLineConversion::viewChosen(PLDocument* document, const QString& path)
{
    PLProject* project = document->project();
    const QString viewName = isThumbnail() ? QStringLiteral("PLTaskGantt") : m_line.viewName;
    if (!viewName.isEmpty() && project) {
        QStringList names;
        // A report is chosen by its own title ("Cost Overview") as well as the views by theirs.
        const auto choice = project->viewChoiceForTitle(viewName);
        // The list of titles is filled only when the project offers no choice for the name and the
        // search by view name fails as well.
        const QString identifier = choice ? choice->view : viewIdentifierForName(*project, viewName, &names);
        if (choice && !choice->table.isEmpty())
            project->showViewWithTitle(viewName);
        if (identifier.isEmpty()) {
            done(document, path, {},
                conversionText("PLConversionNoView").arg(viewName, names.join(QStringLiteral(", "))));
            return;
        }
        if (PLDocumentWindow* window = m_controller.windowForDocument(document))
            window->controller()->onViewEntryClicked(identifier);
    }
    // The window shows the view chosen after the deferred reload of this turn.
    QTimer::singleShot(0, this, [this, document, path] { convert(document, path); });
}

// Works out the target, writes it and passes the outcome to done(). For format csv, "plan.v2.plp6"
// becomes "plan.v2.csv" in the output folder.
void PLCommandLineConversion::convert(PLDocument* document, const QString& path)
{
    const QString target = isThumbnail()
        ? m_line.files.value(1)
        : QDir(m_outputFolder).filePath(QFileInfo(path).completeBaseName() + QLatin1Char('.') + m_line.format);
    // Stops a conversion from overwriting its own source, for example plp6 to plp6 within the same
    // folder, or a target that is a link to the source.
    if (canonicalOrAbsolute(target) == canonicalOrAbsolute(path)) {
        done(document, path, {}, conversionText("PLConversionSameFile"));
        return;
    }
    QString reason;
    QString note;
    if (isThumbnail() ? !writeThumbnail(*document, target, &reason) : !write(*document, target, &reason, &note))
        done(document, path, {}, reason);
    else
        done(document, path, target, {}, note);
}

// Returns true once the target is written; otherwise `reason` holds the text to show. `note` is
// set only for a picture exported at a scale of its own.
bool PLCommandLineConversion::write(PLDocument& document, const QString& target, QString* reason, QString* note)
{
    PLProject& project = *document.project();
    const QString& format = m_line.format;
    PLError error;
    // The project's own format is saved by the document itself and needs neither a window nor
    // export options.
    if (format == QLatin1String("plp6")) {
        if (document.writeToFile(target, &error))
            return true;
        *reason = reasonOf(error);
        return false;
    }
    PLDocumentWindow* window = m_controller.windowForDocument(&document);
    PLDocumentWindowController* windowController = window ? window->controller() : nullptr;
    QVariantMap options;
    if (const int page = exportPageForFormat(format); page != PLExportPropsController::NoPage) {
        // The export sheet's own choices for the format, as its OK would take them at once.
        PLExportPropsController sheet(&project, false);
        sheet.selectPage(page);
        options = sheet.options();
    } else if (format == QLatin1String("pdf")) {
        std::unique_ptr<PLPrintView> view = printViewWithPageSetup(document, windowController);
        if (!view) {
            *reason = conversionText("PLConversionNoPrint").arg(QString());
            return false;
        }
        QString message;
        if (writePrintPdf(*view, target, &message))
            return true;
        *reason = conversionText("PLConversionNoPrint").arg(message);
        return false;
    }
    // Set after the sheet's options are taken, because that assignment replaces the whole map.
    options.insert(PLExportOptionFileExtension, format);
    if (windowController && isPictureExportExtension(format)) {
        // The whole view, as File ▸ Export offers it when it is more than the picture holds.
        if (const double scale = exportImageScaleToOffer(*windowController, options); scale > 0) {
            // The note is the scale as a whole percentage for the report line: 0.5 gives "50".
            options.insert(PLExportOptionImageScale, scale);
            *note = QString::number(std::lround(scale * 100));
        }
    }
    QString notice;
    if (!exportDataWithUrl(project, target, options, &error, &notice)) {
        *reason = reasonOf(error);
        return false;
    }
    return true;
}

// Prints page 1 of the current view into an image of the asked size. A missing view gives the
// message without detail; a view that yields no page adds its own error text.
bool PLCommandLineConversion::writeThumbnail(PLDocument& document, const QString& target, QString* reason)
{
    PLDocumentWindow* window = m_controller.windowForDocument(&document);
    std::unique_ptr<PLPrintView> view = printViewWithPageSetup(document, window ? window->controller() : nullptr);
    const QImage page = view ? printedPageImage(*view, 1, m_line.thumbnailSize) : QImage();
    if (page.isNull()) {
        *reason = conversionText("PLConversionNoPrint").arg(view ? view->errorMsg() : QString());
        return false;
    }
    return writePicture(page, target, reason);
}

bool PLCommandLineConversion::writeEmbeddedPreview(const QString& path, const QString& target, QString* reason)
{
    const std::optional<QVariantMap> props = PLProject::readPLPFileProps(path);
    // False with an empty reason means there is no usable stored picture, and next() goes on to
    // open the project. The same holds when the picture cannot be decoded.
    if (!props)
        return false;
    // Checked before the picture is decoded. With the reason set, next() reports a failure here
    // and does not open the project.
    if (!props->value(QStringLiteral("com_plenko_password")).toString().isEmpty()) {
        // The picture shows the project, which its password keeps to those who know it.
        *reason = conversionText("PLConversionPasswordProtected");
        return false;
    }
    const QImage preview
        = QImage::fromData(props->value(QStringLiteral("com_plenko_previewImage")).toByteArray(), "PNG");
    if (preview.isNull())
        return false;
    const int side = m_line.thumbnailSize;
    // Pictures are only made smaller, with their proportions kept: for a side of 256, 1024 by 512
    // becomes 256 by 128, while 100 by 80 stays as it is.
    const QImage thumbnail = preview.width() > side || preview.height() > side
        ? preview.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : preview;
    return writePicture(thumbnail, target, reason);
}

// Ends the work on one file. An empty `target` means failure and `reason` is shown; otherwise
// `note` selects the message that names a scale. `document` is null when none was opened.
// Documents are closed only here, so the timers before this step can hold a plain pointer to
// theirs.
void PLCommandLineConversion::done(
    PLDocument* document, const QString& path, const QString& target, const QString& reason, const QString& note)
{
    if (isThumbnail() && !target.isEmpty()) {
        // A file manager reads the picture, not the line.
    } else if (target.isEmpty()) {
        m_failed = true;
        m_err << conversionText("PLConversionFailed").arg(path, reason) << Qt::endl;
    } else if (!note.isEmpty()) {
        m_out << conversionText("PLConversionDoneAtScale").arg(path, target, note) << Qt::endl;
    } else {
        m_out << conversionText("PLConversionDone").arg(path, target) << Qt::endl;
    }
    if (document) {
        // Nothing of the conversion is kept: the document closes as it was opened, without a question.
        document->updateChangeCount(PLDocumentChangeType::Cleared);
        m_controller.closeDocument(document);
    }
    // The next file starts from the event loop, not from inside this call, so a long list does not
    // deepen the call stack.
    QTimer::singleShot(0, this, [this] { next(); });
}
