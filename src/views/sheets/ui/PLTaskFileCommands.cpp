/*
 * Runs the attachment and image commands on a set of project task rows. The perform method looks
 * up the project, then either opens attachments at once or hands a question to the ask function,
 * with a callback that does the work when a path arrives. That callback looks the project up a
 * second time, as the view may have gone in between, and sends the text of a failure to the alert
 * function. The forView method builds all three functions around one guarded view pointer.
 */
#include "views/sheets/ui/PLTaskFileCommands.h"

#include "model/project/PLProject.h"
#include "platform/PLError.h"
#include "views/sheets/PLAttachmentOpener.h"

#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace {

void alertUnlessEmpty(const std::function<void(const QString&)>& alert, const QString& message)
{
    if (alert && !message.isEmpty())
        alert(message);
}

} // namespace

PLTaskFileCommands PLTaskFileCommands::forView(
    QWidget* view, PLProject* project, const Ask& ask, const std::function<void(const QString& message)>& alert)
{
    // The functions returned here can outlive the view; QPointer turns null when the widget is
    // destroyed. The project pointer is a plain one, so the project must live at least as long as
    // the view.
    const QPointer<QWidget> guard(view);
    return { [guard, project]() -> PLProject* { return guard ? project : nullptr; },
        [guard, ask](PLSheetFileQuestion question, std::function<void(const QString& path)> done) {
            if (ask)
                ask(question, std::move(done));
            else if (guard)
                askSheetFileQuestion(guard->window(), question, std::move(done));
        },
        [guard, alert](const QString& message) {
            if (alert)
                alert(message);
            else if (guard)
                showSheetAlert(guard->window(), message);
        } };
}

bool PLTaskFileCommands::handles(PLCommandId command)
{
    switch (command) {
    case PLCommandId::TaskAssignAttachment:
    case PLCommandId::TaskOpenAttachment:
    case PLCommandId::TaskSaveAttachment:
    case PLCommandId::EntryAssignImage:
    case PLCommandId::EntrySaveImage:
        return true;
    default:
        return false;
    }
}

bool PLTaskFileCommands::perform(PLCommandId command, const PLIndexSet& rows) const
{
    using Id = PLCommandId;
    PLProject* owner = project ? project() : nullptr;
    if (!handles(command) || !owner || rows.isEmpty())
        return false;
    if (command == Id::TaskOpenAttachment) {
        PLError error;
        // Discards a refusal still stored from an earlier opening, so the one read after success
        // belongs to this call.
        PLAttachmentOpener::takeLastRefusal();
        if (!owner->openAttachmentsOfTaskAtRow(rows, &error))
            alertUnlessEmpty(alert, error.localizedDescription());
        else
            alertUnlessEmpty(alert, PLAttachmentOpener::takeLastRefusal());
        return true;
    }
    // This value stands for TaskAssignAttachment. Saving depends on the row count: 1 row asks for
    // a file, 3 rows ask for a folder.
    PLSheetFileQuestion question = PLSheetFileQuestion::AttachmentToOpen;
    if (command == Id::EntryAssignImage)
        question = PLSheetFileQuestion::ImageToOpen;
    else if (command == Id::TaskSaveAttachment)
        question
            = rows.count() == 1 ? PLSheetFileQuestion::AttachmentSaveFile : PLSheetFileQuestion::AttachmentSaveFolder;
    else if (command == Id::EntrySaveImage)
        question = PLSheetFileQuestion::ImageSaveFile;
    // Captures copies instead of this, so the callback stays valid when the struct is gone before
    // the answer.
    ask(question, [getProject = project, alert = alert, command, rows](const QString& path) {
        PLProject* project = getProject();
        if (!project)
            return;
        PLError error;
        bool done = true;
        if (command == Id::TaskAssignAttachment) {
            done = project->addAttachmentToTasksAtRows(rows, path, &error);
        } else if (command == Id::EntryAssignImage) {
            done = project->addImageToTasksAtRows(rows, path, &error);
        } else if (command == Id::TaskSaveAttachment) {
            project->saveAttachmentsOfTaskAtRow(rows, path, false, &error);
            // Success is read from the error staying null here, unlike in the other branches.
            done = error.isNull();
        } else {
            // The file name picks the format: "a.JPG" gives jpg, and a name without a suffix gives
            // png.
            const QString suffix = QFileInfo(path).suffix().toLower();
            done = project->saveImageOfTasksAtRows(
                rows, path, suffix.isEmpty() ? QStringLiteral("png") : suffix, &error);
        }
        if (!done)
            alertUnlessEmpty(alert, error.localizedDescription());
    });
    // True means the question was asked, not that a file was chosen or written.
    return true;
}
