/*
 * Follows a text import from the file to the tasks, through the field mapping, the loader and the
 * sheet that joins them with a preview. The sheet tests open a file with openOn, work the sheet's
 * controls and handlers, and read back the mapping, the options and the marked fields. OK only
 * starts the import, so a test waits for the posted work before it looks at the project's tasks.
 * Tests that do not import close their sheet with Cancel.
 */
#include "ExchangeTestFiles.h"
#include "ICalTestSupport.h"
#include "exchange/PLProjectTextExport.h"
#include "exchange/PLTextImportFieldMapping.h"
#include "exchange/PLTextLineImport.h"
#include "exchange/ui/PLTextImportSheetController.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/ProjectTestSupport.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "support/TestImages.h"
#include "support/Waiting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

// One entry per field in the file's order, with "-" for a field that has no column, so positions
// can be compared as well.
QStringList mappedIdentifiers(const PLTextImportFieldMapping& mapping)
{
    QStringList identifiers;
    for (const PLFieldMappingEntry& entry : mapping.fileFields())
        identifiers.append(entry.mappedField ? entry.mappedField->identifier() : QStringLiteral("-"));
    return identifiers;
}

QStringList fieldNames(const PLTextImportFieldMapping& mapping)
{
    QStringList names;
    for (const PLFieldMappingEntry& entry : mapping.fileFields())
        names.append(entry.fieldName);
    return names;
}

// The columns still on offer: mapping one takes it out of this list, and undoing the mapping puts
// it back.
QStringList availableIdentifiers(const PLTextImportFieldMapping& mapping)
{
    QStringList identifiers;
    for (const PLColumnDescriptionPtr& column : mapping.plenkoFields())
        identifiers.append(column->identifier());
    return identifiers;
}

class TextImportSheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        window.resize(900, 700);
        window.show();
    }
    // Only expects the sheet, since a fatal assertion cannot be used in a function that returns a
    // value. Each caller therefore asserts the pointer again before using it.
    PLTextImportSheetController* openOn(const QString& path)
    {
        auto* sheet = PLTextImportSheetController::runTaskImportSheetForURL(path, &project, 1, &window);
        EXPECT_NE(sheet, nullptr);
        return sheet;
    }

    QTemporaryDir folder;
    QWidget window;
    PLProject project;
};

} // namespace

TEST_F(TextImportSheet, OwnExportMapsEveryFieldAndImportsAgain)
{
    PLProject source;
    // The name holds the delimiter, so it comes back whole only if export and import agree on how
    // such a field is written.
    auto design = appendTask(source, QStringLiteral("Design; phase 1"));
    design->setTaskMode(PLTaskMode::Automatic);
    design->setDuration(960);
    design->setFixedCost(1250);
    appendTask(source, QStringLiteral("Build"))->setNotes(QStringLiteral("frame"));
    rebuildProject(source);
    // The export's header consists of these identifiers, and the sheet recognises its fields by
    // them when the file is opened again.
    const QVariantMap exportOptions { { PLTextOptionDelimiter, QStringLiteral(";") },
        { PLTextOptionIncludeHeader, true },
        { PLTextOptionFieldMappings,
            QStringList {
                "PLTaskName", "PLTaskDuration", "PLTaskStart", "PLTaskFinish", "PLTaskFixedCost", "PLTaskNotes" } },
        { PLTextOptionTextEncoding, 4 } };
    // The suffix is in upper case, so opening the file must not depend on its case.
    const QString path
        = writtenFile(folder, QStringLiteral("Plan.CSV"), exportTextFileWithOptions(source, exportOptions));

    PLTextImportSheetController* sheet = openOn(path);
    ASSERT_NE(sheet, nullptr);
    // Two identifiers change on the way: PLTaskName and PLTaskDuration are mapped to the columns
    // the grid shows for them, while the other four stay as they are.
    EXPECT_EQ(mappedIdentifiers(sheet->mapping()),
        QStringList({ "PLTaskNameForDisclosure", "PLTaskDurationString", "PLTaskStart", "PLTaskFinish",
            "PLTaskFixedCost", "PLTaskNotes" }));
    EXPECT_TRUE(sheet->btnOk()->isEnabled());
    EXPECT_FALSE(availableIdentifiers(sheet->mapping()).contains(QStringLiteral("PLTaskNotes")));
    EXPECT_TRUE(sheet->tvDataPreview()->toPlainText().startsWith(QStringLiteral("PLTaskName;PLTaskDuration")));
    EXPECT_EQ(sheet->tvDataPreview()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(sheet->tvDataPreview()->isReadOnly());
    const QVariantMap options = sheet->options();
    EXPECT_EQ(options.value(PLTextOptionTextEncoding).toLongLong(), 4);
    EXPECT_EQ(options.value(PLTextOptionDelimiter).toString(), QStringLiteral(";"));
    EXPECT_TRUE(options.value(PLTextOptionIncludeHeader).toBool());
    // An option that was left empty is missing from the map rather than present with an empty
    // value.
    EXPECT_FALSE(options.contains(PLTextOptionQualifier));
    // The duration column shown stands for the minutes the file holds: they are read as minutes.
    EXPECT_EQ(options.value(PLTextOptionFieldMappings).toList().value(1).toString(), QStringLiteral("PLTaskDuration"));

    QTest::mouseClick(sheet->btnOk(), Qt::LeftButton);
    ASSERT_TRUE(waitForPostedWork("the import"));
    // The export's full list begins with the project summary task; it comes back as a task of its own.
    QStringList names;
    for (const auto& task : project.tasks())
        names.append(task->name());
    // The project's own summary task, the imported copy of the exported one, and the two tasks;
    // hence the names are compared from the third on.
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names.mid(2), QStringList({ "Design; phase 1", "Build" }));
    const auto& imported = project.tasks();
    EXPECT_EQ(icsShown(imported[2]->start()), icsShown(design->start()));
    EXPECT_EQ(icsShown(imported[2]->finish()), icsShown(design->finish()));
    EXPECT_EQ(imported[2]->fixedCost(), 1250);
    EXPECT_EQ(imported[3]->notes(), QStringLiteral("frame"));
}

TEST_F(TextImportSheet, HeaderCaptionsEmptyFieldsAndTheHeaderSwitch)
{
    // The header's second field is empty and its third matches no column, so only the first can be
    // mapped automatically.
    const QString path = writtenFile(folder, QStringLiteral("names.txt"), "name;;Whatever\r\nDesign;x;\r\n");
    PLTextImportSheetController* sheet = openOn(path);
    ASSERT_NE(sheet, nullptr);
    // The window manager shows what the sheet does, not the program's name.
    EXPECT_EQ(sheet->windowTitle().toStdString(),
        PLLocalizedString(QStringLiteral("PLTextImportSheetStrings"), QStringLiteral("ImportTasksTitle"))
            .toStdString());
    // "name" is no identifier but the caption of the name column, ignoring case.
    EXPECT_EQ(mappedIdentifiers(sheet->mapping()), QStringList({ "PLTaskNameForDisclosure", "-", "-" }));
    EXPECT_TRUE(sheet->btnOk()->isEnabled());

    sheet->cbHasHeader()->setChecked(false);
    // With the header switched off, the fields still take their names from the first line, and an
    // empty one is called by its position counted from one. Nothing is mapped by these names any
    // more.
    EXPECT_EQ(fieldNames(sheet->mapping()), QStringList({ "name", "Field 2", "Whatever" }));
    EXPECT_EQ(mappedIdentifiers(sheet->mapping()), QStringList({ "-", "-", "-" }));
    // The import needs at least one mapped field.
    EXPECT_FALSE(sheet->btnOk()->isEnabled());
    EXPECT_TRUE(availableIdentifiers(sheet->mapping()).contains(QStringLiteral("PLTaskNameForDisclosure")))
        << "the automatic mapping gave its column back";
    sheet->onButtonCancelClicked();
}

TEST_F(TextImportSheet, DroppedColumnsReplaceAndGiveBackTheirColumn)
{
    const QString path = writtenFile(folder, QStringLiteral("drop.csv"), "a;b\r\n1;2\r\n");
    PLTextImportSheetController* sheet = openOn(path);
    ASSERT_NE(sheet, nullptr);
    // Neither "a" nor "b" is the identifier or caption of a column, so the sheet opens with
    // nothing mapped.
    EXPECT_FALSE(sheet->btnOk()->isEnabled());
    const QStringList before = availableIdentifiers(sheet->mapping());

    ASSERT_TRUE(sheet->acceptDropOfColumn(QStringLiteral("PLTaskNotes"), 1));
    EXPECT_TRUE(sheet->btnOk()->isEnabled());
    EXPECT_FALSE(availableIdentifiers(sheet->mapping()).contains(QStringLiteral("PLTaskNotes")));
    // Field 1 already has the notes column; the drop takes its place and puts notes back on offer.
    ASSERT_TRUE(sheet->acceptDropOfColumn(QStringLiteral("PLTaskFixedCost"), 1));
    EXPECT_EQ(mappedIdentifiers(sheet->mapping()), QStringList({ "-", "PLTaskFixedCost" }));
    // The first column is back at its sorted place: the list is the one before, less the new column.
    QStringList expected = before;
    expected.removeOne(QStringLiteral("PLTaskFixedCost"));
    EXPECT_EQ(availableIdentifiers(sheet->mapping()), expected);
    EXPECT_EQ(sheet->tvPlenkoFields()->model()->rowCount(), expected.size());
    // Two drops are refused: a column that field 1 already uses, and an index past the file's two
    // fields.
    EXPECT_FALSE(sheet->acceptDropOfColumn(QStringLiteral("PLTaskFixedCost"), 0)) << "a mapped column is not offered";
    EXPECT_FALSE(sheet->acceptDropOfColumn(QStringLiteral("PLTaskNotes"), 5)) << "no such field";

    sheet->onButtonRemoveMappingClicked(1);
    EXPECT_EQ(availableIdentifiers(sheet->mapping()), before);
    EXPECT_FALSE(sheet->btnOk()->isEnabled());
    // Unmapped fields are written as invalid values, not left out, because the list is matched to
    // the fields by position.
    EXPECT_EQ(sheet->options().value(PLTextOptionFieldMappings).toList(), QVariantList({ QVariant(), QVariant() }));
    sheet->onButtonCancelClicked();
}

TEST_F(TextImportSheet, OtherDelimiterKeepsThePreviousUntilTyped)
{
    const QString path = writtenFile(folder, QStringLiteral("pipes.txt"), "Name|Notes\r\nDesign|n\r\n");
    PLTextImportSheetController* sheet = openOn(path);
    ASSERT_NE(sheet, nullptr);
    // The delimiter the sheet starts with does not occur in this file, so the whole line is one
    // field.
    ASSERT_EQ(sheet->mapping().fileFields().size(), 1);
    // Index 4 is the entry for a delimiter of one's own. Choosing it opens the edit field but
    // changes nothing until something is typed, so the semicolon stays in force and is shown
    // there.
    sheet->pbFieldDelimiter()->setCurrentIndex(4);
    sheet->onFieldDelimiterChanged(4);
    EXPECT_TRUE(sheet->edtFieldDelimiter()->isEnabled());
    EXPECT_EQ(sheet->fieldDelimiter(), QStringLiteral(";"));
    EXPECT_EQ(sheet->edtFieldDelimiter()->text(), QStringLiteral(";"));
    sheet->edtFieldDelimiter()->clear();
    // Entered with key events, so the change arrives as a user's typing does; the line is then
    // split at "|" and its header mapped anew.
    QTest::keyClicks(sheet->edtFieldDelimiter(), QStringLiteral("|"));
    EXPECT_EQ(sheet->fieldDelimiter(), QStringLiteral("|"));
    EXPECT_EQ(mappedIdentifiers(sheet->mapping()), QStringList({ "PLTaskNameForDisclosure", "PLTaskNotes" }));
    sheet->pbFieldDelimiter()->setCurrentIndex(3);
    sheet->onFieldDelimiterChanged(3);
    EXPECT_FALSE(sheet->edtFieldDelimiter()->isEnabled());
    EXPECT_EQ(sheet->fieldDelimiter(), QStringLiteral(","));
    sheet->onButtonCancelClicked();
}

TEST_F(TextImportSheet, EncodingsAdvancedOptionsAndTheRefusedFile)
{
    // Not UTF-8: the sheet falls back to Mac OS Roman and shows the text.
    const QString roman = writtenFile(folder, QStringLiteral("roman.csv"), "Name\r\nCaf\x8e\r\n");
    PLTextImportSheetController* sheet = openOn(roman);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->fileEncoding(), 30);
    EXPECT_EQ(sheet->pbFileEncoding()->currentData().toLongLong(), 30);
    EXPECT_TRUE(sheet->tvDataPreview()->toPlainText().contains(QStringLiteral("Café")));

    sheet->panelAdvancedEdtTextQualifier()->setText(QStringLiteral("\""));
    sheet->panelAdvancedEdtDecimalSymbol()->setText(QStringLiteral(","));
    sheet->panelAdvancedCbFourDigitYears()->setChecked(false);
    // The panel is opened after its fields were filled and then left by Cancel: the options are
    // read from the fields, and Cancel does not put the old values back.
    sheet->onButtonAdvancedClicked();
    sheet->onButtonAdvancedCancelClicked();
    QVariantMap options = sheet->options();
    EXPECT_EQ(options.value(PLTextOptionQualifier).toString(), QStringLiteral("\"")) << "Cancel keeps what was typed";
    EXPECT_EQ(options.value(PLTextOptionDecimalSymbol).toString(), QStringLiteral(","));
    EXPECT_FALSE(options.value(PLTextOptionFourDigitYear).toBool());
    EXPECT_FALSE(options.contains(PLTextOptionDateOrder)) << "the locale's order is not written";
    // Moves on to the next of three orders, from the last back to the first, so the choice differs
    // from the locale's whichever that is.
    sheet->panelAdvancedPbDateOrder()->setCurrentIndex((sheet->panelAdvancedPbDateOrder()->currentIndex() + 1) % 3);
    EXPECT_TRUE(sheet->options().contains(PLTextOptionDateOrder));

    const int height = sheet->initialHeight();
    sheet->onButtonTogglePreview();
    EXPECT_TRUE(sheet->previewVisible());
    // The preview adds its height to the sheet, and hiding it has to give back exactly as much.
    EXPECT_EQ(sheet->height(), height + 170);
    sheet->onButtonTogglePreview();
    EXPECT_EQ(sheet->height(), height);
    sheet->onButtonCancelClicked();

    // A file refused on OK (a record that does not fit the mapping) imports nothing.
    const QString broken = writtenFile(folder, QStringLiteral("broken.csv"), "Name;Notes\r\nA;1\r\nB\r\n");
    sheet = openOn(broken);
    ASSERT_NE(sheet, nullptr);
    const qsizetype before = project.tasks().size();
    sheet->onButtonOKClicked();
    // Waited for although no task is expected: checked earlier, the count would be unchanged
    // simply because the import had not run.
    ASSERT_TRUE(waitForPostedWork("the import"));
    EXPECT_EQ(project.tasks().size(), before);
}

TEST(TextImportFieldMapping, PasteTakesTheSelectedColumnsInOrder)
{
    PLProject project;
    PLTextImportFieldMapping mapping;
    // The columns on offer have to be set first, because initFileFields maps only to columns among
    // them.
    mapping.setAvailableColumns(PLTextImportFieldMapping::taskImportColumns(project));
    const auto column = [&project](const char* identifier) {
        return project.taskColumns()->columnWithIdentifier(QString::fromLatin1(identifier));
    };
    // A file's predecessors and outline levels place its tasks; its resource names are not read.
    EXPECT_TRUE(availableIdentifiers(mapping).contains(QStringLiteral("PLTaskPredecessors")));
    EXPECT_TRUE(availableIdentifiers(mapping).contains(QStringLiteral("PLTaskOutlineLevel")));
    EXPECT_FALSE(availableIdentifiers(mapping).contains(QStringLiteral("PLTaskResourceNames")));
    struct Case
    {
        const char* label;
        QList<PLColumnDescriptionPtr> selected;
        QStringList mapped;
    };
    // In the second case the resource names are not offered, so field 0 stays empty and the same
    // column is tried on fields 1 and 2. It never gives way, the notes after it are never reached,
    // and no field is mapped.
    const QList<Case> cases = {
        { "three selected columns in order",
            { column("PLTaskNameForDisclosure"), column("PLTaskDurationString"), column("PLTaskStart") },
            { "PLTaskNameForDisclosure", "PLTaskDurationString", "PLTaskStart" } },
        { "a column that is not offered is tried on the next field",
            { column("PLTaskResourceNames"), column("PLTaskNotes") }, { "-", "-", "-" } },
        { "fewer columns than fields", { column("PLTaskNotes") }, { "PLTaskNotes", "-", "-" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Returns how many fields were mapped: 3, 0 and 1 for the three cases. The one mapping
        // serves all of them, so each call has to start afresh; otherwise the columns used by the
        // first would be missing later.
        EXPECT_EQ(mapping.initFileFields(
                      QStringLiteral("Design\t3d\t01.02.2025"), QStringLiteral("\t"), QString(), false, c.selected),
            std::count_if(c.mapped.begin(), c.mapped.end(), [](const QString& s) { return s != QLatin1String("-"); }));
        EXPECT_EQ(mappedIdentifiers(mapping), c.mapped);
    }
}

// The marks stand on the refused fields whatever ends the lines: the preview shows a line end as one
// character, the file may hold two (CR LF), and each line must not push the marks one character further.
TEST_F(TextImportSheet, TheMarksStandOnTheRefusedFieldsWhateverEndsTheLines)
{
    QFile fixture(testDataPath(QStringLiteral("text_import/tasks.csv")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray lf = fixture.readAll();
    // The line ends are replaced below, so the fixture must hold bare line feeds: a CR already
    // there would turn into "\r\r\n".
    ASSERT_FALSE(lf.contains('\r'));
    struct Case
    {
        const char* name;
        const char* lineEnd;
    };
    for (const Case& c : { Case { "LF", "\n" }, Case { "CRLF", "\r\n" }, Case { "CR", "\r" } }) {
        SCOPED_TRACE(c.name);
        QByteArray data = lf;
        data.replace("\n", c.lineEnd);
        PLTextImportSheetController* sheet
            = openOn(writtenFile(folder, QStringLiteral("tasks-%1.csv").arg(QLatin1String(c.name)), data));
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->previewProblems().size(), 3);
        QStringList marked;
        QStringList lines;
        // There are two kinds of marks: one with a selection covers a refused field, one without
        // stands for its row. The row is told by the text before its first comma.
        for (const QTextEdit::ExtraSelection& mark : sheet->tvDataPreview()->extraSelections()) {
            if (mark.cursor.hasSelection())
                marked.append(mark.cursor.selectedText());
            else
                lines.append(mark.cursor.block().text().section(QLatin1Char(','), 0, 0));
        }
        EXPECT_EQ(marked, QStringList({ "2025-13-45", "abc", "-60" }));
        // The rows' marks stand on the lines of the records: the second line and the third.
        EXPECT_EQ(lines, QStringList({ QStringLiteral("\u00dcbergabe an Zo\u00eb"), "Build", "Build" }));
        sheet->onButtonCancelClicked();
    }
}

TEST(TextImportRefusedFields, TheDispatchReportsTheFieldsLeftEmpty)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = writtenFile(folder, QStringLiteral("dates.csv"), "Design;not a date\r\nBuild;neither\r\n");
    const QVariantMap options { { PLTextOptionDelimiter, QStringLiteral(";") },
        { PLTextOptionFieldMappings, QVariantList { QStringLiteral("PLTaskName"), QStringLiteral("PLTaskStart") } },
        { PLTextOptionTextEncoding, 4 } };
    PLProject project;
    PLError error;
    QList<PLTextFieldProblem> problems;
    // A field that cannot be read is no failure of the load: the call still returns true and the
    // fields arrive in the list of problems, apart from the error.
    ASSERT_TRUE(loadTasksFromUrl(project, path, options, 1, &error, &problems));
    // Both records are taken by their names; the two dates are left empty and reported.
    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems[0].line, 1);
    EXPECT_EQ(problems[1].line, 2);
    EXPECT_EQ(problems[1].text, QStringLiteral("neither"));
    // A new project already has its summary task, and the two records come after it.
    EXPECT_EQ(project.tasks().size(), 3);
}

TEST_F(TextImportSheet, TheFixtureOpensWithItsDelimiterAndTheFieldsLeftEmptyAreMarkedAndSummed)
{
    PLTextImportSheetController* sheet = openOn(testDataPath(QStringLiteral("text_import/tasks.csv")));
    ASSERT_NE(sheet, nullptr);
    // The file is comma-delimited: the sheet starts with the comma, and the header maps every field.
    EXPECT_EQ(sheet->fieldDelimiter(), QStringLiteral(","));
    EXPECT_EQ(sheet->pbFieldDelimiter()->currentIndex(), 3);
    ASSERT_EQ(sheet->mapping().fileFields().size(), 5);
    EXPECT_FALSE(mappedIdentifiers(sheet->mapping()).contains(QStringLiteral("-")))
        << mappedIdentifiers(sheet->mapping()).join(QLatin1Char(' ')).toStdString();

    // The bad date, the bad duration and the negative work are marked in the preview, rows and fields.
    const QList<PLTextFieldProblem>& problems = sheet->previewProblems();
    ASSERT_EQ(problems.size(), 3);
    EXPECT_EQ(problems[0].text, QStringLiteral("2025-13-45"));
    const QList<QTextEdit::ExtraSelection> marks = sheet->tvDataPreview()->extraSelections();
    // Three problems with two marks each, one for the row and one for the field.
    ASSERT_EQ(marks.size(), 6);
    QStringList marked;
    for (const QTextEdit::ExtraSelection& mark : marks) {
        if (mark.cursor.hasSelection())
            marked.append(mark.cursor.selectedText());
    }
    EXPECT_EQ(marked, QStringList({ "2025-13-45", "abc", "-60" }));
    EXPECT_TRUE(sheet->lblPreviewProblems()->text().contains(QStringLiteral("3")));
    EXPECT_TRUE(sheet->problemsText(problems).contains(QStringLiteral("Line 4")));

    // Mapping the duration away leaves its mark out.
    sheet->onButtonRemoveMappingClicked(2);
    EXPECT_EQ(sheet->previewProblems().size(), 2);
    // Index 2 is the semicolon, which leaves each line of this file as one field that no column
    // matches.
    sheet->onFieldDelimiterChanged(2);
    EXPECT_TRUE(sheet->previewProblems().isEmpty()) << "nothing is mapped with semicolons";
    EXPECT_TRUE(sheet->lblPreviewProblems()->text().isEmpty());
    // Back to the comma: the header is mapped afresh, which also restores the duration removed
    // above. That is why the summary further down counts three fields again and names "abc".
    sheet->onFieldDelimiterChanged(3);

    // The import ends with a summary of what it left empty.
    const qsizetype before = project.tasks().size();
    sheet->onButtonOKClicked();
    ASSERT_TRUE(waitForPostedWork("the import"));
    EXPECT_EQ(project.tasks().size(), before + 4);
    // The summary is looked for below the window, because it belongs to the sheet's parent and not
    // to the test.
    QMessageBox* summary = window.findChild<QMessageBox*>();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_TRUE(summary->text().contains(QStringLiteral("3")));
    EXPECT_TRUE(summary->informativeText().contains(QStringLiteral("2025-13-45")));
    EXPECT_TRUE(summary->informativeText().contains(QStringLiteral("abc")));
    summary->close();
}

// Dates in ISO 8601's form are read whatever the date order: the preview leaves none of them empty, a line under
// the mapping names the columns read so, and the import takes them. A date order whose own form they are reads
// them itself, and the line names only the columns of the others.
TEST_F(TextImportSheet, IsoDatesAreReadInAnyDateOrderAndTheSheetSaysWhichFields)
{
    // The dates come in three forms: a date alone, a date and time parted by a blank, and one
    // parted by T. The notes of the first record hold a date as well, to show that a text column
    // is not counted.
    const QString path = writtenFile(folder, QStringLiteral("iso.csv"),
        "Name;Start;Finish;Notes\r\nDesign;2025-03-03;2025-03-04 12:00;2025-03-09\r\n"
        "Build;2025-03-05T09:00;2025-03-06;plain\r\n");
    PLTextImportSheetController* sheet = openOn(path);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(mappedIdentifiers(sheet->mapping()),
        QStringList({ "PLTaskNameForDisclosure", "PLTaskStart", "PLTaskFinish", "PLTaskNotes" }));
    EXPECT_TRUE(sheet->previewProblems().isEmpty());
    // The notes hold such a date too, but as text.
    EXPECT_EQ(sheet->previewIsoDateFields(), (QList<qsizetype> { 1, 2 }));
    QLabel* line = sheet->lblPreviewIsoDates();
    EXPECT_TRUE(line->isVisibleTo(sheet));
    const QString text = line->text();
    for (qsizetype field : { 1, 2 })
        EXPECT_TRUE(text.contains(sheet->mapping().fileFields().at(field).mappedField->caption())) << field;
    EXPECT_FALSE(text.contains(sheet->mapping().fileFields().at(3).mappedField->caption()));

    // With this order and "-" as its delimiter, 2025-03-04 is in the order's own form, so the
    // finish column drops out. The start column stays because of 2025-03-05T09:00 in the second
    // record.
    sheet->panelAdvancedPbDateOrder()->setCurrentIndex(2);
    sheet->panelAdvancedEdtDateDelimiter()->setText(QStringLiteral("-"));
    // The panel's OK is what makes the sheet work out the preview again with the new order.
    sheet->onButtonAdvancedOKClicked();
    EXPECT_EQ(sheet->previewIsoDateFields(), QList<qsizetype> { 1 }) << "only a time after T is not the order's form";
    EXPECT_FALSE(line->text().contains(sheet->mapping().fileFields().at(2).mappedField->caption()));
    // Changes to an order whose form the file's dates are not in, so the import below has to read
    // them as ISO dates.
    sheet->panelAdvancedPbDateOrder()->setCurrentIndex(1);
    sheet->panelAdvancedEdtDateDelimiter()->clear();
    sheet->onButtonAdvancedOKClicked();
    EXPECT_TRUE(line->isVisibleTo(sheet));

    const qsizetype before = project.tasks().size();
    sheet->onButtonOKClicked();
    ASSERT_TRUE(waitForPostedWork("the import"));
    ASSERT_EQ(project.tasks().size(), before + 2);
    QStringList dates;
    // The sheet was opened with position 1 and the project had only its summary task, so the
    // imported tasks are those from the old count on.
    for (qsizetype i = before; i < project.tasks().size(); ++i) {
        const PLTask& task = *project.tasks().at(i);
        // A manually scheduled task keeps its dates apart from the calculated ones, so the pair is
        // chosen by the task's mode.
        const bool manual = task.taskMode() == PLTaskMode::Manual;
        dates.append(icsShown(manual ? task.manualStart() : task.start()) + QStringLiteral(" - ")
            + icsShown(manual ? task.manualFinish() : task.finish()));
    }
    // Times given in the file are kept. A date alone gets the start or the end of the working day:
    // 2025-03-03 becomes 08:00 as a start, and 2025-03-06 becomes 17:00 as a finish.
    EXPECT_EQ(dates, QStringList({ "2025-03-03 08:00 - 2025-03-04 12:00", "2025-03-05 09:00 - 2025-03-06 17:00" }));
    EXPECT_EQ(window.findChild<QMessageBox*>(), nullptr) << "nothing was left empty";
}
