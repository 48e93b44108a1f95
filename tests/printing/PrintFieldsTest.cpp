/*
 * Checks how a print view replaces print fields, single placeholder characters in a rich-text
 * document, with their values for the current page. The fixture sets up a grid of pages with one
 * empty, the tests insert fields through a text cursor, and textStorageForDisplayPrintFields
 * returns a substituted copy that is compared as plain text and by character format. Page fields
 * depend on the page last chosen through rectForPage or setCurPage, so that call has to come
 * before the substitution.
 */
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "printing/PLAttributedText.h"
#include "printing/PLPrintInfo.h"
#include "printing/TestPrintView.h"

#include <QDateTime>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

class PrintFields : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings = std::make_shared<PLPrintInfo>(&document);
        settings->setPaperSize(QSizeF(842, 595), QStringLiteral("A4"));
        view.columns = 3;
        view.rows = 2;
        // Indexes here count from 0, so this empties the second of 3 x 2 = 6 grid pages and leaves
        // 5 to print.
        view.emptyPages = { 1 };
        view.setConfig(settings);
    }

    // "Page <number> of <count>" with the two fields in the bold format of the text around them.
    static void writePageOfCount(QTextDocument& text, const QString& numberField, const QString& countField)
    {
        QTextCursor cursor(&text);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        // Without a selection, the format applies to what is inserted from here on, so it has to
        // be set before the first text.
        cursor.setCharFormat(bold);
        cursor.insertText(QStringLiteral("Page "));
        insertPrintField(cursor, numberField);
        cursor.insertText(QStringLiteral(" of "));
        insertPrintField(cursor, countField);
    }

    // Declared first so that it is constructed before, and destroyed after, the settings and the
    // view, which are both given its address.
    PLDocument document;
    std::shared_ptr<PLPrintInfo> settings;
    TestPrintView view { &document };
};

} // namespace

TEST_F(PrintFields, PageFieldsCountPrintedPagesWhilePrinting)
{
    QTextDocument header;
    writePageOfCount(header, QStringLiteral("PLPrintPageNumber"), QStringLiteral("PLPrintPageCount"));
    ASSERT_EQ(view.pageCount(), 5u);

    // Printed page 3 is grid page 4 (the second grid page is empty and skipped).
    view.rectForPage(3);
    auto printed = view.textStorageForDisplayPrintFields(header);
    EXPECT_EQ(printed->toPlainText(), QStringLiteral("Page 3 of 5"));
    EXPECT_EQ(header.toPlainText().count(QChar::ObjectReplacementCharacter), 2) << "the original keeps its fields";

    // The value takes the field's format, without the field's properties.
    QTextCursor cursor(printed.get());
    // A cursor reports the format of the character before it, and "Page " takes five characters,
    // so position 6 reads the substituted digit.
    cursor.setPosition(6);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(cursor.charFormat().hasProperty(PLPrintFieldIdentifierProperty));
    EXPECT_EQ(cursor.charFormat().objectType(), QTextFormat::NoObject);

    settings->setCustomPageNumbers(true);
    // The start number shifts the page number only: 10 + 3 - 1 = 12, while the count stays 5.
    settings->setCustomPageNumberStart(10);
    EXPECT_EQ(view.textStorageForDisplayPrintFields(header)->toPlainText(), QStringLiteral("Page 12 of 5"));

    // The preview numbers the page as it prints: grid page 4 is printed page 3 of 5.
    settings->setCustomPageNumbers(false);
    // This index counts from 0 over the whole grid, empty page included, whereas rectForPage above
    // counts from 1 over the printed pages.
    view.setCurPage(3);
    EXPECT_EQ(view.textStorageForDisplayPrintFields(header)->toPlainText(), QStringLiteral("Page 3 of 5"));
}

TEST_F(PrintFields, ValuesOfTheProjectAndTheDocument)
{
    PLProject& project = *document.project();
    project.setTitle(QStringLiteral("Harbour Bridge"));
    project.setCostBudget(1250);

    // Project dates print in the long form while the view shows dates with their time.
    project.setCreationDate(dateTimeFromNSDate(QDateTime(QDate(2026, 3, 2), QTime(9, 30), QTimeZone::utc())));
    // The expected text follows the project's own setting and formatters, so the check holds
    // whichever date form is the default.
    const QString createdText = project.showsDatesWithTime() ? project.longDateString(project.creationDate())
                                                             : project.shortDateString(project.creationDate());
    ASSERT_FALSE(createdText.isEmpty());
    struct Case
    {
        const char* identifier;
        QString value;
    };
    // Letter case doesn't matter but the whole identifier does: plprinttitle resolves, while
    // pltitle doesn't.
    const Case cases[] = {
        { "PLPrintTitle", QStringLiteral("Harbour Bridge") },
        { "pltitle", QString() },
        { "plprinttitle", QStringLiteral("Harbour Bridge") },
        { "PLPRINTPAGECOUNT", QStringLiteral("5") },
        { "PLPrintFilename", QString() },
        { "PLPrintSubject", QString() },
        { "PLPrintProjectCostBudget", project.sharedCurrencyFormatter().stringFromNumber(1250) },
        { "PLPrintSystemDate", project.shortDateString(todayDateTime()) },
        { "PLPrintCreated", createdText },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        bool found = false;
        EXPECT_EQ(view.displayValueForPrintField(QString::fromLatin1(c.identifier), &found), c.value);
        // The file name and the subject are empty here yet known, so only this flag tells an empty
        // value from an unknown identifier.
        EXPECT_EQ(found, QString::fromLatin1(c.identifier) != QStringLiteral("pltitle"));
        EXPECT_EQ(view.isPrintFieldIdentifier(QString::fromLatin1(c.identifier)), found);
    }
    // The clock can move between two reads, so the time only has to be non-empty. The null pointer
    // shows that the flag is optional.
    EXPECT_FALSE(view.displayValueForPrintField(QStringLiteral("PLPrintSystemTime"), nullptr).isEmpty());
    bool found = false;
    view.displayValueForPrintField(QStringLiteral("PLPrintProjectStartDate"), &found);
    EXPECT_TRUE(found);

    // The file name loses its folder and its extension.
    document.setFilePath(QStringLiteral("/plans/Harbour Bridge.v2.plenko"));
    // Only the last suffix is dropped, so the .v2 inside the name survives.
    EXPECT_EQ(view.displayValueForPrintField(QStringLiteral("PLPrintFilename"), nullptr),
        QStringLiteral("Harbour Bridge.v2"));
}

TEST_F(PrintFields, OtherAttachmentsAndUnknownFieldsStay)
{
    QTextDocument text;
    QTextCursor cursor(&text);
    cursor.insertText(QStringLiteral("A"));
    QTextImageFormat image;
    image.setName(QStringLiteral("logo"));
    cursor.insertImage(image);
    insertPrintField(cursor, QStringLiteral("PLPrintNoSuchField"));
    insertPrintField(cursor, QStringLiteral("plprintpagecount"));
    cursor.insertText(QStringLiteral("B"));

    const auto printed = view.textStorageForDisplayPrintFields(text);
    const QString plain = printed->toPlainText();
    // The image and the unknown field each keep their placeholder character; the third one becomes
    // 5, although its identifier is in lower case.
    EXPECT_EQ(plain,
        QStringLiteral("A") + QChar(QChar::ObjectReplacementCharacter) + QChar(QChar::ObjectReplacementCharacter)
            + QStringLiteral("5B"));
    QTextCursor reader(printed.get());
    // Position 2 reads the character at index 1, the image, and position 3 the unknown field,
    // whose identifier has to survive the copy.
    reader.setPosition(2);
    EXPECT_TRUE(reader.charFormat().isImageFormat());
    reader.setPosition(3);
    EXPECT_EQ(printFieldIdentifier(reader.charFormat()), QStringLiteral("PLPrintNoSuchField"));
}
