/*
 * Checks how a list of titles gets keyboard mnemonics, written as an ampersand before the chosen
 * character, and how marked text is read back. withMnemonics takes the whole list at once, since
 * what one title can have depends on what the others take. plainText removes the marks again and
 * mnemonic reports the marked character in lower case. All three rest on one escaping rule: a
 * doubled ampersand is a literal one.
 */
#include "controls/PLMnemonics.h"

#include <gtest/gtest.h>

namespace {

TEST(Mnemonics, EachTitleGetsACharacterOfItsOwnBestFirst)
{
    struct Case
    {
        const char* what;
        QStringList titles;
        QStringList marked;
    };
    // Characters are compared without case and tried in the order first letter, initials of later
    // words, then any letter. "Baseline 10" finds b and 1 already taken, so it falls back to a.
    const Case cases[] = {
        { "first letters", { "File", "Edit", "View" }, { "&File", "&Edit", "&View" } },
        { "a taken first letter gives way to the next word's", { "Save", "Save As…" }, { "&Save", "Save &As…" } },
        { "then to any letter of the title", { "Format", "File" }, { "&Format", "F&ile" } },
        { "letters without case", { "task", "Tracking" }, { "&task", "T&racking" } },
        { "digits count", { "Baseline", "Baseline 1", "Baseline 10" }, { "&Baseline", "Baseline &1", "B&aseline 10" } },
        // "Ab" would take a and leave "A" without any: "Ab" gives way to b.
        { "an earlier title gives up a letter a later one needs", { "Ab", "A" }, { "A&b", "&A" } },
        { "a literal ampersand is doubled", { "Cost & Time" }, { "&Cost && Time" } },
        { "a title with nothing free keeps none", { "Go", "Og", "Go!" }, { "&Go", "&Og", "Go!" } },
        { "empty titles stay empty", { "", "Quit" }, { "", "&Quit" } },
        { "letters of other scripts", { "Überblick", "Übersicht" }, { "&Überblick", "Ü&bersicht" } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PLMnemonics::withMnemonics(c.titles), c.marked) << c.what;
        QStringList plain;
        for (const QString& marked : PLMnemonics::withMnemonics(c.titles))
            plain.append(PLMnemonics::plainText(marked));
        EXPECT_EQ(plain, c.titles) << c.what << ": the plain texts come back";
    }
}

TEST(Mnemonics, ThePlainTextAndTheMnemonicOfAMarkedTitle)
{
    struct Case
    {
        const char* marked;
        const char* plain;
        QChar mnemonic;
    };
    // Ampersands pair up from the left: in "R&&&D" the first two make a literal one and the third
    // marks D. A lone ampersand at the end marks nothing and is dropped. A null QChar means no
    // mnemonic.
    const Case cases[] = {
        { "&Open…", "Open…", u'o' },
        { "Save &As…", "Save As…", u'a' },
        { "R&&D", "R&D", QChar() },
        { "R&&&D", "R&D", u'd' },
        { "Plain", "Plain", QChar() },
        { "End&", "End", QChar() },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PLMnemonics::plainText(QString::fromUtf8(c.marked)), QString::fromUtf8(c.plain)) << c.marked;
        EXPECT_EQ(PLMnemonics::mnemonic(QString::fromUtf8(c.marked)), c.mnemonic) << c.marked;
    }
}

} // namespace
