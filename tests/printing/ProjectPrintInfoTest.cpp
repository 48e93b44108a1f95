/*
 * Exercises how a project creates, copies, undoes and saves its print settings, and how a view's
 * display config holds settings of its own. The fixture shares one document with its project and
 * undo manager, and changes meant to be undone run through step(). Whole settings are compared as
 * archived bytes or by value, because setters store copies and pointers therefore differ. The file
 * tests load exported or hand-built bytes and read the settings back from the loading project.
 */
#include "document/PLDocument.h"
#include "model/NativeFileTestSupport.h"
#include "model/project/PLProject.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "printing/PLPrintInfo.h"
#include "support/NotificationRecorder.h"
#include "support/TestArchiveRecord.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Null gives an empty array, so missing settings cannot pass for stored ones in a comparison.
QByteArray archived(const std::shared_ptr<PLPrintInfo>& info)
{
    return info ? PLArchiveWriter::archivedData(codingVariant(info)) : QByteArray();
}

class ProjectPrintInfo : public ::testing::Test
{
protected:
    PLUndoManager& undo() { return *document.undoManager(); }
    // Wraps the change in one closed group, so a single undo() afterwards reverts all of it.
    void step(const std::function<void()>& change)
    {
        undo().beginUndoGrouping();
        change();
        undo().endUndoGrouping();
    }

    // Must stay declared before project, whose initializer calls into it.
    PLDocument document;
    PLProject& project = *document.project();
};

} // namespace

TEST_F(ProjectPrintInfo, SettingsAreMadeOnFirstUseOnlyWithADocument)
{
    PLProject alone;
    EXPECT_EQ(alone.printInfo(), nullptr);

    // Emptied first, so that canUndo() below tells only whether making the settings registered
    // anything.
    undo().removeAllActions();
    const auto settings = project.printInfo();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(project.printInfo(), settings);
    EXPECT_EQ(settings->document(), &document);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(ProjectPrintInfo, SettingStoresACopyWithUndoAndRedo)
{
    // This first request also creates the project's settings, which gives the later undo a
    // previous state to return to.
    const QByteArray defaults = archived(project.printInfo());
    auto edited = project.printInfo()->copy();
    edited->setDrawsFooter(true);
    edited->setMarginLeft(50);
    QTextCursor(edited->footerMiddleText()).insertText(QStringLiteral("Draft"));
    const QByteArray changed = archived(edited);

    // Started after the edits to the copy, so the count of 1 belongs to the set alone.
    NotificationRecorder posts(PLPrintInfoDidChange, nullptr);
    step([&] { project.setPrintInfo(edited); });
    EXPECT_NE(project.printInfo(), edited);
    EXPECT_EQ(archived(project.printInfo()), changed);
    EXPECT_EQ(undo().undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionProjectPrintInfoChange")));
    EXPECT_EQ(posts.count(), 1);
    // Later edits of the given object do not reach the project.
    edited->setMarginLeft(70);
    // Still the 50 from before the set, although the caller's object now holds 70.
    EXPECT_EQ(project.printInfo()->marginLeft(), 50.0);

    undo().undo();
    EXPECT_EQ(archived(project.printInfo()), defaults);
    undo().redo();
    EXPECT_EQ(archived(project.printInfo()), changed);
    EXPECT_EQ(project.printInfo()->footerMiddleText()->toPlainText(), QStringLiteral("Draft"));
}

TEST_F(ProjectPrintInfo, UndoOfTheFirstSettingsLeavesNoneAndTheNextRequestMakesNew)
{
    // printInfo() has not been called yet in this test, so the set replaces nothing and its undo
    // goes back to no settings.
    auto settings = std::make_shared<PLPrintInfo>(&document);
    settings->setPrintEmptyPages(true);
    step([&] { project.setPrintInfo(settings); });
    undo().undo();
    // Made anew with the defaults.
    EXPECT_FALSE(project.printInfo()->printEmptyPages());
    // The query above made a default object in between, and redo must still bring the stored
    // settings back.
    undo().redo();
    EXPECT_TRUE(project.printInfo()->printEmptyPages());
}

TEST_F(ProjectPrintInfo, TheNativeFileKeepsTheProjectsSettings)
{
    auto settings = project.printInfo()->copy();
    settings->setPrintBorderType(PLPrintBorderType::OuterBorders);
    settings->addRepeatingTaskColumn(QStringLiteral("PLTaskName"));
    QTextCursor(settings->headerLeftText()).insertText(QStringLiteral("Plan"));
    project.setPrintInfo(settings);
    const QByteArray file = project.exportPLPFileAsTemplate(false);

    PLDocument other;
    PLError error;
    ASSERT_TRUE(other.project()->loadPLPFile(file, false, &error)) << error.localizedDescription().toStdString();
    const auto read = other.project()->printInfo();
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == *project.printInfo());
    // Loaded settings belong to the document that reads them, not to the one that exported them.
    EXPECT_EQ(read->document(), &other);

    // A project without a document does not read them.
    PLProject alone;
    ASSERT_TRUE(alone.loadPLPFile(file, false, &error));
    EXPECT_EQ(alone.printInfo(), nullptr);
}

TEST_F(ProjectPrintInfo, AnOldDocumentOpensWithItsSettings)
{
    // Only four keys are written, so everything else read back below comes from defaults.
    const auto stored = testRecord(PLPrintInfo::className(), [](PLArchiveWriter& coder) {
        coder.encodeInt64(39, QStringLiteral("PLPrintInfoClassVersion"));
        coder.encodeBool(true, QStringLiteral("PLPrintInfoDrawsHeader"));
        coder.encodeDouble(40, QStringLiteral("PLPrintInfoMarginTop"));
        coder.encodeInt64(2, QStringLiteral("PLPrintInfoHeaderColumns"));
    });
    const QByteArray file = nativeFileWithKeys(60, [&](PLKeyedArchiver& archiver) {
        archiver.encodeObject(codingVariant(stored), QStringLiteral("ProjectPrintInfo"));
    });
    PLError error;
    ASSERT_TRUE(project.loadPLPFile(file, false, &error)) << error.localizedDescription().toStdString();
    const auto read = project.printInfo();
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->drawsHeader());
    EXPECT_EQ(read->marginTop(), 40.0);
    EXPECT_EQ(read->headerColumns(), 2u);
    EXPECT_TRUE(read->printNumberColumn());
    EXPECT_TRUE(read->drawsHeaderBorder());
    // Reads 60 after loading, not the 39 written in the record.
    EXPECT_EQ(read->classVersion(), 60);
}

TEST_F(ProjectPrintInfo, AViewsOwnSettingsServeItsDocumentWithUndoAndNotifications)
{
    PLContentViewDisplayConfig* config = project.currentConfig();
    ASSERT_NE(config, nullptr);
    auto settings = project.printInfo()->copy();
    settings->setMarginTop(40);
    step([&] { config->setPrintInfo(settings); });
    const auto stored = std::dynamic_pointer_cast<PLPrintInfo>(config->printInfo());
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, settings);
    EXPECT_EQ(stored->document(), &document);
    EXPECT_TRUE(stored->registerUndo());
    EXPECT_TRUE(stored->notify());
    EXPECT_EQ(stored->marginTop(), 40.0);
    // Undone and redone, the settings keep their document.
    undo().undo();
    // Unlike the project, the config makes no settings on request, so undoing the first set shows
    // as null.
    EXPECT_EQ(config->printInfo(), nullptr);
    undo().redo();
    const auto again = std::dynamic_pointer_cast<PLPrintInfo>(config->printInfo());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->document(), &document);
    EXPECT_EQ(again->marginTop(), 40.0);
}
