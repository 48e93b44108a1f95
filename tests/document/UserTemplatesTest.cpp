/*
 * Checks the user template functions and the list of recent documents against real files in
 * temporary folders. The template tests pass the folder and a bare name, then compare the returned
 * path, the returned image or what lies on disk. A template is a .plt6 file and its cached preview
 * a .png with the same base name beside it, so rename, delete and preview are checked on the pair.
 * The recent documents live in the shared user defaults and not in the folder, so that test
 * removes their key before it starts and again at its end.
 */
#include "document/PLRecentDocuments.h"
#include "document/PLUserTemplates.h"
#include "platform/PLUserDefaults.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns false when the file cannot be opened and also when fewer bytes were written than given.
// The local QFile closes the file on return, so a caller can read or move it at once.
bool writeTemplateTestFile(const QString& path, const QByteArray& contents = "x")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

TEST(UserTemplates, ListsOnlyPlt6FilesInPlainOrderAndNamesStayInTheFolder)
{
    QTemporaryDir folder;
    // Three of the six names remain. "Plan.PLT6" drops out for its upper-case extension, the .txt
    // and the .png for theirs. "a.b.plt6" shows that only the last extension is cut off.
    for (const char* name : { "beta.plt6", "Alpha.plt6", "Plan.PLT6", "notes.txt", "Alpha.png", "a.b.plt6" })
        ASSERT_TRUE(writeTemplateTestFile(folder.filePath(QLatin1String(name))));
    // A directory with the right extension must not be listed as a template.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Folder.plt6")));
    // Upper case before lower case: a plain comparison of the names.
    EXPECT_EQ(userTemplateNames(folder.path()), QStringList({ "Alpha", "a.b", "beta" }));
    EXPECT_TRUE(userTemplateNames(folder.filePath(QStringLiteral("missing"))).isEmpty());

    const QString inside = QDir(folder.path()).absolutePath();
    struct Case
    {
        const char* name;
        const char* file;
    };
    // Separators are dropped and the rest is kept, so "../x" becomes the ordinary file name "..x".
    // A name of dots or blanks alone falls back to "Template".
    const Case cases[] = {
        { "Plan", "Plan.plt6" },
        { "../x", "..x.plt6" },
        { "a/b\\c", "abc.plt6" },
        { "..", "Template.plt6" },
        { "  ", "Template.plt6" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(templateFilePath(folder.path(), QLatin1String(c.name), QStringLiteral("plt6")),
            inside + u'/' + QLatin1String(c.file))
            << c.name;
}

TEST(UserTemplates, UniqueNamesCountFromOneAndRenamesNeverReplace)
{
    QTemporaryDir folder;
    const auto file = [&folder](const char* name) { return QDir(folder.path()).absoluteFilePath(QLatin1String(name)); };
    // The answer depends on the files present, so the test writes each returned path before it
    // asks again: Plan, then Plan 1, then Plan 2.
    EXPECT_EQ(uniqueTemplateFilePath(folder.path(), QStringLiteral("Plan")), file("Plan.plt6"));
    ASSERT_TRUE(writeTemplateTestFile(file("Plan.plt6")));
    EXPECT_EQ(uniqueTemplateFilePath(folder.path(), QStringLiteral("Plan")), file("Plan 1.plt6"));
    ASSERT_TRUE(writeTemplateTestFile(file("Plan 1.plt6")));
    EXPECT_EQ(uniqueTemplateFilePath(folder.path(), QStringLiteral("Plan")), file("Plan 2.plt6"));
    // The name loses its slash before the folder is searched. "..Plan" is free there and gets no
    // number, although "Plan" is taken.
    EXPECT_EQ(uniqueTemplateFilePath(folder.path(), QStringLiteral("../Plan")), file("..Plan.plt6"));

    // Stands in for a cached preview, to see that it follows the template through the rename and
    // the delete below.
    ASSERT_TRUE(writeTemplateTestFile(file("Plan.png"), "cache"));
    // Onto a name taken: refused, both files as they were.
    EXPECT_FALSE(renameUserTemplate(folder.path(), QStringLiteral("Plan"), QStringLiteral("Plan 1")));
    EXPECT_TRUE(QFileInfo::exists(file("Plan.plt6")));
    // The same name: accepted, nothing moved. Empty or leaving the folder: refused.
    EXPECT_TRUE(renameUserTemplate(folder.path(), QStringLiteral("Plan"), QStringLiteral("Plan")));
    EXPECT_FALSE(renameUserTemplate(folder.path(), QStringLiteral("Plan"), QString()));
    EXPECT_FALSE(renameUserTemplate(folder.path(), QStringLiteral("Plan"), QStringLiteral("../Outside")));
    // Looked for on disk as well, since a false result alone would not show that nothing was moved
    // out of the folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).absoluteFilePath(QStringLiteral("../Outside.plt6"))));
    // A free name: the file and its cached picture move.
    EXPECT_TRUE(renameUserTemplate(folder.path(), QStringLiteral("Plan"), QStringLiteral("Roadmap")));
    EXPECT_TRUE(QFileInfo::exists(file("Roadmap.plt6")));
    EXPECT_TRUE(QFileInfo::exists(file("Roadmap.png")));
    EXPECT_FALSE(QFileInfo::exists(file("Plan.plt6")));

    deleteUserTemplate(folder.path(), QStringLiteral("Roadmap"));
    EXPECT_FALSE(QFileInfo::exists(file("Roadmap.plt6")));
    EXPECT_FALSE(QFileInfo::exists(file("Roadmap.png")));
    // The neighbour with a similar name must survive the delete.
    EXPECT_TRUE(QFileInfo::exists(file("Plan 1.plt6")));
}

TEST(UserTemplates, PreviewsAreCachedOnceAndDamagedFilesGetTheGenericPicture)
{
    QTemporaryDir folder;
    const QString damaged = folder.filePath(QStringLiteral("Broken.plt6"));
    ASSERT_TRUE(writeTemplateTestFile(damaged, "not a project"));
    const QImage generic = genericTemplatePreview();
    const QImage preview = userTemplatePreview(folder.path(), QStringLiteral("Broken"));
    EXPECT_EQ(preview, generic);
    const QString cache = folder.filePath(QStringLiteral("Broken.png"));
    ASSERT_TRUE(QFileInfo::exists(cache)) << "the generic picture is cached too";

    // A cache that exists is read, never written again, even when the template changed since.
    QImage marked(680, 520, QImage::Format_ARGB32);
    // Plain red cannot be mistaken for a picture made from the damaged template, so red pixels
    // below prove that the cache was read.
    marked.fill(QColor(255, 0, 0));
    ASSERT_TRUE(marked.save(cache, "PNG"));
    // Taken after the test's own save, so that a later time could only come from the preview call
    // writing the file again.
    const QDateTime written = QFileInfo(cache).lastModified();
    const QImage cached = userTemplatePreview(folder.path(), QStringLiteral("Broken"), QSize(340, 260));
    EXPECT_EQ(cached.size(), QSize(340, 260));
    EXPECT_EQ(cached.pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(QFileInfo(cache).lastModified(), written);

    // A native file without a preview of its own gets the generic picture as well.
    const QString plain = folder.filePath(QStringLiteral("Plain.plt6"));
    ASSERT_TRUE(writeGeneratedNativeFile(plain, 3, QStringLiteral("Plain"), true));
    EXPECT_EQ(previewOfFile(plain), generic);
}

TEST(UserTemplates, ThumbnailsFillTheWidthAnchoredAtTheTop)
{
    // Scaled to the width of 680, a picture of 1360 x 680 becomes 340 high. Row 330 is therefore
    // still blue, and row 350 already shows the white below it.
    QImage wide(1360, 680, QImage::Format_ARGB32);
    wide.fill(QColor(0, 0, 255));
    const QImage thumbnail = chooserThumbnail(wide);
    EXPECT_EQ(thumbnail.size(), QSize(680, 520));
    EXPECT_EQ(thumbnail.pixelColor(340, 330), QColor(0, 0, 255));
    EXPECT_EQ(thumbnail.pixelColor(340, 350), QColor(Qt::white));
    // At a width of 680 this picture would be 1360 high. The blue pixel at row 515 shows that it
    // fills the 520 rows down to the lower edge.
    QImage tall(100, 200, QImage::Format_ARGB32);
    tall.fill(QColor(0, 0, 255));
    EXPECT_EQ(chooserThumbnail(tall).pixelColor(340, 515), QColor(0, 0, 255)) << "squeezed to 520";
}

TEST(RecentDocuments, MostRecentFirstAtMostTenAndGoneFilesDropped)
{
    QTemporaryDir folder;
    PLUserDefaults::standardUserDefaults().removeObjectForKey(PLRecentDocumentsKey);
    QStringList files;
    // Twelve files for a list of ten: File 0 and File 1 fall off the end, which leaves File 11
    // first and File 2 last.
    for (int i = 0; i < 12; ++i) {
        files.append(folder.filePath(QStringLiteral("File %1.plp6").arg(i)));
        // The file has to exist, because the list drops entries whose files are gone.
        ASSERT_TRUE(writeTemplateTestFile(files.constLast()));
        noteRecentDocument(files.constLast());
    }
    QStringList list = recentDocuments();
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(list.constFirst(), files.at(11));
    EXPECT_EQ(list.constLast(), files.at(2));
    // Opened again: first, once.
    noteRecentDocument(files.at(5));
    list = recentDocuments();
    EXPECT_EQ(list.constFirst(), files.at(5));
    EXPECT_EQ(list.count(files.at(5)), 1);
    // A file that is gone leaves the list, also the stored one.
    QFile::remove(files.at(11));
    list = recentDocuments();
    EXPECT_FALSE(list.contains(files.at(11)));
    // Ten entries less File 11 make nine. Reading the list has stored the shorter one, and the
    // files that fell off earlier do not come back.
    EXPECT_EQ(PLUserDefaults::standardUserDefaults().arrayForKey(PLRecentDocumentsKey).size(), 9);
    PLUserDefaults::standardUserDefaults().removeObjectForKey(PLRecentDocumentsKey);
}

} // namespace
