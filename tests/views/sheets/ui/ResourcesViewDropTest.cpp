/*
 * Drops rows, contact cards, pictures and text onto the resource sheet and checks where they land
 * and that undo takes them back. Row drags go through the fixture's execRowDrag(), other data
 * through drop(), which asks for the kind, then for acceptance, and performs the drop if the mark
 * is not 0. In these tests mark 2 goes with resources put between rows and mark 1 with data meant
 * for a row. Two drops finish later, through a callback: contacts with a duplicate wait for an
 * answer, and text waits for the paste sheet.
 */
#include "ResourceSheetFixture.h"
#include "grid/PLRowDrop.h"
#include "support/TestSchedulingMessages.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Without a mail address the EMAIL line is left out altogether. Lines end in CR LF, as the vCard
// format asks, so cards can be joined into one text by plain concatenation.
QString card(const QString& name, const QString& mail = QString())
{
    QString text = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:%1\r\n").arg(name);
    if (!mail.isEmpty())
        text += QStringLiteral("EMAIL;TYPE=INTERNET:%1\r\n").arg(mail);
    return text + QStringLiteral("END:VCARD\r\n");
}

/// A scheduling-messages sheet whose answer the test gives later, as the user does.
class LaterAnswer : public TestSchedulingMessages
{
public:
    void showMessage(PLSchedulingMessageKind kind, const QString& message, PLTask* task,
        std::function<void(int64_t selectedOption)> completion) override
    {
        messages.append({ kind, message, task });
        // The completion is kept instead of called, so showMessage() returns with the question
        // still open. A second message would replace the first one's completion.
        pending = std::move(completion);
    }
    std::function<void(int64_t)> pending;
};

class ResourceSheetDrops : public ResourceSheetTest
{
protected:
    /// Drops the data at the row as the grid does: the kind of its formats, the acceptance, the drop.
    int drop(const QMimeData& data, uint64_t row, bool* taken = nullptr)
    {
        Qt::DropAction operation = Qt::CopyAction;
        const QString kind = PLRowDrop::dropKindForFormats(data.formats());
        // The acceptance may change the operation and the row, and the drop below must use the
        // changed values. The row is this method's own copy, so the caller's number stays.
        const int mark = sheet->acceptDropWithType(kind, &data, &operation, &row);
        // The drop runs only after a mark other than 0; a refusal gives taken false.
        const bool done = mark != 0 && sheet->performDropWithType(kind, &data, operation, row);
        if (taken)
            *taken = done;
        settle();
        return mark;
    }
    static std::unique_ptr<QMimeData> cards(const QString& text)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("text/vcard"), text.toUtf8());
        return data;
    }
};

} // namespace

TEST_F(ResourceSheetDrops, RowsDraggedWithinTheSheetMoveAndWithOptionCopy)
{
    sheet->dropTarget = sheet.get();
    // Row 3 is the gap under the last of three resources. Anna leaves row 0 and the others move
    // up, so she ends at index 2, not 3.
    sheet->dropRow = 3;
    sheet->selectRowIndexes(PLIndexSet(0));
    const QByteArray reference = anna->pasteboardIdentifier().toUtf8();
    // The overridden execRowDrag() drops at once, inside this call, so the results can be read on
    // the next line.
    sheet->moveRowWithEvent(QPointF());
    ASSERT_TRUE(sheet->dropped);
    EXPECT_EQ(sheet->marks, QList<int> { 2 });
    EXPECT_EQ(names(), (QStringList { QStringLiteral("Beton"), QStringLiteral("Fee"), QStringLiteral("Anna") }));
    // The dropped resource stays selected; the drag carried its reference and its row's text.
    EXPECT_EQ(sheet->selectedEntries(), PLIndexSet(2));
    EXPECT_EQ(sheet->dragged->data(PLResourcePBoardType), reference);
    EXPECT_TRUE(sheet->dragged->text().contains(QStringLiteral("Anna")));
    EXPECT_TRUE(controller.currentDraggedItems().isEmpty());
    document.undoManager()->undo();
    settle();
    EXPECT_EQ(names(), (QStringList { QStringLiteral("Anna"), QStringLiteral("Beton"), QStringLiteral("Fee") }));

    // With Option the same drag copies: a new resource with a new UID and a unique name.
    sheet->dropOperation = Qt::CopyAction;
    // Row 1 is the gap between Anna and Beton. Nothing is taken out in a copy, so the new resource
    // sits at index 1 and the count grows from 3 to 4.
    sheet->dropRow = 1;
    sheet->selectRowIndexes(PLIndexSet(0));
    sheet->moveRowWithEvent(QPointF());
    ASSERT_EQ(project.visibleResources().size(), 4);
    const auto copy = project.visibleResources().at(1);
    EXPECT_NE(copy, anna);
    EXPECT_NE(copy->uid(), anna->uid());
    EXPECT_NE(copy->name(), QStringLiteral("Anna"));
    EXPECT_TRUE(copy->name().startsWith(QStringLiteral("Anna")));
    EXPECT_EQ(sheet->selectedEntries(), PLIndexSet(1));
}

TEST_F(ResourceSheetDrops, RowsFromAnotherDocumentAreCopied)
{
    PLDocument other;
    auto elsewhere = appendResource(*other.project(), QStringLiteral("Anna"), PLResourceType::Work);
    other.project()->applyResourceFilter();
    // Declared after other, because the sheet works on that document and has to be destroyed
    // before it.
    ResourceTestSheet source(&other);
    source.dropTarget = sheet.get();
    source.dropRow = 1;
    source.selectRowIndexes(PLIndexSet(0));
    source.moveRowWithEvent(QPointF());
    ASSERT_TRUE(source.dropped);
    // The source asks for a move, its default, but the acceptance turns it into a copy, so the
    // other document keeps its resource.
    EXPECT_EQ(source.lastOperation, Qt::CopyAction);
    ASSERT_EQ(project.visibleResources().size(), 4);
    EXPECT_EQ(other.project()->visibleResources().size(), 1);
    // The target has an Anna already, so the copy gets a different name.
    EXPECT_NE(project.visibleResources().at(1)->name(), QStringLiteral("Anna"));
}

TEST_F(ResourceSheetDrops, ContactsWithADuplicateAskFirstWhenMessagesShow)
{
    // Anna is a work resource here; a card named Beton makes a work resource, Beton is material here.
    const QString three = card(QStringLiteral("Anna")) + card(QStringLiteral("Carl"), QStringLiteral("c@x.org"))
        + card(QStringLiteral("Beton"));
    struct Case
    {
        // The option is the number handed to the completion; the added names are listed in the
        // order they take from row 1 on.
        const char* name;
        bool messages;
        int64_t option;
        QStringList added;
    };
    // Beton is no duplicate in these cases, since the resource here has another type. It is added
    // without a question, but the name is taken, so it becomes "Beton 1".
    const Case cases[] = {
        { "first option: the others", true, 0, { QStringLiteral("Carl"), QStringLiteral("Beton 1") } },
        { "second option: all three", true, 1,
            { QStringLiteral("Anna 1"), QStringLiteral("Carl"), QStringLiteral("Beton 1") } },
        { "messages off: the others and a warning", false, 0, { QStringLiteral("Carl"), QStringLiteral("Beton 1") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaterAnswer answer;
        project.setShowSchedulingMessages(c.messages);
        // Emptied so that the warning of an earlier case cannot satisfy the check below.
        project.setLastWarningMessage(QString());
        const QStringList before = names();
        bool taken = false;
        // The dropped data is a temporary that is gone after this statement. The answer comes
        // later, so the sheet must have taken what it needs from the cards by then. The drop
        // counts as taken even while the question is open.
        EXPECT_EQ(drop(*cards(three), 1, &taken), 2);
        EXPECT_TRUE(taken);
        if (c.messages) {
            ASSERT_EQ(answer.messages.size(), 1);
            EXPECT_EQ(answer.messages[0].kind, PLSchedulingMessageKind::ExternalResource);
            EXPECT_TRUE(answer.messages[0].text.contains(QStringLiteral("Anna")));
            EXPECT_FALSE(answer.messages[0].text.contains(QStringLiteral("Beton")));
            // Nothing is added before the answer.
            EXPECT_EQ(names(), before);
            ASSERT_TRUE(answer.pending);
            answer.pending(c.option);
            settle();
        } else {
            EXPECT_TRUE(answer.messages.isEmpty());
            EXPECT_TRUE(project.lastWarningMessage().contains(QStringLiteral("Anna")));
        }
        QStringList expected = before;
        // For the second option the list becomes Anna, Anna 1, Carl, Beton 1, Beton, Fee: the new
        // names go in at 1, 2 and 3 and push the old ones down.
        for (qsizetype i = 0; i < c.added.size(); ++i)
            expected.insert(1 + i, c.added[i]);
        EXPECT_EQ(names(), expected);
        const auto carl = project.resourceWithName(QStringLiteral("Carl"));
        ASSERT_TRUE(carl);
        EXPECT_EQ(carl->emailAddress(), QStringLiteral("c@x.org"));
        // One undo step takes the drop back.
        document.undoManager()->undo();
        // The list is back to its start here, which the next case relies on, as the cases share
        // one project.
        settle();
        EXPECT_EQ(names(), before);
    }
}

TEST_F(ResourceSheetDrops, ACardFileFromAFileManagerMakesResources)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("people.vcf"));
    {
        // The inner block closes the file, so its content is written out before the drop reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((card(QStringLiteral("Dora")) + card(QStringLiteral("Emil"))).toUtf8());
    }
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(path) });
    // File managers give the path as text too.
    data.setText(path);
    // Three resources and a hundred empty rows make 103 rows, so row 103 lies under the last one.
    // The new resources still follow the third directly, at index 3 and 4, with no fillers
    // between.
    EXPECT_EQ(drop(data, 103), 2);
    EXPECT_EQ(names().mid(3), (QStringList { QStringLiteral("Dora"), QStringLiteral("Emil") }));

    // A file that is no card, or an address that is no local file, is no contact drop.
    const QString other = folder.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The content looks like a line of a card, yet the drop is refused with mark 0.
        file.write("FN:Nobody\n");
    }
    QMimeData text;
    text.setUrls({ QUrl::fromLocalFile(other) });
    EXPECT_EQ(drop(text, 0), 0);
    QMimeData web;
    // The path ends in .vcf like the accepted file, but the address is not local.
    web.setUrls({ QUrl(QStringLiteral("https://example.org/people.vcf")) });
    EXPECT_EQ(drop(web, 0), 0);
    // Three resources at the start and two from the card file: the refused drops added none.
    EXPECT_EQ(project.visibleResources().size(), 5);
}

TEST_F(ResourceSheetDrops, PicturesGoOntoAResourceRowOnly)
{
    QImage red(30, 10, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QMimeData image;
    image.setImageData(red);
    // Row 1 is Beton. The drop sets the picture of the resource that is there and makes no new
    // one.
    EXPECT_EQ(drop(image, 1), 1);
    ASSERT_TRUE(beton->image());
    EXPECT_EQ(beton->image()->image().size(), QSize(30, 10));
    document.undoManager()->undo();
    EXPECT_FALSE(beton->image());
    // Not onto an empty row.
    EXPECT_EQ(drop(image, 10), 0);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("face.png"));
    ASSERT_TRUE(red.save(path));
    QMimeData file;
    // A picture file given by its address works like picture data; row 2 is Fee.
    file.setUrls({ QUrl::fromLocalFile(path) });
    EXPECT_EQ(drop(file, 2), 1);
    ASSERT_TRUE(fee->image());
}

TEST_F(ResourceSheetDrops, TextWaitsForThePasteSheetAndItsCallbackReadsTheLines)
{
    QMimeData text;
    text.setText(QStringLiteral("Gus\t5\nHanna\t6"));
    // Without the resource paste sheet text is no drop.
    EXPECT_EQ(drop(text, 1), 0);

    QString sheetText;
    // Installing this callback is what makes text acceptable. It receives the text and pastes
    // nothing itself.
    sheet->runResourcePasteSheet = [&sheetText](const QString& given, PLResourcesView&) { sheetText = given; };
    EXPECT_EQ(drop(text, 1), 1);
    EXPECT_EQ(sheetText, text.text());
    // The row is remembered because the real paste comes later, from the paste sheet's callback,
    // which has no row argument.
    EXPECT_EQ(sheet->currentDragTargetRowIndex(), 1u);

    // The sheet calls back with its mapping: the first line overwrites Beton's row, the second Fee's, the
    // third makes a new work resource; one undo step takes all back.
    const QVariantMap options { { QStringLiteral("TextDelimiter"), QStringLiteral("\t") },
        { QStringLiteral("FieldMappings"), QStringList { QStringLiteral("PLResourceName") } } };
    // The text differs from the dropped one on purpose: the method works on what it is handed.
    // With the remembered row 1, its lines go to rows 1, 2 and 3, and Anna in row 0 is untouched.
    sheet->peformPasteOfTabularData(QStringLiteral("Gus\nHanna\nIda"), options);
    settle();
    EXPECT_EQ(names(),
        (QStringList {
            QStringLiteral("Anna"), QStringLiteral("Gus"), QStringLiteral("Hanna"), QStringLiteral("Ida") }));
    EXPECT_EQ(project.visibleResources().at(3)->type(), PLResourceType::Work);
    // The remembered row is given up after the paste, so it cannot steer a later one.
    EXPECT_EQ(sheet->currentDragTargetRowIndex(), PLNotFound);
    document.undoManager()->undo();
    settle();
    EXPECT_EQ(names(), (QStringList { QStringLiteral("Anna"), QStringLiteral("Beton"), QStringLiteral("Fee") }));
}
