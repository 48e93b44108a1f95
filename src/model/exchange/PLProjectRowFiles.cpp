/*
 * Carries out the edits that a selection of rows or assignments asks for on notes, pictures and
 * attached files, and copies stored pictures and attachments back out to disk. The editing methods
 * share one course: they collect old values in a map while setting the new ones, stop when the map
 * stayed empty, then register the undo step if m_registerUndo is set and post a change if m_notify
 * is set. The undo methods find their entries by GUID rather than by row, so a record still fits
 * after rows have moved, and they test neither flag. An input file is read before the first entry
 * is touched, so a bad file leaves the project as it was.
 */
#include "foundation/PLImage.h"
#include "foundation/PLStringExtensions.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLFileLink.h"
#include "model/entries/PLModelFwd.h"
#include "model/entries/PLModelNotifications.h"
#include "model/fields/PLTaskFieldValues.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"
#include "platform/PLImageFiles.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"
#include "platform/PLSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

// Notes, images and attachments of task and resource rows, and images of assignments. Each change records, per
// entry, its previous value under the entry's GUID (the null object for none); a replay swaps the recorded values
// back in and registers itself with what it replaced. The window chooses the files; the operations here read and
// write them.
//
// Attachments come from documents, which may come from anyone: their file names are used only as base names
// inside the chosen folder or a private temporary folder, and a linked file is copied, never moved.

namespace {

// The notes and image names serve tasks, resources and, for images, assignments alike. The
// attachment names serve tasks only. Replays register their inverse without a name.
const QString PLUndoActionClearNotes = QStringLiteral("PLUndoActionClearNotes");
const QString PLUndoActionAssignImage = QStringLiteral("PLUndoActionAssignImage");
const QString PLUndoActionRemoveImage = QStringLiteral("PLUndoActionRemoveImage");
const QString PLUndoActionTaskAssignAttachment = QStringLiteral("PLUndoActionTaskAssignAttachment");
const QString PLUndoActionTaskRemoveAttachment = QStringLiteral("PLUndoActionTaskRemoveAttachment");

// A static inside the function is built at first use, so it does not depend on the order in which
// globals start. The reference lets setOpenFileHandler replace the one handler that all projects
// share.
std::function<bool(const QString&)>& openFileHandler()
{
    static std::function<bool(const QString&)> handler;
    return handler;
}

// False when no handler is set: a program without windows can then run the same code and nothing
// is opened.
bool openFileWithSystem(const QString& path)
{
    const auto& handler = openFileHandler();
    return handler ? handler(path) : false;
}

// An entry without an image still needs a value in the map, because a replay touches only the
// GUIDs it finds there as keys. The record holds the shared pointer, so a replaced image lives as
// long as its undo step.
QVariant imageRecordValue(const std::shared_ptr<PLImage>& image)
{
    return image ? QVariant::fromValue(image) : PLNull::variant();
}

// The counterpart of imageRecordValue: the null object becomes a null pointer, which clears the
// image when it is set. A variant of some other type would give a null pointer too.
std::shared_ptr<PLImage> recordedImage(const QVariant& value)
{
    return PLNull::isNull(value) ? nullptr : value.value<std::shared_ptr<PLImage>>();
}

// Works as imageRecordValue does, for attachments: the link object itself is kept in the record,
// not a copy of it.
QVariant attachmentRecordValue(const std::shared_ptr<PLFileLink>& link)
{
    return link ? QVariant::fromValue(link) : PLNull::variant();
}

// A null result takes the attachment off the task again, which is how undoing a first assignment
// works.
std::shared_ptr<PLFileLink> recordedAttachment(const QVariant& value)
{
    return PLNull::isNull(value) ? nullptr : value.value<std::shared_ptr<PLFileLink>>();
}

// The key is an entry of the PLErrorStrings table and must be plain Latin-1 text.
QString rowFileErrorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
}

/// The attachment's file name as a plain name inside a folder: no folders, no "." or "..", no control
/// characters; a fallback when nothing is left.
QString safeAttachmentFileName(const QString& name)
{
    QString base = name;
    // Both separators count on every platform, since a document may come from another system:
    // "docs\old/plan.pdf" gives "plan.pdf". A missing separator yields -1, so the larger index is
    // the last one present.
    const qsizetype slash = std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        base = base.mid(slash + 1);
    // Control characters go before the trim and the test for dots. In the other order a name such
    // as "." followed by a control character would pass the test and become "." afterwards.
    base.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c == QChar::Null; });
    base = base.trimmed();
    // These names would mean the folder itself or its parent, not a file in it.
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return QStringLiteral("Attachment");
    return base;
}

/// Writes the attachment to target: its embedded bytes, or a copy of its linked file when that can be reached.
bool writeAttachment(const PLFileLink& link, const QString& target, PLError* error)
{
    // Embedded bytes win over the link, so the attachment can be written even when the original
    // file has moved. The test is for null, not for empty: null means that nothing is embedded.
    if (!link.data().isNull())
        return writeFileAtomically(link.data(), target, error);
    if (link.isLinkValid() && QFileInfo::exists(link.path()))
        return copyFileAtomically(link.path(), target, error);
    // Reached when there are no bytes and the link is invalid or its file is gone. The error
    // carries the link's path.
    setError(error, PLError::damagedFile({}, rowFileErrorText("AttachmentCouldNotBeOpened"), link.path()));
    return false;
}

/// A folder of this process only (owner access), removed when the process ends.
QString privateAttachmentFolder()
{
    // Made at the first call and reused by later ones, with the XXXXXX replaced by random
    // characters. A failed creation is not tried again: later calls then return the empty string
    // too, which callers must test.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/plenko-attachments-XXXXXX"));
    return folder.isValid() ? folder.path() : QString();
}

} // namespace

void PLProject::setOpenFileHandler(std::function<bool(const QString& path)> handler)
{
    // Replaces the handler for every project at once; an empty function turns opening off.
    openFileHandler() = std::move(handler);
}

// Notes

void PLProject::clearNotesOfResourcesAtRows(const PLIndexSet& rows)
{
    QVariantMap record;
    for (const uint64_t row : rows.indexes()) {
        const auto resource = resourceAtRow(int64_t(row));
        // Rows without a resource or without notes stay out of the record, so an undo will not
        // touch them.
        if (!resource || isNullOrEmpty(resource->notes()))
            continue;
        // The old text must be taken before setNotes overwrites it.
        record.insert(resource->guid(), QString(resource->notes()));
        resource->setNotes(QString());
    }
    // Nothing was cleared, so there is no empty undo step and no notification.
    if (record.isEmpty())
        return;
    // The lambda captures the map by value, because it runs long after this call has returned.
    if (m_registerUndo)
        registerInverse(
            [record](PLProject& project) { project.undoClearNotesOfResources(record); }, PLUndoActionClearNotes);
    if (m_notify)
        postNotification(PLResourceDidChange);
}

// Serves as both undo and redo: while it sets the recorded notes it gathers the present ones, and
// registers itself with those. With a record of A = "call back" and A now empty, it sets "call
// back" and registers A = null; the next replay clears the notes again.
void PLProject::undoClearNotesOfResources(const QVariantMap& record)
{
    QVariantMap present;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        const auto resource = resourceWithGuid(it.key());
        // A resource that no longer exists is passed over and drops out of the next record as
        // well.
        if (!resource)
            continue;
        // Read before setNotes below, or the inverse would record the value just put in.
        present.insert(
            it.key(), isNullOrEmpty(resource->notes()) ? PLNull::variant() : QVariant(QString(resource->notes())));
        resource->setNotes(PLNull::isNull(it.value()) ? QString() : it.value().toString());
    }
    registerInverse([present](PLProject& project) { project.undoClearNotesOfResources(present); });
    postNotification(PLResourceDidChange);
}

// Follows the resource version, but also lists the changed tasks, which go out with the
// notification under PLTasksKey so that observers can limit their work to them.
void PLProject::clearNotesOfTasksAtRows(const PLIndexSet& rows)
{
    QVariantMap record;
    PLTaskPtrList changed;
    for (const uint64_t row : rows.indexes()) {
        const auto task = taskAtRow(int64_t(row));
        if (!task || isNullOrEmpty(task->notes()))
            continue;
        record.insert(task->guid(), QString(task->notes()));
        task->setNotes(QString());
        changed.append(task);
    }
    if (record.isEmpty())
        return;
    if (m_registerUndo)
        registerInverse(
            [record](PLProject& project) { project.undoClearNotesOfTasks(record); }, PLUndoActionClearNotes);
    // The list keeps the order of the rows and holds only tasks whose notes were really cleared.
    if (m_notify)
        postNotification(PLTaskDidChange, { { PLTasksKey, QVariant::fromValue(changed) } });
}

// The task counterpart of undoClearNotesOfResources, swapping recorded and present notes by GUID.
// It rebuilds the list of changed tasks from the lookups, since the record holds GUIDs only.
void PLProject::undoClearNotesOfTasks(const QVariantMap& record)
{
    QVariantMap present;
    PLTaskPtrList changed;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        const auto task = taskWithGuid(it.key());
        if (!task)
            continue;
        present.insert(it.key(), isNullOrEmpty(task->notes()) ? PLNull::variant() : QVariant(QString(task->notes())));
        task->setNotes(PLNull::isNull(it.value()) ? QString() : it.value().toString());
        changed.append(task);
    }
    // Registered even when no task was found, then with an empty record that changes nothing when
    // replayed.
    registerInverse([present](PLProject& project) { project.undoClearNotesOfTasks(present); });
    postNotification(PLTaskDidChange, { { PLTasksKey, QVariant::fromValue(changed) } });
}

// Images of rows

bool PLProject::addImageToResourcesAtRows(const PLIndexSet& rows, const QString& imageFile, PLError* error)
{
    // Decoded once for all rows. On failure the reader has the error pointer to report through,
    // and no resource has been changed.
    const QImage image = readImageFile(imageFile, error);
    if (image.isNull())
        return false;
    QVariantMap record;
    for (const uint64_t row : rows.indexes()) {
        const auto resource = resourceAtRow(int64_t(row));
        if (!resource)
            continue;
        record.insert(resource->guid(), imageRecordValue(resource->image()));
        // Every entry gets an image object of its own.
        resource->setImage(PLImage::imageWithImage(image));
    }
    // Rows that hold no resource are not an error: the image was readable, so the call succeeds
    // without an undo step.
    if (record.isEmpty())
        return true;
    if (m_registerUndo)
        registerInverse(
            [record](PLProject& project) { project.undoChangeResourceImages(record); }, PLUndoActionAssignImage);
    if (m_notify)
        postNotification(PLResourceDidChange);
    return true;
}

// Works as the resource version does, with undoChangeImages as its inverse.
bool PLProject::addImageToTasksAtRows(const PLIndexSet& rows, const QString& imageFile, PLError* error)
{
    const QImage image = readImageFile(imageFile, error);
    if (image.isNull())
        return false;
    QVariantMap record;
    for (const uint64_t row : rows.indexes()) {
        const auto task = taskAtRow(int64_t(row));
        if (!task)
            continue;
        // The old image is recorded before the new one replaces it; a task that had none is
        // recorded with the null object.
        record.insert(task->guid(), imageRecordValue(task->image()));
        task->setImage(PLImage::imageWithImage(image));
        // An empty row becomes a task.
        task->setIsNull(false);
    }
    if (record.isEmpty())
        return true;
    if (m_registerUndo)
        registerInverse([record](PLProject& project) { project.undoChangeImages(record); }, PLUndoActionAssignImage);
    if (m_notify)
        postNotification(PLTaskDidChange);
    return true;
}

// The inverse is the same method that adding an image uses, because a record of previous images
// describes both changes.
void PLProject::removeImageFromResourcesAtRows(const PLIndexSet& rows)
{
    QVariantMap record;
    for (const uint64_t row : rows.indexes()) {
        const auto resource = resourceAtRow(int64_t(row));
        // Resources without an image are skipped, so a selection with no images at all leaves the
        // record empty and registers nothing.
        if (!resource || !resource->image())
            continue;
        record.insert(resource->guid(), imageRecordValue(resource->image()));
        resource->setImage(nullptr);
    }
    if (record.isEmpty())
        return;
    if (m_registerUndo)
        registerInverse(
            [record](PLProject& project) { project.undoChangeResourceImages(record); }, PLUndoActionRemoveImage);
    if (m_notify)
        postNotification(PLResourceDidChange);
}

void PLProject::removeImageFromTasksAtRows(const PLIndexSet& rows)
{
    QVariantMap record;
    for (const uint64_t row : rows.indexes()) {
        const auto task = taskAtRow(int64_t(row));
        // An image must be present for the removal to count, as for resources.
        if (!task || !task->image())
            continue;
        record.insert(task->guid(), imageRecordValue(task->image()));
        task->setImage(nullptr);
    }
    if (record.isEmpty())
        return;
    if (m_registerUndo)
        registerInverse([record](PLProject& project) { project.undoChangeImages(record); }, PLUndoActionRemoveImage);
    if (m_notify)
        postNotification(PLTaskDidChange);
}

// Swaps images in place: each resource gets the recorded object back, not a copy, and the object
// it held goes into the next record. This alternates undo and redo for both adding and removing.
void PLProject::undoChangeResourceImages(const QVariantMap& record)
{
    QVariantMap present;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        if (const auto resource = resourceWithGuid(it.key())) {
            present.insert(it.key(), imageRecordValue(resource->image()));
            resource->setImage(recordedImage(it.value()));
        }
    }
    registerInverse([present](PLProject& project) { project.undoChangeResourceImages(present); });
    postNotification(PLResourceDidChange);
}

// The same swap for tasks, with the GUID looked up among the tasks.
void PLProject::undoChangeImages(const QVariantMap& record)
{
    QVariantMap present;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        if (const auto task = taskWithGuid(it.key())) {
            present.insert(it.key(), imageRecordValue(task->image()));
            task->setImage(recordedImage(it.value()));
        }
    }
    registerInverse([present](PLProject& project) { project.undoChangeImages(present); });
    postNotification(PLTaskDidChange);
}

bool PLProject::saveImageOfResourcesAtRows(
    const PLIndexSet& rows, const QString& path, const QString& format, PLError* error)
{
    // Only the first row of the selection is saved. The empty set is tested first, since it has no
    // first index to ask for.
    const auto resource = rows.isEmpty() ? nullptr : resourceAtRow(int64_t(rows.firstIndex()));
    // False with error left untouched means that there was no image to save, as opposed to a
    // failed write.
    if (!resource || !resource->image())
        return false;
    return writeBitmapFile(resource->image()->image(), bitmapFileTypeForChosenFormat(format), path, error);
}

bool PLProject::saveImageOfTasksAtRows(
    const PLIndexSet& rows, const QString& path, const QString& format, PLError* error)
{
    // As for resources: the first selected row decides, even if a later row is the one with an
    // image.
    const auto task = rows.isEmpty() ? nullptr : taskAtRow(int64_t(rows.firstIndex()));
    if (!task || !task->image())
        return false;
    return writeBitmapFile(task->image()->image(), bitmapFileTypeForChosenFormat(format), path, error);
}

// Attachments

bool PLProject::addAttachmentToTasksAtRows(const PLIndexSet& rows, const QString& file, PLError* error)
{
    // Read once, so that a file that cannot be read changes nothing.
    const auto probe = std::make_shared<PLFileLink>(file, true);
    // The probe is built with its bytes loaded, so null data here means the file could not be
    // read. No task has been touched yet.
    if (probe->data().isNull()) {
        setError(error, PLError::damagedFile({}, rowFileErrorText("AttachmentCouldNotBeOpened"), file));
        return false;
    }
    QVariantMap record;
    bool first = true;
    for (const uint64_t row : rows.indexes()) {
        const auto task = taskAtRow(int64_t(row));
        if (!task)
            continue;
        record.insert(task->guid(), attachmentRecordValue(task->linkData()));
        // Each task gets an attachment object of its own.
        auto link = first ? probe : std::make_shared<PLFileLink>(*probe);
        // The first task takes the probe itself and later ones take copies of it, so the file is
        // read from disk only once. Without this reset the tasks would share one object.
        first = false;
        task->setLinkData(link);
    }
    if (record.isEmpty())
        return true;
    if (m_registerUndo)
        registerInverse(
            [record](PLProject& project) { project.undoChangeAttachments(record); }, PLUndoActionTaskAssignAttachment);
    if (m_notify)
        postNotification(PLTaskDidChange);
    return true;
}

void PLProject::removeAttachmentFromTasksAtRows(const PLIndexSet& rows)
{
    QVariantMap record;
    for (const uint64_t row : rows.indexes()) {
        const auto task = taskAtRow(int64_t(row));
        // Tasks without an attachment stay out of the record and are not touched by the undo.
        if (!task || !task->linkData())
            continue;
        record.insert(task->guid(), attachmentRecordValue(task->linkData()));
        task->setLinkData(nullptr);
    }
    if (record.isEmpty())
        return;
    if (m_registerUndo)
        registerInverse(
            [record](PLProject& project) { project.undoChangeAttachments(record); }, PLUndoActionTaskRemoveAttachment);
    if (m_notify)
        postNotification(PLTaskDidChange);
}

// Swaps the recorded and present link objects by GUID, for assigning as well as removing. A task
// deleted in the meantime is skipped.
void PLProject::undoChangeAttachments(const QVariantMap& record)
{
    QVariantMap present;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        if (const auto task = taskWithGuid(it.key())) {
            present.insert(it.key(), attachmentRecordValue(task->linkData()));
            task->setLinkData(recordedAttachment(it.value()));
        }
    }
    registerInverse([present](PLProject& project) { project.undoChangeAttachments(present); });
    postNotification(PLTaskDidChange);
}

// The meaning of target depends on the selection: with exactly one row it is the full path of the
// file to write, otherwise the folder that receives one file per attachment.
QStringList PLProject::saveAttachmentsOfTaskAtRow(
    const PLIndexSet& rows, const QString& target, bool open, PLError* error)
{
    QStringList saved;
    bool failed = false;
    // The caller sees the first failure, while the remaining rows are still tried. Later failures
    // are dropped.
    const auto keepFirstError = [&](const PLError& failure) {
        if (!failed)
            setError(error, failure);
        failed = true;
    };
    if (rows.count() == 1) {
        const auto task = taskAtRow(int64_t(rows.firstIndex()));
        if (!task || !task->linkData())
            return saved;
        // Each write reports into a local error first, so that a later failure cannot replace the
        // one already handed out.
        PLError failure;
        if (writeAttachment(*task->linkData(), target, &failure))
            saved.append(target);
        else
            keepFirstError(failure);
    } else {
        const QDir folder(target);
        // One counter serves the whole run and is not reset per row. Three attachments named
        // "a.pdf" become "a.pdf", "a 1.pdf" and "a 2.pdf"; a clash on "b.pdf" after that gives "b
        // 3.pdf".
        uint64_t counter = 1;
        for (const uint64_t row : rows.indexes()) {
            const auto task = taskAtRow(int64_t(row));
            if (!task || !task->linkData())
                continue;
            const QString name = safeAttachmentFileName(task->linkData()->fileName());
            const QFileInfo info(name);
            const QString suffix = info.suffix();
            // Only the last suffix is split off, together with its dot, so the number lands before
            // it: "plan.tar.gz" is numbered as "plan.tar 1.gz".
            const QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
            QString path = folder.filePath(name);
            // Looks at the disk each time, so it avoids files that were in the folder before as
            // well as those written for earlier rows.
            while (QFileInfo::exists(path)) {
                const QString numbered = QStringLiteral("%1 %2").arg(base).arg(counter++);
                path = folder.filePath(suffix.isEmpty() ? numbered : numbered + QLatin1Char('.') + suffix);
            }
            PLError failure;
            if (writeAttachment(*task->linkData(), path, &failure))
                saved.append(path);
            else
                keepFirstError(failure);
        }
    }
    // Opening waits until all files are written, and covers only those whose write succeeded.
    if (open) {
        for (const QString& path : std::as_const(saved))
            openFileWithSystem(path);
    }
    // Holds the paths really written, in row order; it may be non-empty although an error was set.
    return saved;
}

bool PLProject::openAttachmentsOfTaskAtRow(const PLIndexSet& rows, PLError* error)
{
    bool allOpened = true;
    for (const uint64_t row : rows.indexes()) {
        const auto task = taskAtRow(int64_t(row));
        if (!task || !task->linkData())
            continue;
        const PLFileLink& link = *task->linkData();
        QString path;
        // Embedded bytes have no file that another program could open, so they are first written
        // to the private folder.
        if (!link.data().isNull()) {
            const QString folder = privateAttachmentFolder();
            if (folder.isEmpty()) {
                setError(error, PLError::damagedFile({}, rowFileErrorText("FileCouldNotBeWritten")));
                allOpened = false;
                // One attachment that cannot be provided does not stop the others; it only makes
                // the result false.
                continue;
            }
            path = QDir(folder).filePath(safeAttachmentFileName(link.fileName()));
            if (!writeFileAtomically(link.data(), path, error)) {
                allOpened = false;
                continue;
            }
        } else if (link.isLinkValid() && QFileInfo::exists(link.path())) {
            // A linked file is opened where it lies, so changes made in the other program reach
            // the original.
            path = link.path();
        } else {
            setError(error, PLError::damagedFile({}, rowFileErrorText("AttachmentCouldNotBeOpened"), link.path()));
            allOpened = false;
            continue;
        }
        openFileWithSystem(path);
    }
    return allOpened;
}

// Images of assignments

bool PLProject::addImageToAssignments(
    const QList<std::shared_ptr<PLAssignment>>& assignments, const QString& imageFile, PLError* error)
{
    // Nothing selected counts as success, and the image file is not even read.
    if (assignments.isEmpty())
        return true;
    const QImage image = readImageFile(imageFile, error);
    if (image.isNull())
        return false;
    QVariantMap record;
    // The list must hold no null pointers and each assignment once: a second insert under the same
    // GUID would replace the recorded old image with the new one.
    for (const auto& assignment : assignments) {
        record.insert(assignment->guid(), imageRecordValue(assignment->image()));
        assignment->setImage(PLImage::imageWithImage(image));
    }
    // No test for an empty record is needed here, because the list was not empty.
    if (m_registerUndo)
        registerInverse(
            [record](PLProject& project) { project.undoChangeAssignmentImages(record); }, PLUndoActionAssignImage);
    if (m_notify)
        postNotification(PLAssignmentDidChange);
    return true;
}

// Assignments without an image are passed over. As in the adding method, the pointers are used
// without a null test.
void PLProject::removeImageFromAssignments(const QList<std::shared_ptr<PLAssignment>>& assignments)
{
    QVariantMap record;
    for (const auto& assignment : assignments) {
        if (!assignment->image())
            continue;
        record.insert(assignment->guid(), imageRecordValue(assignment->image()));
        assignment->setImage(nullptr);
    }
    if (record.isEmpty())
        return;
    if (m_registerUndo)
        registerInverse(
            [record](PLProject& project) { project.undoChangeAssignmentImages(record); }, PLUndoActionRemoveImage);
    if (m_notify)
        postNotification(PLAssignmentDidChange);
}

// Replays by GUID like the task and resource versions, so assignments deleted since the change are
// left out of the next record.
void PLProject::undoChangeAssignmentImages(const QVariantMap& record)
{
    QVariantMap present;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        if (const auto assignment = assignmentWithGuid(it.key())) {
            present.insert(it.key(), imageRecordValue(assignment->image()));
            assignment->setImage(recordedImage(it.value()));
        }
    }
    registerInverse([present](PLProject& project) { project.undoChangeAssignmentImages(present); });
    postNotification(PLAssignmentDidChange);
}

bool PLProject::saveImageOfAssignments(
    const QList<std::shared_ptr<PLAssignment>>& assignments, const QString& path, const QString& format, PLError* error)
{
    // Only the first assignment is looked at; false with no error set means it has no image or the
    // list is empty.
    if (assignments.isEmpty() || !assignments.first()->image())
        return false;
    return writeBitmapFile(assignments.first()->image()->image(), bitmapFileTypeForChosenFormat(format), path, error);
}
