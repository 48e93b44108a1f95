/*
 * Checks what a project does with the notes, images and attachments of chosen resource rows, task
 * rows and assignments. The fixture builds three resources, three tasks and two files in a
 * temporary folder, then empties the undo stack, so a test finds only the steps it causes itself.
 * The tests change entries through the project's row methods and compare images, links or whole
 * project snapshots before the change, after undo and after redo. Recorders count the
 * notifications, and files that were saved or opened are read back from disk.
 */
#include "ModelSnapshot.h"
#include "ResourceTestSupport.h"
#include "foundation/PLImage.h"
#include "model/entries/PLFileLink.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLError.h"
#include "platform/PLIndexSet.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    // A file that cannot be opened gives an empty array, just as an empty file does, so a test
    // that must tell the two apart has to check that the file exists as well.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // A short write counts as failure. The destructor closes the file on return, so the bytes are
    // written out before the caller uses the path.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Anna, Bert and Cleo as resource rows; the tasks Design, Build and Test as task rows; image and text files in a
// temporary folder.
class ProjectRowFiles : public ResourceInProject
{
protected:
    void SetUp() override
    {
        ResourceInProject::SetUp();
        resource->setIsNull(false);
        for (const char* name : { "Bert", "Cleo" })
            addResource(QLatin1String(name))->setIsNull(false);
        // The tests address resources by row number, so the rows are worked out after the last
        // resource has been added.
        project.applyResourceFilter();
        for (const char* name : { "Design", "Build", "Test" })
            tasks.append(appendTask(project, QLatin1String(name)));
        rebuildProject(project);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its folder and files.
        ASSERT_TRUE(folder.isValid());
        // 8 by 6 pixels, unlike the 2 by 2 images that stand for older ones, so the size alone
        // tells which image an entry holds.
        QImage red(8, 6, QImage::Format_RGB32);
        red.fill(Qt::red);
        redFile = folder.filePath(QStringLiteral("red.png"));
        ASSERT_TRUE(red.save(redFile));
        textFile = folder.filePath(QStringLiteral("report.pdf"));
        ASSERT_TRUE(writeAll(textFile, "%PDF-1.4 report"));
        // Building the project may have left undo steps. They must go, because the tests use
        // canUndo() to show that a call registered nothing.
        document.undoManager()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    QVariantMap state() { return snapshotOfProject(project); }
    // Turns positions in the tasks list into rows of the project, so the tests need not know at
    // which row the first task stands.
    PLIndexSet taskRows(std::initializer_list<int> indexes)
    {
        PLIndexSet rows;
        for (const int index : indexes)
            rows.add(project.rowForTask(tasks[index].get()));
        return rows;
    }

    QTemporaryDir folder;
    QString redFile;
    QString textFile;
    QList<std::shared_ptr<PLTask>> tasks;
};

} // namespace

TEST_F(ProjectRowFiles, ClearingNotesIsOneUndoStepForTheEntriesThatHadNotes)
{
    // Row 0 has no notes, row 1 has real ones and row 2 only blanks, so just one of the three rows
    // passed below is changed.
    project.resourceAtRow(1)->setNotes(QStringLiteral("Nights only"));
    project.resourceAtRow(2)->setNotes(QStringLiteral("  "));
    const QVariantMap before = state();
    NotificationRecorder recorder(PLResourceDidChange, &document);
    project.clearNotesOfResourcesAtRows(PLIndexSet { 0, 1, 2 });
    EXPECT_TRUE(project.resourceAtRow(1)->notes().isEmpty());
    EXPECT_EQ(project.resourceAtRow(2)->notes(), QStringLiteral("  ")) << "blank notes are no notes to clear";
    EXPECT_EQ(recorder.count(), 1);
    const QVariantMap after = state();
    undo()->undo();
    EXPECT_EQ(state(), before);
    undo()->redo();
    EXPECT_EQ(state(), after);

    // Nothing to clear: no step, no notification.
    undo()->removeAllActions();
    recorder.clear();
    project.clearNotesOfResourcesAtRows(PLIndexSet { 0 });
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(recorder.count(), 0);

    tasks[1]->setNotes(QStringLiteral("Walls"));
    NotificationRecorder taskRecorder(PLTaskDidChange, &document);
    project.clearNotesOfTasksAtRows(taskRows({ 0, 1 }));
    // Both task rows are passed, but the notification must list only the task whose notes were
    // really cleared. The assertion on the count comes first because first() needs a notification
    // to be there.
    ASSERT_EQ(taskRecorder.count(), 1);
    EXPECT_EQ(taskRecorder.notifications.first().userInfo.value(PLTasksKey).value<PLTaskPtrList>(),
        PLTaskPtrList { tasks[1] });
    undo()->undo();
    EXPECT_EQ(tasks[1]->notes(), QStringLiteral("Walls"));
}

TEST_F(ProjectRowFiles, ImagesAreAssignedRemovedAndPutBack)
{
    // Row 0 starts with an image and row 2 without one, so a single undo has to restore a
    // different earlier value for each entry.
    const auto previous = PLImage::imageWithImage(QImage(2, 2, QImage::Format_RGB32));
    project.resourceAtRow(0)->setImage(previous);
    const QVariantMap before = state();
    PLError error;
    ASSERT_TRUE(project.addImageToResourcesAtRows(PLIndexSet { 0, 2 }, redFile, &error));
    const auto first = project.resourceAtRow(0)->image();
    const auto second = project.resourceAtRow(2)->image();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "every entry gets an image of its own";
    EXPECT_EQ(first->image().size(), QSize(8, 6));
    undo()->undo();
    EXPECT_EQ(project.resourceAtRow(0)->image(), previous);
    EXPECT_EQ(project.resourceAtRow(2)->image(), nullptr);
    EXPECT_EQ(state(), before);
    undo()->redo();
    // The pointers are compared: redo brings back the very image object of the first run, not a
    // second one read from the file.
    EXPECT_EQ(project.resourceAtRow(0)->image(), first);

    // Row 1 has no image. Mixed with row 0 it does no harm, and alone, further down, it must not
    // leave an undo step.
    project.removeImageFromResourcesAtRows(PLIndexSet { 0, 1 });
    EXPECT_EQ(project.resourceAtRow(0)->image(), nullptr);
    undo()->undo();
    EXPECT_EQ(project.resourceAtRow(0)->image(), first);
    undo()->removeAllActions();
    project.removeImageFromResourcesAtRows(PLIndexSet { 1 });
    EXPECT_FALSE(undo()->canUndo());

    // An empty task row becomes a task with its image.
    tasks[2]->setIsNull(true);
    ASSERT_TRUE(project.addImageToTasksAtRows(taskRows({ 2 }), redFile, &error));
    EXPECT_FALSE(tasks[2]->isNull());
    undo()->undo();
    EXPECT_EQ(tasks[2]->image(), nullptr);
}

TEST_F(ProjectRowFiles, AFileThatIsNoReadableImageChangesNothing)
{
    const QString huge = folder.filePath(QStringLiteral("huge.bmp"));
    // A bitmap header that claims 60,000 by 60,000 pixels.
    QByteArray header(54, '\0');
    // Writes a number with its lowest byte first, as bitmap headers store it. 60000 is 0xEA60, so
    // the bytes become 60 EA 00 00.
    const auto put32 = [&header](int at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    header[0] = 'B';
    header[1] = 'M';
    // The two headers take 14 and 40 bytes, 54 together, which is the size of the whole file: no
    // pixel data follows. At 24 bits a pixel the claimed size would need 60000 * 60000 * 3 bytes,
    // about 10.8 GB.
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 60000);
    put32(22, 60000);
    header[26] = 1;
    header[28] = 24;
    ASSERT_TRUE(writeAll(huge, header));
    // Three ways to fail: content that is no image, an image header without its pixels, and a file
    // that does not exist.
    for (const QString& file : { textFile, huge, folder.filePath(QStringLiteral("missing.png")) }) {
        const QVariantMap before = state();
        // A new error object for each file, so an error left by the previous one cannot satisfy
        // the check below.
        PLError error;
        EXPECT_FALSE(project.addImageToResourcesAtRows(PLIndexSet { 0 }, file, &error)) << qPrintable(file);
        EXPECT_FALSE(error.isNull());
        EXPECT_EQ(state(), before);
        EXPECT_FALSE(undo()->canUndo());
    }
}

TEST_F(ProjectRowFiles, ImagesAreSavedInTheChosenFormat)
{
    ASSERT_TRUE(project.addImageToResourcesAtRows(PLIndexSet { 0 }, redFile, nullptr));
    struct Case
    {
        const char* chosen;
        QByteArray format;
    };
    // The first value is the format asked for, the second what the reader finds in the file. They
    // differ where jpg is reported as jpeg, and for webp, which is expected to be written as tiff.
    const Case cases[] = {
        { "tiff", "tiff" },
        { "bmp", "bmp" },
        { "gif", "gif" },
        { "jpg", "jpeg" },
        { "png", "png" },
        { "webp", "tiff" },
    };
    for (const Case& c : cases) {
        // The name has no suffix, so the reader has to recognise the format from the content.
        const QString path = folder.filePath(QStringLiteral("saved-%1").arg(QLatin1String(c.chosen)));
        PLError error;
        ASSERT_TRUE(project.saveImageOfResourcesAtRows(PLIndexSet { 0 }, path, QLatin1String(c.chosen), &error))
            << c.chosen;
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), c.format) << c.chosen;
        const QImage image = reader.read();
        ASSERT_EQ(image.size(), QSize(8, 6)) << c.chosen;
        const QColor pixel = image.pixelColor(3, 3);
        // Lossy formats such as jpeg may shift a colour slightly, hence the tolerance of 2.
        EXPECT_NEAR(pixel.red(), 255, 2) << c.chosen;
        EXPECT_NEAR(pixel.green(), 0, 2) << c.chosen;
    }
    // Nothing to save, and a place that cannot be written.
    EXPECT_FALSE(project.saveImageOfResourcesAtRows(
        PLIndexSet { 1 }, folder.filePath(QStringLiteral("none")), QStringLiteral("png"), nullptr));
    // A failed save must not leave an empty file behind either.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("none"))));
    PLError error;
    EXPECT_FALSE(project.saveImageOfResourcesAtRows(
        PLIndexSet { 0 }, folder.filePath(QStringLiteral("no/such/folder/x.png")), QStringLiteral("png"), &error));
    EXPECT_FALSE(error.isNull());
}

TEST_F(ProjectRowFiles, AssignmentImagesAreAssignedRemovedAndSaved)
{
    const auto first = assign(*tasks[0], *resource, { .start = at(0, 8), .finish = at(0, 17), .work = 480 });
    const auto second = assign(*tasks[1], *resource, { .start = at(1, 8), .finish = at(1, 17), .work = 480 });
    const auto third = assign(*tasks[2], *resource, { .start = at(2, 8), .finish = at(2, 17), .work = 480 });
    // Only the second assignment has an image beforehand, so undo must clear the first and put the
    // old image back on the second.
    const auto old = PLImage::imageWithImage(QImage(2, 2, QImage::Format_RGB32));
    second->setImage(old);
    NotificationRecorder recorder(PLAssignmentDidChange, &document);
    ASSERT_TRUE(project.addImageToAssignments({ first, second, third }, redFile, nullptr));
    // One notification covers all three assignments.
    EXPECT_EQ(recorder.count(), 1);
    const auto given = second->image();
    ASSERT_TRUE(given);
    EXPECT_NE(first->image(), second->image());
    undo()->undo();
    EXPECT_EQ(first->image(), nullptr);
    EXPECT_EQ(second->image(), old);
    undo()->redo();
    EXPECT_EQ(second->image(), given);
    EXPECT_TRUE(third->image());

    // Saving writes the first one's image only.
    const QString path = folder.filePath(QStringLiteral("assignment.png"));
    // With its image gone, the first assignment makes the save fail although the second still has
    // one. The same pair in the other order succeeds, so the order of the list decides.
    first->setImage(nullptr);
    EXPECT_FALSE(project.saveImageOfAssignments({ first, second }, path, QStringLiteral("png"), nullptr));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(project.saveImageOfAssignments({ second, first }, path, QStringLiteral("png"), nullptr));
    EXPECT_TRUE(QFileInfo::exists(path));

    undo()->removeAllActions();
    recorder.clear();
    project.removeImageFromAssignments({ first });
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(recorder.count(), 0);
    // Here two of the three have an image, so the call does register a step, unlike the call for
    // the first one alone.
    project.removeImageFromAssignments({ first, second, third });
    EXPECT_EQ(second->image(), nullptr);
    undo()->undo();
    EXPECT_EQ(second->image(), given);
}

TEST_F(ProjectRowFiles, AttachmentsAreEmbeddedRemovedAndPutBack)
{
    const QVariantMap before = state();
    PLError error;
    ASSERT_TRUE(project.addAttachmentToTasksAtRows(taskRows({ 0, 1 }), textFile, &error));
    ASSERT_TRUE(tasks[0]->linkData() && tasks[1]->linkData());
    // Each task gets a link object of its own, so changing one attachment does not touch the
    // other.
    EXPECT_NE(tasks[0]->linkData(), tasks[1]->linkData());
    EXPECT_EQ(tasks[0]->linkData()->data(), QByteArray("%PDF-1.4 report"));
    EXPECT_EQ(tasks[0]->linkData()->fileName(), QStringLiteral("report.pdf"));
    undo()->undo();
    EXPECT_EQ(tasks[0]->linkData(), nullptr);
    EXPECT_EQ(state(), before);
    undo()->redo();
    // Row 2 has no attachment and task 1 is not in the set: the first must cause no trouble, the
    // second must keep its file.
    project.removeAttachmentFromTasksAtRows(taskRows({ 0, 2 }));
    EXPECT_EQ(tasks[0]->linkData(), nullptr);
    EXPECT_TRUE(tasks[1]->linkData());
    undo()->undo();
    EXPECT_TRUE(tasks[0]->linkData());

    // A file that cannot be read is not attached.
    undo()->removeAllActions();
    EXPECT_FALSE(
        project.addAttachmentToTasksAtRows(taskRows({ 2 }), folder.filePath(QStringLiteral("missing.txt")), &error));
    EXPECT_EQ(tasks[2]->linkData(), nullptr);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(ProjectRowFiles, SavedAttachmentsStayInTheFolderAndGetNumberedNames)
{
    for (const auto& task : tasks) {
        // With true the link embeds the file's content; the tests for linked files pass false.
        auto link = std::make_shared<PLFileLink>(textFile, true);
        task->setLinkData(link);
    }
    // A document may name its attachment anything: only the base name is used.
    tasks[2]->linkData()->setFileName(QStringLiteral("../../report.pdf"));
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    QStringList opened;
    // The handler stands in for opening files on the desktop and notes each path. It is set for
    // the whole class and refers to a local list, so it has to be reset before the test ends.
    PLProject::setOpenFileHandler([&opened](const QString& path) {
        opened.append(path);
        return true;
    });
    const QStringList saved = project.saveAttachmentsOfTaskAtRow(taskRows({ 0, 1, 2 }), target.path(), true, nullptr);
    PLProject::setOpenFileHandler({});
    const QDir dir(target.path());
    // All three attachments come down to the base name report.pdf. The first keeps it, and the
    // next ones get 1 and 2 before the suffix.
    EXPECT_EQ(saved,
        QStringList({ dir.filePath(QStringLiteral("report.pdf")), dir.filePath(QStringLiteral("report 1.pdf")),
            dir.filePath(QStringLiteral("report 2.pdf")) }));
    EXPECT_EQ(opened, saved);
    // Counting the files in the folder shows that the one named with ../../ landed here too.
    EXPECT_EQ(dir.entryList(QDir::Files).size(), 3);
    for (const QString& path : saved)
        EXPECT_EQ(readAll(path), QByteArray("%PDF-1.4 report"));
}

TEST_F(ProjectRowFiles, ALinkedAttachmentIsCopiedNeverMoved)
{
    tasks[0]->setLinkData(std::make_shared<PLFileLink>(textFile, false));
    ASSERT_TRUE(tasks[0]->linkData()->isLinkValid());
    const QString copy = folder.filePath(QStringLiteral("copy.pdf"));
    PLError error;
    // Here the target is the full path of a file, not a folder, and the copy gets exactly that
    // name.
    EXPECT_EQ(project.saveAttachmentsOfTaskAtRow(taskRows({ 0 }), copy, false, &error), QStringList { copy });
    EXPECT_TRUE(QFileInfo::exists(textFile)) << "the user's file stays where it is";
    EXPECT_EQ(readAll(copy), readAll(textFile));

    // A target that cannot be written is reported and leaves nothing behind.
    const QString nowhere = folder.filePath(QStringLiteral("no/such/copy.pdf"));
    EXPECT_TRUE(project.saveAttachmentsOfTaskAtRow(taskRows({ 0 }), nowhere, false, &error).isEmpty());
    EXPECT_FALSE(error.isNull());
    // A link whose file is gone is neither saved nor opened.
    QFile::remove(textFile);
    // The link was valid above, so it is checked again now that its file is gone.
    tasks[0]->linkData()->validateLink();
    EXPECT_TRUE(
        project.saveAttachmentsOfTaskAtRow(taskRows({ 0 }), copy + QStringLiteral("2"), false, nullptr).isEmpty());
    EXPECT_FALSE(project.openAttachmentsOfTaskAtRow(taskRows({ 0 }), nullptr));
}

TEST_F(ProjectRowFiles, AnEmbeddedAttachmentOpensFromAPrivateFolder)
{
    tasks[0]->setLinkData(std::make_shared<PLFileLink>(textFile, true));
    // An absolute path as the name: only its last part, passwd, may show up in the path that is
    // opened.
    tasks[0]->linkData()->setFileName(QStringLiteral("/etc/passwd"));
    QStringList opened;
    PLProject::setOpenFileHandler([&opened](const QString& path) {
        opened.append(path);
        return true;
    });
    EXPECT_TRUE(project.openAttachmentsOfTaskAtRow(taskRows({ 0 }), nullptr));
    PLProject::setOpenFileHandler({});
    ASSERT_EQ(opened.size(), 1);
    const QFileInfo file(opened.first());
    EXPECT_EQ(file.fileName(), QStringLiteral("passwd"));
    // The file must lie in a folder below the temporary one, not directly in it, where other users
    // could reach it.
    EXPECT_NE(file.absolutePath(), QDir(QDir::tempPath()).absolutePath());
    // Masks out all but the rights of other users; nothing may be left of them.
    EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
        QFile::Permissions());
    // The opened copy must not be executable for anyone, whatever its name or content.
    EXPECT_FALSE(file.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    EXPECT_EQ(readAll(file.filePath()), QByteArray("%PDF-1.4 report"));
}
