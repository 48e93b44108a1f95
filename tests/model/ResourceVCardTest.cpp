/*
 * Checks the exchange of resources as vCard text in both directions. The writer turns a resource's
 * name, email and address into a card; the reader builds a new resource for the project from a
 * card, or returns null if it does not accept the text. Writer and reader are first tested alone
 * against literal cards, then the last test feeds the writer's output to the reader, which holds
 * only while both agree on escaping.
 */
#include "ResourceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using ResourceVCard = ResourceInProject;

std::shared_ptr<PLResource> fromCard(PLProject& project, const char* text)
{
    return PLResource::resourceWithProjectVCardData(&project, QString::fromUtf8(text));
}

} // namespace

TEST_F(ResourceVCard, WritesNameEmailAndAddressFieldByField)
{
    auto plain = PLResource::resourceWithProject(&project);
    // An untouched resource writes the frame and an FN line without a name, but no EMAIL or ADR
    // line. Lines are separated by CRLF, with none after the last.
    EXPECT_EQ(plain->vCardRepresentation(), QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\r\nEND:VCARD"));

    struct Case
    {
        const char* street;
        const char* city;
        const char* zip;
        const char* country;
        const char* line;
    };
    // The parts of ADR are told apart by position, so empty ones before a value keep their
    // semicolons. Street is third, city fourth, zip sixth and country seventh. The semicolon
    // before the country appears only with a country: five without Austria, six with it.
    const Case cases[] = {
        { "Main 1", "Graz", "", "", "ADR:;;Main 1;Graz;;\r\n" },
        { "", "", "", "Austria", "ADR:;;;;;;Austria\r\n" },
        { "", "", "8010", "", "ADR:;;;;;8010\r\n" },
        { "", "", "", "", "" },
    };
    for (const Case& c : cases) {
        auto resource = PLResource::resourceWithProject(&project);
        resource->setStreet(QString::fromUtf8(c.street));
        resource->setCity(QString::fromUtf8(c.city));
        resource->setZip(QString::fromUtf8(c.zip));
        resource->setCountry(QString::fromUtf8(c.country));
        const QString card = resource->vCardRepresentation();
        // A case without an expected line demands that no ADR line is written at all, not one made
        // of bare semicolons.
        if (*c.line)
            EXPECT_TRUE(card.contains(QString::fromUtf8(c.line))) << card.toStdString();
        else
            EXPECT_FALSE(card.contains(QStringLiteral("ADR"))) << card.toStdString();
    }

    resource->setName(QStringLiteral("Berg, Anna"));
    resource->setEmailAddress(QString(""));
    const QString card = resource->vCardRepresentation();
    // A comma separates values in a card, so the one in the name has to be escaped with a
    // backslash.
    EXPECT_TRUE(card.contains(QStringLiteral("FN:Berg\\, Anna\r\n")));
    // An empty address still writes its line.
    EXPECT_TRUE(card.contains(QStringLiteral("EMAIL:\r\n")));
    EXPECT_TRUE(card.endsWith(QStringLiteral("END:VCARD")));
}

TEST_F(ResourceVCard, ReadsTheFieldsOfACard)
{
    // The same two lines in both orders: N wins over FN wherever it stands. N gives the family
    // name first, so Berg;Anna becomes Anna Berg.
    for (const char* text : { "BEGIN:VCARD\nN:Berg;Anna;;;\nFN:Someone Else\nEND:VCARD",
             "BEGIN:VCARD\nFN:Someone Else\nN:Berg;Anna;;;\nEND:VCARD" }) {
        const auto resource = fromCard(project, text);
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->name(), QStringLiteral("Anna Berg")) << text;
    }
    // Every field occurs more than once, to fix which one is taken. The first email and the first
    // phone number win, but for the address the HOME entry is preferred although it comes second.
    // The lower-case first line must be recognised as well.
    const auto card = fromCard(project,
        "begin:vcard\r\nFN:Anna Berg\r\nEMAIL;type=INTERNET:first@example.org\r\n"
        "EMAIL;type=INTERNET:second@example.org\r\nEMAIL:plain@example.org\r\nTEL;type=WORK:+43 316 "
        "1\r\nTEL;type=HOME:+43 316 2\r\n"
        "ADR;type=WORK:;;Old 1;Linz;;4020;Austria\r\nADR;type=HOME:;;Main 1;Graz;;8010;Austria\r\nEND:VCARD");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), QStringLiteral("Anna Berg"));
    EXPECT_EQ(card->emailAddress(), QStringLiteral("first@example.org"));
    EXPECT_EQ(card->phone(), QStringLiteral("+43 316 1"));
    EXPECT_EQ(card->street(), QStringLiteral("Main 1"));
    EXPECT_EQ(card->city(), QStringLiteral("Graz"));
    EXPECT_EQ(card->zip(), QStringLiteral("8010"));
    EXPECT_EQ(card->country(), QStringLiteral("Austria"));
    EXPECT_EQ(card->type(), PLResourceType::Work);

    // Version 4 gives numbers as tel: addresses, with or without parameters before them.
    for (const char* text :
        { "BEGIN:VCARD\nVERSION:4.0\nFN:Anna\nTEL;VALUE=uri;TYPE=\"voice,home\":tel:+1-555-555-5555\n"
          "END:VCARD",
            "BEGIN:VCARD\nVERSION:4.0\nFN:Anna\nTEL:TEL:+1-555-555-5555\nEND:VCARD" }) {
        const auto v4 = fromCard(project, text);
        ASSERT_NE(v4, nullptr);
        // The tel: in front of the number is removed in either case. In the second card the first
        // TEL is the property name and the second belongs to the value.
        EXPECT_EQ(v4->phone(), QStringLiteral("+1-555-555-5555")) << text;
    }

    const auto company
        = fromCard(project, "BEGIN:VCARD\nFN:Anna Berg\nORG:Crane Works;Hire\nX-ABShowAs:COMPANY\nEND:VCARD");
    ASSERT_NE(company, nullptr);
    // The card asks to be shown as a company, so ORG replaces FN as the name. Only its first part
    // counts; Hire, after the semicolon, is dropped.
    EXPECT_EQ(company->name(), QStringLiteral("Crane Works"));

    EXPECT_EQ(fromCard(project, ""), nullptr);
    // Fields alone are no card: without the BEGIN line the reader returns null. So it does below
    // for a text of more than 300 * 1024 characters that never reaches an END line.
    EXPECT_EQ(fromCard(project, "FN:Anna Berg"), nullptr);
    EXPECT_EQ(
        PLResource::resourceWithProjectVCardData(&project, QStringLiteral("BEGIN:VCARD\n") + QString(300 * 1024, u'x')),
        nullptr);
}

TEST_F(ResourceVCard, EscapesColonsAndFoldedLinesReadBack)
{
    // Escaped characters are undone, values run to the end of the line, folded lines are joined.
    const auto card = fromCard(project,
        "BEGIN:VCARD\r\nFN:Berg\\, Anna: Crane\\; Hire\r\nADR:;;Main 1\\, Floor 2: left;Graz;;8010;Aus\r\n tria\r\n"
        "END:VCARD");
    // Only the first colon of a line ends the property name, and only bare semicolons split ADR.
    // The fold in Aus/tria disappears together with the one space that begins the next line.
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), QStringLiteral("Berg, Anna: Crane; Hire"));
    EXPECT_EQ(card->street(), QStringLiteral("Main 1, Floor 2: left"));
    EXPECT_EQ(card->country(), QStringLiteral("Austria"));

    // What the writer writes, the reader reads.
    resource->setName(QStringLiteral("O'Neil; Berg, \"Anna\": Lead\\Crane"));
    resource->setEmailAddress(QStringLiteral("anna,berg@example.org"));
    // The semicolon and comma sit inside a single field on purpose: left unescaped, the semicolon
    // would push city, zip and country one position on.
    resource->setStreet(QStringLiteral("Hof; 3, Stiege: 2"));
    resource->setCity(QStringLiteral("Graz"));
    resource->setZip(QStringLiteral("8010"));
    resource->setCountry(QStringLiteral("Austria"));
    const auto back = PLResource::resourceWithProjectVCardData(&project, resource->vCardRepresentation());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name(), resource->name());
    EXPECT_EQ(back->street(), resource->street());
    EXPECT_EQ(back->city(), resource->city());
    EXPECT_EQ(back->zip(), resource->zip());
    EXPECT_EQ(back->country(), resource->country());
    EXPECT_EQ(back->emailAddress(), resource->emailAddress());
}
