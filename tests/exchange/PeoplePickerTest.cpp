/*
 * Checks the people picker from a contacts store through to the project it fills: which rows it
 * builds, how the search narrows them, what an import adds and what a dragged row carries. Each
 * picker is built over a project and a store, either the folder fixture or one in memory. Rows are
 * addressed by their index in peoples(), which is also their index in the list widget. Person
 * captions keep a trailing blank, so a lookup has to include it.
 */
#include "exchange/ui/PLABPeoplePickerController.h"
#include "model/ProjectTestSupport.h"
#include "model/resources/PLResource.h"
#include "platform/PLFolderContactsStore.h"
#include "platform/PLMemoryContactsStore.h"
#include "support/TestSchedulingMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QString contactsFixture()
{
    return QStringLiteral(PLENKO_TEST_DATA_DIR "/contacts");
}

// Flattens the rows into strings so that a whole list is compared at once; the brackets keep a
// letter row "[Z]" apart from a person's caption.
QStringList rowTexts(const PLABPeoplePickerController& picker)
{
    QStringList rows;
    for (const PLPeopleTableEntry& entry : picker.peoples())
        rows.append(entry.isGroup ? QStringLiteral("[%1]").arg(entry.caption) : entry.caption);
    return rows;
}

// Matches the whole caption, case and trailing blank included, and gives -1 when there is no such
// row. Callers use the index unchecked, so the captions they ask for must exist in the fixture.
int rowOfCaption(const PLABPeoplePickerController& picker, const QString& caption)
{
    for (qsizetype i = 0; i < picker.peoples().size(); ++i) {
        if (picker.peoples().at(i).caption == caption)
            return int(i);
    }
    return -1;
}

QStringList resourceNames(const PLProject& project)
{
    QStringList names;
    for (const auto& resource : project.resources())
        names.append(resource->name());
    return names;
}

} // namespace

TEST(PeoplePicker, RowsAreGroupedByInitialAndSearchedByPrefix)
{
    PLFolderContactsStore store(contactsFixture());
    PLProject project;
    PLABPeoplePickerController picker(&project, &store);
    // Companies by organization, people by last and first name, each part followed by a blank; the two
    // Z people sorted ignoring case under one letter.
    EXPECT_EQ(rowTexts(picker),
        QStringList(
            { "[A]", "Acme Rentals ", "anders Berit ", "[H]", "Hebe GmbH ", "[Z]", "Zeller Carl ", "zimmer Anna " }));
    // Three letter rows and five people make the eight items.
    EXPECT_EQ(picker.peopleList()->count(), 8);
    EXPECT_FALSE(picker.peopleList()->item(0)->flags() & Qt::ItemIsSelectable) << "letter rows are not chosen";
    EXPECT_FALSE(picker.btnImport()->isEnabled());
    picker.peopleList()->item(rowOfCaption(picker, QStringLiteral("Zeller Carl ")))->setSelected(true);
    EXPECT_TRUE(picker.btnImport()->isEnabled());

    struct Case
    {
        const char* search;
        QStringList rows;
    };
    // Every part of a name is tried from its start, ignoring case: "AN" finds anders by the last
    // name and Anna by the first, while "mer" lies inside zimmer and finds nothing. A letter
    // without people left loses its row too.
    const Case cases[] = {
        { "ze", { "[Z]", "Zeller Carl " } },
        { "AN", { "[A]", "anders Berit ", "[Z]", "zimmer Anna " } },
        { "mer", {} },
        { "", { "[A]", "Acme Rentals ", "anders Berit ", "[H]", "Hebe GmbH ", "[Z]", "Zeller Carl ", "zimmer Anna " } },
    };
    for (const Case& c : cases) {
        picker.edtSearch()->setText(QString::fromUtf8(c.search));
        EXPECT_EQ(rowTexts(picker), c.rows) << c.search;
    }
}

TEST(PeoplePicker, DisplayNamesOfCompaniesAndNamelessCards)
{
    struct Case
    {
        PLContactsPerson person;
        const char* displayName;
    };
    // The flag makes the organization the name only if there is one: with an empty organization
    // the second card falls back to "Berg Ann ". Without the flag an organization alone gives an
    // empty name.
    const Case cases[] = {
        { { {}, "Ann", "Berg", "Acme", true, {} }, "Acme " },
        { { {}, "Ann", "Berg", "", true, {} }, "Berg Ann " },
        { { {}, "Ann", "Berg", "Acme", false, {} }, "Berg Ann " },
        { { {}, "", "Berg", "", false, {} }, "Berg " },
        { { {}, "", "", "Acme", false, {} }, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLABPeoplePickerController::peopleDisplayName(c.person), QString::fromUtf8(c.displayName));

    // A person without a display name gets no row.
    PLMemoryContactsStore store;
    store.addPerson({ "1", "", "", "Acme", false, {} });
    store.addPerson({ "2", "Bo", "", "", false, {} });
    PLProject project;
    PLABPeoplePickerController picker(&project, &store);
    EXPECT_EQ(rowTexts(picker), QStringList({ "[B]", "Bo " }));
}

TEST(PeoplePicker, ImportAddsResourcesAndReportsDuplicates)
{
    PLFolderContactsStore store(contactsFixture());
    struct Case
    {
        const char* label;
        bool showMessages;
        int64_t answer;
        QStringList added;
        int messages;
        bool warning;
    };
    const Case cases[] = {
        { "first option drops the duplicate", true, 0, { "Anna zimmer" }, 1, false },
        { "second option keeps it", true, 1, { "Anna zimmer", "Carl Zeller" }, 1, false },
        { "without messages the duplicate is dropped with a warning", false, 0, { "Anna zimmer" }, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestSchedulingMessages messages;
        // The answer has to be in place before the import asks; 0 stands for the first option and
        // 1 for the second.
        messages.answer = c.answer;
        PLProject project;
        project.setShowSchedulingMessages(c.showMessages);
        // Lower case on purpose: the card's "Carl Zeller" must still count as a duplicate.
        appendResource(project, QStringLiteral("carl zeller"), PLResourceType::Work);
        PLABPeoplePickerController picker(&project, &store);
        // A letter row yields nothing.
        picker.importRows({ 0 });
        EXPECT_EQ(project.resources().size(), 1);

        // Rows are captioned last name first, but the resources made from them are named first
        // name first: "zimmer Anna " becomes "Anna zimmer".
        picker.importRows({ rowOfCaption(picker, QStringLiteral("Zeller Carl ")),
            rowOfCaption(picker, QStringLiteral("zimmer Anna ")) });
        // The first resource is the one appended above, so only those after it came from the
        // import.
        QStringList added = resourceNames(project).mid(1);
        // A kept duplicate is made unique by the insertion; its name still begins with the card's.
        for (QString& name : added) {
            if (name.startsWith(QLatin1String("Carl Zeller")))
                name = QStringLiteral("Carl Zeller");
        }
        added.sort();
        EXPECT_EQ(added, c.added);
        // Fatal on a mismatch, because first() below needs a message to read.
        ASSERT_EQ(messages.messages.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(messages.messages.first().kind, PLSchedulingMessageKind::ExternalResource);
            EXPECT_TRUE(messages.messages.first().text.contains(QLatin1String("Carl Zeller")));
        }
        EXPECT_EQ(project.lastWarningMessage().contains(QLatin1String("Carl Zeller")), c.warning);
    }
}

TEST(PeoplePicker, RowsAreDraggedAsCardsWithAPillImage)
{
    PLFolderContactsStore store(contactsFixture());
    PLProject project;
    PLABPeoplePickerController picker(&project, &store);
    const int row = rowOfCaption(picker, QStringLiteral("Zeller Carl "));
    // The caller owns what mimeData() returns, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(
        picker.peopleList()->model()->mimeData({ picker.peopleList()->model()->index(row, 0) }));
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(QString::fromUtf8(data->data(PLABPeoplePickerController::VCardPBoardType))
                    .contains(QLatin1String("N:Zeller;Carl")));
    EXPECT_EQ(data->text(), QStringLiteral("Zeller Carl"));
    EXPECT_EQ(picker.peopleList()->model()->mimeData({ picker.peopleList()->model()->index(0, 0) }), nullptr)
        << "a letter row carries nothing";

    const QImage image = PLABPeoplePickerController::dragImageWithName(QStringLiteral("Zeller Carl"));
    ASSERT_FALSE(image.isNull());
    // The expected size is measured in the application's font made two points smaller but not
    // below 6: 9 points give 7, and 7 points give 6.
    QFont small = QApplication::font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 2));
    const QFontMetrics metrics(small);
    EXPECT_EQ(image.width(), 14 + 12 + metrics.horizontalAdvance(QStringLiteral("Zeller Carl")));
    EXPECT_EQ(image.height(), std::max(14, metrics.height()) + 1);
    // The person's head is white on the pill; beside it the pill shows the selection colour.
    EXPECT_EQ(image.pixelColor(4 + 7, 4), QColor(Qt::white));
    const QColor pill = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    // Only red and blue are compared, each within 40, so the pixel need not match the palette
    // exactly.
    const QColor beside = image.pixelColor(5, image.height() / 2 + 1);
    EXPECT_NEAR(beside.red(), pill.red(), 40);
    EXPECT_NEAR(beside.blue(), pill.blue(), 40);
}
