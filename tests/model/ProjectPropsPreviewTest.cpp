/*
 * Reads back the property map a project builds for saving and checks its preview entries and a few
 * of its text entries. A stub window stands in for the view: its picture and PDF are the source,
 * and its print preview flag decides whether the project asks for them or reuses what it kept. The
 * first test runs its phases on one project, so each depends on what the one before left
 * remembered.
 */
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "support/TestWindowController.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

const QString PreviewImageKey = QStringLiteral("com_plenko_previewImage");
const QString PreviewPdfKey = QStringLiteral("com_plenko_previewPdfData");

// The height is fixed at 10, so width and colour tell which phase a stored picture came from.
QImage filledPicture(int width, QColor color)
{
    QImage picture(width, 10, QImage::Format_ARGB32);
    picture.fill(color);
    return picture;
}

TEST(ProjectPropsPreviews, ComeFromTheViewOnScreenAndAgainFromTheLastSaveDuringPrintPreview)
{
    PLDocument document;
    TestWindowController window;
    document.setController(&window);
    PLProject& project = *document.project();

    // Print preview open before any save: no previews at all.
    window.printPreviewActive = true;
    window.picture = filledPicture(20, Qt::red);
    QVariantMap props = project.projectProps();
    EXPECT_FALSE(props.contains(PreviewImageKey));
    EXPECT_FALSE(props.contains(PreviewPdfKey));
    // No request was made although a red picture was ready, so the entries are missing because of
    // the print preview, not because the view was empty.
    EXPECT_EQ(window.pictureRequests, 0);

    // The view on screen draws them, and they are remembered.
    window.printPreviewActive = false;
    window.pdf = QByteArray("%PDF-1.4 first");
    props = project.projectProps();
    // PNG is lossless, so the red pixel can be compared exactly after decoding.
    const QImage stored = QImage::fromData(props.value(PreviewImageKey).toByteArray(), "PNG");
    EXPECT_EQ(stored.size(), QSize(20, 10));
    EXPECT_EQ(stored.pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(props.value(PreviewPdfKey).toByteArray(), QByteArray("%PDF-1.4 first"));
    EXPECT_EQ(project.lastImageRep().size(), QSize(20, 10));

    // While the print preview is open the previews of the last save are stored again.
    window.printPreviewActive = true;
    window.picture = filledPicture(30, Qt::green);
    window.pdf = QByteArray("%PDF-1.4 second");
    props = project.projectProps();
    EXPECT_EQ(QImage::fromData(props.value(PreviewImageKey).toByteArray(), "PNG").size(), QSize(20, 10));
    EXPECT_EQ(props.value(PreviewPdfKey).toByteArray(), QByteArray("%PDF-1.4 first"));
    // Still the single request of the second phase: the green picture was never fetched.
    EXPECT_EQ(window.pictureRequests, 1);

    // A view without a picture leaves the entries out.
    window.printPreviewActive = false;
    window.picture = QImage();
    window.pdf.clear();
    props = project.projectProps();
    EXPECT_FALSE(props.contains(PreviewImageKey));
    EXPECT_FALSE(props.contains(PreviewPdfKey));
    // The window is declared after the document and destroyed before it, so it is detached while
    // both still exist.
    document.setController(nullptr);
}

TEST(ProjectPropsPreviews, TextsOfANewProjectAndItsPassword)
{
    PLProject project;
    project.setTitle(QStringLiteral("Plan"));
    project.changeProjectPassword(QStringLiteral("0123456789abcdef0123456789abcdef"), QStringLiteral("hint"), false);
    const QVariantMap props = project.projectProps();
    EXPECT_EQ(props.value(QStringLiteral("com_plenko_password")).toString(),
        QStringLiteral("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(props.value(QStringLiteral("com_plenko_passwordHint")).toString(), QStringLiteral("hint"));
    EXPECT_EQ(props.value(QStringLiteral("com_plenko_title")).toString(), QStringLiteral("Plan"));
    EXPECT_EQ(props.value(QStringLiteral("com_plenko_manager")).toString(), QString(QLatin1String("")));
    // One task name is listed although the test added no task.
    EXPECT_EQ(props.value(QStringLiteral("com_plenko_taskNames")).toStringList().size(), 1);
}

} // namespace
