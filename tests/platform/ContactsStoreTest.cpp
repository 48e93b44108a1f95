/*
 * Checks the folder-backed and the memory-backed contact store through the calls they have in
 * common: access, the list of people and the search by prefix. The folder store reads the fixture
 * cards and then a temporary folder whose one file is rewritten between two reads. The memory
 * store is installed as the process-wide shared store and taken out again at the end, so that
 * nothing after it meets the made-up person. The fixture folder comes from PLENKO_TEST_DATA_DIR,
 * which must be defined as a string literal at compile time.
 */
#include "platform/PLFolderContactsStore.h"
#include "platform/PLMemoryContactsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString contactsFixture()
{
    return QStringLiteral(PLENKO_TEST_DATA_DIR "/contacts");
}

// The result points into the list passed in, so the caller must keep that list alive and unchanged
// while using it. The first match wins; no match gives null, which the tests assert against before
// reading a field.
const PLContactsPerson* personWithLastName(const QList<PLContactsPerson>& people, const QString& lastName)
{
    for (const PLContactsPerson& person : people) {
        if (person.lastName == lastName)
            return &person;
    }
    return nullptr;
}

// Returns void because ASSERT_TRUE needs that; a failed open ends this helper but not the test
// that called it. WriteOnly replaces the old content, and the QFile is flushed and closed on
// return, before a store reads the path.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

TEST(ContactsStoreTest, FolderStoreReadsEveryCardOfTheFolderAndItsAddressBooks)
{
    PLFolderContactsStore store(contactsFixture());
    ASSERT_TRUE(store.hasAccess());
    const QList<PLContactsPerson> people = store.people();
    // acme.vcf, then work/crane.vcf, then the three cards of work/people.vcf.
    ASSERT_EQ(people.size(), 5);

    const PLContactsPerson* acme = personWithLastName(people, QStringLiteral("Acme Rentals"));
    ASSERT_NE(acme, nullptr) << "a card without N is listed by its formatted name";
    EXPECT_TRUE(acme->isCompany) << "vCard 4 KIND:org";
    EXPECT_EQ(acme->organization, QStringLiteral("Acme Rentals"));
    EXPECT_EQ(acme->identifier, QStringLiteral("urn:uuid:acme"));

    const PLContactsPerson* crane = personWithLastName(people, QStringLiteral("Kran"));
    ASSERT_NE(crane, nullptr);
    EXPECT_TRUE(crane->isCompany) << "X-ABShowAs:COMPANY";
    EXPECT_EQ(crane->organization, QStringLiteral("Hebe GmbH")) << "a folded line is unfolded";
    EXPECT_EQ(crane->firstName, QStringLiteral("Mobil"));

    const PLContactsPerson* zeller = personWithLastName(people, QStringLiteral("Zeller"));
    ASSERT_NE(zeller, nullptr);
    EXPECT_FALSE(zeller->isCompany);
    EXPECT_EQ(zeller->organization, QStringLiteral("Zeller Bau")) << "only the organization's name, not its unit";
    const QString card = QString::fromUtf8(zeller->vCardData);
    EXPECT_TRUE(card.startsWith(QLatin1String("BEGIN:VCARD\r\n")));
    // The raw card keeps the unit "Planung" that the organization field leaves out, and its lines
    // end in CRLF.
    EXPECT_TRUE(card.contains(QLatin1String("ORG:Zeller Bau;Planung\r\nEND:VCARD")));
    EXPECT_FALSE(card.contains(QLatin1String("zimmer"))) << "each card carries its own lines only";
}

TEST(ContactsStoreTest, SearchTakesPrefixesOfTheThreeNamesIgnoringCase)
{
    PLFolderContactsStore store(contactsFixture());
    struct Case
    {
        const char* text;
        QStringList lastNames;
    };
    // Names are expected in the order of the files and of the cards in them, not sorted: anders
    // comes after Kran.
    const Case cases[] = {
        { "zE", { QStringLiteral("Zeller") } }, // last name
        { "an", { QStringLiteral("anders"), QStringLiteral("zimmer") } }, // last name, first name
        { "heb", { QStringLiteral("Kran") } }, // organization
        { "mer", {} }, // inside a name only
        { "",
            { QStringLiteral("Acme Rentals"), QStringLiteral("Kran"), QStringLiteral("anders"),
                QStringLiteral("Zeller"), QStringLiteral("zimmer") } },
    };
    for (const Case& c : cases) {
        QStringList found;
        for (const PLContactsPerson& person : store.peopleWithPrefix(QString::fromUtf8(c.text)))
            found.append(person.lastName);
        EXPECT_EQ(found, c.lastNames) << c.text;
    }
}

TEST(ContactsStoreTest, FolderStoreFollowsChangedFilesAndWithoutAccessListsNobody)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PLFolderContactsStore missing(folder.filePath(QStringLiteral("absent")));
    EXPECT_FALSE(missing.hasAccess());
    EXPECT_TRUE(missing.people().isEmpty());

    // The folder is still empty here, so the card written below has to be found by people(), not
    // by the constructor.
    PLFolderContactsStore store(folder.path());
    const QString path = folder.filePath(QStringLiteral("one.vcf"));
    writeFile(path, "BEGIN:VCARD\nVERSION:3.0\nN:First;Ann;;;\nEND:VCARD\n");
    ASSERT_EQ(store.people().size(), 1);
    // A torn card (no END) and text outside cards give nobody; the complete card still counts. (The file
    // grows, so it is read again even within the same second.)
    writeFile(path, "garbage\nBEGIN:VCARD\nVERSION:3.0\nN:Second;Bo;;;\nEND:VCARD\nBEGIN:VCARD\nN:Torn;;;;\n");
    // The same store object is asked again and must not answer from its first read; the file has
    // grown from 49 to 80 bytes.
    const QList<PLContactsPerson> people = store.people();
    ASSERT_EQ(people.size(), 1);
    EXPECT_EQ(people.first().lastName, QStringLiteral("Second"));
    EXPECT_FALSE(people.first().identifier.isEmpty()) << "a card without UID is named by its file and place";
}

TEST(ContactsStoreTest, MemoryStoreAndTheSharedStore)
{
    auto memory = std::make_shared<PLMemoryContactsStore>();
    memory->addPerson({ QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Berg"), {}, false, {} });
    PLContactsStore::setShared(memory);
    // Comparing addresses shows that shared() hands out the installed object itself, so the access
    // withdrawn through memory below takes effect there too.
    EXPECT_EQ(&PLContactsStore::shared(), memory.get());
    EXPECT_EQ(PLContactsStore::shared().peopleWithPrefix(QStringLiteral("b")).size(), 1);
    memory->setAccessGranted(false);
    EXPECT_TRUE(PLContactsStore::shared().people().isEmpty());
    // Null takes the memory store out, and shared() then answers with a folder store again.
    PLContactsStore::setShared(nullptr);
    EXPECT_NE(dynamic_cast<PLFolderContactsStore*>(&PLContactsStore::shared()), nullptr);
}
