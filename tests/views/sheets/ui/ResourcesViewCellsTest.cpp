#include "ResourceSheetFixture.h"
#include "foundation/PLImage.h"
#include "grid/cells/PLTagsGridCell.h"
#include "grid/cells/ui/PLTagsMenu.h"
#include "model/fields/PLTaskFieldValues.h"
#include "styles/PLColor.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

namespace {

/// The resource sheet showing the picture and tag columns beside the name.
class ResourceSheetCells : public ResourceSheetTest
{
protected:
    void SetUp() override
    {
        ResourceSheetTest::SetUp();
        for (const char* identifier : { "PLResourceImage", "PLResourceTags" }) {
            auto column = project.resourceColumns()->columnWithIdentifier(QString::fromLatin1(identifier));
            ASSERT_TRUE(column);
            sheet->addColumn(column, 2);
        }
        settle();
        imageColumn = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLResourceImage"));
        tagsColumn = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLResourceTags"));
        ASSERT_NE(imageColumn, PLNotFound);
        ASSERT_NE(tagsColumn, PLNotFound);
        sheet->show();
        sheet->setFocus();
    }
    void key(Qt::Key code, const QString& text)
    {
        sheet->setFocus();
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(sheet.get(), &press);
        // Each key is a turn of the event loop of its own, and so an undo step of its own.
        QCoreApplication::processEvents();
    }
    QList<QColor> tagsOf(const PLResource& resource) const
    {
        QList<QColor> colours;
        for (const auto& tag : resource.tags())
            colours << tag->color();
        return colours;
    }

    uint64_t imageColumn = PLNotFound;
    uint64_t tagsColumn = PLNotFound;
};

} // namespace

TEST_F(ResourceSheetCells, TheTagMenuSwitchesTheFocusedResourcesTagsWithUndo)
{
    const QColor red = PLTagsGridCell::tagColor(0);
    const QColor blue = PLTagsGridCell::tagColor(4);
    beton->setTags({ PLColor::colorWithColor(blue) });
    sheet->selectCellAtRow(1, tagsColumn, false);
    key(Qt::Key_Space, QStringLiteral(" "));
    PLTagsMenu* menu = sheet->tagsMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->checkedItems(), (QList<bool> { false, false, false, false, true, false, false }));
    menu->actions().at(0)->trigger();
    menu->hide();
    EXPECT_EQ(tagsOf(*beton), (QList<QColor> { red, blue }));
    document.undoManager()->undo();
    EXPECT_EQ(tagsOf(*beton), QList<QColor> { blue });

    // Backspace clears the tags.
    settle();
    sheet->selectCellAtRow(1, tagsColumn, false);
    key(Qt::Key_Backspace, QString(QChar(0x7F)));
    EXPECT_TRUE(beton->tags().isEmpty());
}

TEST_F(ResourceSheetCells, APickedPictureIsStoredAndDeleteRemovesIt)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("face.png"));
    QImage face(40, 20, QImage::Format_ARGB32);
    face.fill(Qt::green);
    ASSERT_TRUE(face.save(picture));
    const QString broken = folder.filePath(QStringLiteral("broken.jpg"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture at all");
    }
    QString answer = picture;
    sheet->askForImageFile = [&answer](std::function<void(const QString&)> done) { done(answer); };
    QStringList errors;
    sheet->showImageError = [&errors](const QString& message) { errors << message; };

    // Delete on a picture cell without a picture beeps.
    sheet->selectCellAtRow(0, imageColumn, false);
    key(Qt::Key_Delete, QString(QChar(0xF728)));
    EXPECT_EQ(sheet->beeps, 1);

    // Return picks a file.
    key(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_TRUE(anna->image());
    EXPECT_EQ(anna->image()->image().size(), QSize(40, 20));

    // A file that is no picture is refused with a beep and a message; the picture stays.
    answer = broken;
    key(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(sheet->beeps, 2);
    ASSERT_TRUE(anna->image());

    key(Qt::Key_Backspace, QString(QChar(0x7F)));
    EXPECT_FALSE(anna->image());
    document.undoManager()->undo();
    EXPECT_TRUE(anna->image());
    // The resource rows stay: Delete on a cell is no row deletion.
    EXPECT_EQ(project.visibleResources().size(), 3);
}
