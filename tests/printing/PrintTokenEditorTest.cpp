/*
 * Exercises the rich-text editor for print tokens and the cell that sizes a token in a layout.
 * Each editor test starts from the same short two-format text, edits it through the widget's own
 * calls, and then reads the character formats back from the document. A token is a single object
 * replacement character whose format carries a field identifier and an object type, so the checks
 * look at both. The last test compares the cell's metrics with plain font metrics and with a real
 * document layout.
 */
#include "platform/PLArchiveWriter.h"
#include "printing/PLAttributedText.h"
#include "printing/PLPrintTokenAttachmentCell.h"
#include "printing/ui/PLPrintTokenTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

/// The identifiers of the text's fields, in order.
QStringList tokenFieldsOf(const QTextDocument& document)
{
    QStringList fields;
    // Runs of ordinary text give an empty identifier and are skipped, so text without tokens
    // yields an empty list.
    for (const PLTextRun& run : textRuns(document)) {
        const QString identifier = printFieldIdentifier(run.format);
        if (!identifier.isEmpty())
            fields.append(identifier);
    }
    return fields;
}

QTextCharFormat tokenFormatAt(const QTextDocument& document, int position)
{
    // The cursor needs a non-const document, but it is only used to read here.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position);
    // Qt reports the format of the character before the cursor's position, so the cursor has to
    // end at position + 1 to describe the character at position. That place must exist in the
    // document.
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    return cursor.charFormat();
}

// The text is "Page of": positions 0 to 4 are 14-point, and 5 and 6 are 8-point red. The tests
// rely on position 5 being the border between the two formats.
class TokenEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QTextCharFormat big;
        big.setFontFamilies({ QStringLiteral("DejaVu Sans") });
        big.setFontPointSize(14);
        QTextCursor cursor(editor.document());
        cursor.insertText(QStringLiteral("Page "), big);
        QTextCharFormat small = big;
        small.setFontPointSize(8);
        small.setForeground(Qt::red);
        cursor.insertText(QStringLiteral("of"), small);
        // With the set-up edits forgotten, an undo in a test can only take back what the test
        // itself did.
        editor.document()->clearUndoRedoStacks();
    }
    PLPrintTokenTextView editor;
};

} // namespace

TEST_F(TokenEditor, InsertingReplacesTheSelectionInItsFirstCharactersFormatOrUsesTheTypingFormat)
{
    // Over "of": the token takes the red 8-point format of "o" and the two letters go.
    QTextCursor selection(editor.document());
    selection.setPosition(5);
    selection.setPosition(7, QTextCursor::KeepAnchor);
    editor.setTextCursor(selection);
    editor.insertToken(QStringLiteral("PLPrintPageNumber"));
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("Page ") + QChar(QChar::ObjectReplacementCharacter));
    const QTextCharFormat token = tokenFormatAt(*editor.document(), 5);
    EXPECT_EQ(printFieldIdentifier(token), QStringLiteral("PLPrintPageNumber"));
    EXPECT_EQ(token.objectType(), PLPrintFieldObjectType);
    EXPECT_DOUBLE_EQ(token.fontPointSize(), 8);
    EXPECT_EQ(token.foreground().color(), QColor(Qt::red));
    // One step of the editor's own undo brings the letters back.
    editor.undo();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("Page of"));

    // At an empty selection the token takes the typing format, and text typed after it is plain text.
    QTextCursor end(editor.document());
    end.movePosition(QTextCursor::End);
    editor.setTextCursor(end);
    QTextCharFormat typing;
    typing.setFontPointSize(20);
    editor.mergeCurrentCharFormat(typing);
    editor.insertToken(QStringLiteral("PLPrintPageCount"));
    // The count includes the closing paragraph separator. "Page of" and the token make 8
    // characters, 9 with the separator, so the token is at 7.
    const int at = editor.document()->characterCount() - 2;
    EXPECT_DOUBLE_EQ(tokenFormatAt(*editor.document(), at).fontPointSize(), 20);
    // The cursor after the token, as a click puts it there; typing then is plain text.
    QTextCursor after(editor.document());
    after.movePosition(QTextCursor::End);
    editor.setTextCursor(after);
    QTest::keyClicks(&editor, QStringLiteral("x"));
    // The single entry also shows that the page number token undone above has not come back.
    EXPECT_EQ(tokenFieldsOf(*editor.document()), QStringList { QStringLiteral("PLPrintPageCount") });
}

TEST_F(TokenEditor, AFontOrColourChangeOverATokenChangesTheTokenAndKeepsItAToken)
{
    QTextCursor cursor(editor.document());
    cursor.setPosition(5);
    editor.setTextCursor(cursor);
    editor.insertToken(QStringLiteral("PLPrintTitle"));
    editor.selectAll();
    // Only size and colour are set. A merge leaves the properties it does not name alone, which is
    // how the identifier and object type can survive it.
    QTextCharFormat change;
    change.setFontPointSize(18);
    change.setForeground(Qt::blue);
    editor.mergeCurrentCharFormat(change);
    const QTextCharFormat token = tokenFormatAt(*editor.document(), 5);
    EXPECT_EQ(printFieldIdentifier(token), QStringLiteral("PLPrintTitle"));
    // The identifier alone is not enough: Qt picks the handler that lays out and draws an inline
    // object by its object type.
    EXPECT_EQ(token.objectType(), PLPrintFieldObjectType);
    EXPECT_DOUBLE_EQ(token.fontPointSize(), 18);
    EXPECT_EQ(token.foreground().color(), QColor(Qt::blue));
}

TEST_F(TokenEditor, CopyAndPasteKeepTokensAndADamagedPayloadPastesNothing)
{
    QTextCursor cursor(editor.document());
    cursor.setPosition(5);
    editor.setTextCursor(cursor);
    editor.insertToken(QStringLiteral("PLPrintPageNumber"));
    editor.selectAll();
    // The caller owns the returned data. It is handed straight to the other editor below, so the
    // system clipboard is not involved.
    std::unique_ptr<QMimeData> copied(editor.createMimeDataFromSelection());
    ASSERT_TRUE(copied->hasFormat(PLPrintTokenTextView::RunsMimeType));
    // Plain text shows the token as its caption.
    EXPECT_EQ(copied->text(),
        QStringLiteral("Page ") + PLPrintTokenAttachmentCell::caption(QStringLiteral("PLPrintPageNumber"))
            + QStringLiteral("of"));

    PLPrintTokenTextView other;
    other.insertFromMimeData(copied.get());
    EXPECT_EQ(tokenFieldsOf(*other.document()), QStringList { QStringLiteral("PLPrintPageNumber") });
    EXPECT_TRUE(sameText(*editor.document(), *other.document()));
    // The pasted token is drawn as a token, the size of its caption.
    EXPECT_EQ(tokenFormatAt(*other.document(), 5).objectType(), PLPrintFieldObjectType);

    struct Case
    {
        const char* name;
        QByteArray payload;
    };
    // The second payload is a well-formed archive, but it holds the number 7 instead of text runs,
    // so decoding succeeds and the content has to be rejected.
    const Case damaged[] = {
        { "not an archive", QByteArray("garbage") },
        { "an archive of something else", PLArchiveWriter::archivedData(QVariant(qint64(7))) },
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.name);
        PLPrintTokenTextView target;
        target.setPlainText(QStringLiteral("kept"));
        // Everything is selected, so a paste that deleted the selection before checking the
        // payload would lose "kept".
        target.selectAll();
        QMimeData data;
        // No plain text is offered beside the payload, so there is nothing else to paste.
        data.setData(PLPrintTokenTextView::RunsMimeType, c.payload);
        target.insertFromMimeData(&data);
        EXPECT_EQ(target.toPlainText(), QStringLiteral("kept"));
    }
}

TEST(TokenCell, IsItsCaptionPlusSixWideAndReachesBelowTheBaseline)
{
    PLPrintTokenAttachmentCell cell;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    const QString caption = PLPrintTokenAttachmentCell::caption(QStringLiteral("PLPrintPageNumber"));
    // If the caption were only this raw name, the width check below would still pass, but on the
    // wrong text.
    ASSERT_NE(caption, QStringLiteral("PLPrintPageNumberCaption"));
    const QFontMetricsF fm(font);
    const PLPrintTokenAttachmentCell::Metrics m
        = PLPrintTokenAttachmentCell::metrics(QStringLiteral("PLPrintPageNumber"), font);
    EXPECT_DOUBLE_EQ(m.width, fm.horizontalAdvance(caption) + 6);
    EXPECT_DOUBLE_EQ(m.descent, std::floor(fm.descent()) + 2);
    // The ascent gives up what the descent gains, so the total height stays the font's. With a
    // font ascent of 9.3 and descent of 2.4, the cell has a descent of 4 and an ascent of 7.7.
    EXPECT_DOUBLE_EQ(m.ascent + m.descent, fm.ascent() + fm.descent());

    // In a document the token is one character laid out as wide as the cell says.
    QTextDocument document;
    // The layout asks the registered handler for the token's size, so this has to come before the
    // document is measured.
    PLPrintTokenAttachmentCell::registerWithDocument(&document);
    QTextCursor cursor(&document);
    QTextCharFormat format;
    format.setFont(font);
    cursor.setCharFormat(format);
    insertPrintField(cursor, QStringLiteral("PLPrintPageNumber"));
    // The token and the closing paragraph separator.
    EXPECT_EQ(document.characterCount(), 2);
    // Without a margin the ideal width is that of the token alone.
    document.setDocumentMargin(0);
    document.adjustSize();
    EXPECT_NEAR(document.idealWidth(), m.width, 1.0);
}
