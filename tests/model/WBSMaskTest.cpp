/*
 * Checks how a WBS mask turns positions into code parts and reads them back, and how a project's
 * tasks take their codes from it. The first tests use masks and items on their own: generating,
 * splitting, previewing, validating and archiving. The later ones work on a small outline, where a
 * change of the mask reaches the tasks through rebuildWbsCodes() or setWbsMask(). Levels count
 * from 1, level 0 being the prefix, and a length of 0 means any length.
 */
#include "ProjectTestSupport.h"
#include "document/PLKeyedArchiver.h"
#include "document/PLKeyedUnarchiver.h"
#include "model/entries/PLModelNotifications.h"
#include "model/entries/PLWBSMask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace {

// The numbers are passed on as they are, so tests can also build items with values out of range.
// In the separators used here 0 is none, 1 the point, 2 the hyphen and 4 the slash.
std::shared_ptr<PLWBSMaskItem> item(int32_t type, int32_t length, int32_t separator)
{
    auto result = std::make_shared<PLWBSMaskItem>();
    result->setType(type);
    result->setLength(length);
    result->setSeparator(separator);
    return result;
}

// Expected messages come from the same string table as the real ones, so the tests do not depend
// on the wording or the language.
QString errorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key));
}

} // namespace

TEST(WBSMask, GeneratesOneLevelPart)
{
    struct Case
    {
        int32_t type;
        int32_t length;
        int64_t position;
        QString customText;
        QString part;
    };
    // Numbers are filled with zeros on the left and cut to their last digits, so 12345 at length 3
    // gives "345". Letters write position - 1 in base 26 with A as zero: 27 gives 26 = 1 * 26 + 0,
    // hence "BA", and 53 gives 52 = 2 * 26 + 0, hence "CA". Short letter parts are filled with A,
    // short custom texts with "*", and a custom text that is too long keeps its end.
    const QList<Case> cases {
        { PLWBSMaskItem::Numbers, 0, 12, {}, QStringLiteral("12") },
        { PLWBSMaskItem::Numbers, 3, 7, {}, QStringLiteral("007") },
        { PLWBSMaskItem::Numbers, 3, 12345, {}, QStringLiteral("345") },
        { PLWBSMaskItem::UpperCaseLetters, 0, 1, {}, QStringLiteral("A") },
        { PLWBSMaskItem::UpperCaseLetters, 0, 26, {}, QStringLiteral("Z") },
        { PLWBSMaskItem::UpperCaseLetters, 0, 27, {}, QStringLiteral("BA") },
        { PLWBSMaskItem::UpperCaseLetters, 0, 52, {}, QStringLiteral("BZ") },
        { PLWBSMaskItem::UpperCaseLetters, 0, 53, {}, QStringLiteral("CA") },
        { PLWBSMaskItem::UpperCaseLetters, 2, 1, {}, QStringLiteral("AA") },
        { PLWBSMaskItem::UpperCaseLetters, 2, 2, {}, QStringLiteral("AB") },
        { PLWBSMaskItem::LowerCaseLetters, 0, 27, {}, QStringLiteral("ba") },
        { PLWBSMaskItem::LowerCaseLetters, 2, 1, {}, QStringLiteral("aa") },
        { PLWBSMaskItem::Custom, 4, 1, QStringLiteral("X"), QStringLiteral("***X") },
        { PLWBSMaskItem::Custom, 4, 1, {}, QStringLiteral("****") },
        { PLWBSMaskItem::Custom, 2, 1, QStringLiteral("ABCD"), QStringLiteral("CD") },
        { PLWBSMaskItem::Custom, 0, 9, {}, QStringLiteral("*") },
    };
    PLWBSMask mask;
    for (const Case& c : cases) {
        mask.setItems({ item(c.type, c.length, 1) });
        EXPECT_EQ(mask.wbsCodeForLevel(1, c.position, c.customText), c.part) << c.type << " " << c.position;
        // Reading a generated part back gives its position (unless a fixed length cut it).
        const QString generated = c.part;
        // Custom parts have no position to read back, and the limit leaves out 12345, whose cut
        // part "345" would read as 345. Padding does no harm: "AA" reads as 0 * 26 + 0 + 1 = 1.
        if (c.type != PLWBSMaskItem::Custom && c.position < 1000) {
            EXPECT_EQ(mask.wbsMaskForLevel(1)->wbsLevelForString(generated), c.position) << generated.toStdString();
        }
    }
    // Levels beyond the items use numbers of any length.
    EXPECT_EQ(mask.wbsCodeForLevel(5, 3, QString()), QStringLiteral("3"));
    // Level 0 belongs to the project task, whose code is the prefix alone.
    mask.setPrefix(QStringLiteral("P-"));
    EXPECT_EQ(mask.wbsCodeForLevel(0, 1, QString()), QStringLiteral("P-"));
}

TEST(WBSMask, ReadsPartsBack)
{
    PLWBSMask mask;
    mask.setPrefix(QStringLiteral("P-"));
    // This mask has no items, so its levels split at the default point once the prefix is taken
    // off.
    EXPECT_EQ(mask.wbsCodePartsForCode(QStringLiteral("P-1.2")), (QStringList { "1", "2" }));
    EXPECT_TRUE(mask.wbsCodePartsForCode(QString()).isEmpty());
    // A level without separator ends after its length.
    mask.setPrefix(QString());
    mask.setItems({ item(PLWBSMaskItem::Numbers, 2, 0), item(PLWBSMaskItem::UpperCaseLetters, 0, 2) });
    // The first level takes exactly two characters, "12". The second has any length and runs to
    // its hyphen, giving "AB", and the rest "3" belongs to a third level that has no item.
    EXPECT_EQ(mask.wbsCodePartsForCode(QStringLiteral("12AB-3")), (QStringList { "12", "AB", "3" }));

    // Letters are read without regard to case, so "z" is 26 under upper case and "B" is 2 under
    // lower case. A result of 0 means the text has no position: it is empty, mixes in wrong
    // characters, or belongs to a custom level.
    const QList<std::tuple<int32_t, QString, int64_t>> levels { { PLWBSMaskItem::Numbers, QStringLiteral("007"), 7 },
        { PLWBSMaskItem::Numbers, QStringLiteral("x"), 0 }, { PLWBSMaskItem::Numbers, QString(), 0 },
        { PLWBSMaskItem::UpperCaseLetters, QStringLiteral("z"), 26 },
        { PLWBSMaskItem::LowerCaseLetters, QStringLiteral("B"), 2 },
        { PLWBSMaskItem::UpperCaseLetters, QStringLiteral("A1"), 0 },
        { PLWBSMaskItem::Custom, QStringLiteral("AB"), 0 } };
    for (const auto& [type, text, level] : levels)
        EXPECT_EQ(item(type, 0, 1)->wbsLevelForString(text), level) << text.toStdString();
}

TEST(WBSMask, PreviewsAndPatterns)
{
    PLWBSMask mask;
    mask.setItems({ std::make_shared<PLWBSMaskItem>() });
    EXPECT_EQ(mask.previewString(), QStringLiteral("1"));
    mask.setPrefix(QStringLiteral("P-"));
    mask.setItems({ item(PLWBSMaskItem::Numbers, 2, 1), item(PLWBSMaskItem::UpperCaseLetters, 0, 2) });
    // The preview repeats the sign of the level to its length, so two digits show as "11" although
    // the first generated code would be "01". The hyphen of the last level is left out.
    EXPECT_EQ(mask.previewString(), QStringLiteral("P-11.A"));
    const auto custom = item(PLWBSMaskItem::Custom, 3, 0);
    EXPECT_EQ(custom->previewString(), QStringLiteral("***"));
    custom->setCustomText(QStringLiteral("AB*"));
    // A custom text takes the place of the row of stars in the pattern.
    EXPECT_EQ(custom->maskString(), QStringLiteral("AB*"));
    EXPECT_EQ(item(PLWBSMaskItem::Numbers, 0, 0)->separatorString(), QString());
    // An unknown separator index acts like none instead of falling back to the point.
    EXPECT_EQ(item(PLWBSMaskItem::Numbers, 0, 9)->separatorString(), QString());
}

TEST(WBSMask, ChecksOnePart)
{
    PLWBSMask mask;
    mask.setItems({ item(PLWBSMaskItem::Numbers, 2, 1) });
    // The message quotes the pattern of the parent mask and not that of the checked item, so one
    // expected text serves cases of all types.
    const QString pattern = errorText("PLWBSCodeNotValid").arg(mask.maskString());
    struct Case
    {
        int32_t type;
        int32_t length;
        QString customText;
        QString value;
        QString error; // empty: valid
    };
    // An empty value has its own message, ahead of any pattern check. Upper case includes letters
    // beyond A to Z, such as "Ä". In a custom pattern "*" stands for one character, so "AXC" fits
    // "A*C" while "AXCD" is too long; a lone "*" is accepted as well, and without a custom text so
    // is "anything".
    const QList<Case> cases {
        { PLWBSMaskItem::Numbers, 0, {}, QString(), errorText("ValueNotEmpty") },
        { PLWBSMaskItem::Numbers, 0, {}, QStringLiteral("0815"), {} },
        { PLWBSMaskItem::Numbers, 2, {}, QStringLiteral("081"), pattern },
        { PLWBSMaskItem::Numbers, 0, {}, QStringLiteral("8a"), pattern },
        { PLWBSMaskItem::UpperCaseLetters, 0, {}, QStringLiteral("ÄB"), {} },
        { PLWBSMaskItem::UpperCaseLetters, 0, {}, QStringLiteral("Ab"), pattern },
        { PLWBSMaskItem::LowerCaseLetters, 0, {}, QStringLiteral("ab"), {} },
        { PLWBSMaskItem::Custom, 0, QStringLiteral("A*C"), QStringLiteral("AXC"), {} },
        { PLWBSMaskItem::Custom, 0, QStringLiteral("A*C"), QStringLiteral("BXC"), pattern },
        { PLWBSMaskItem::Custom, 0, QStringLiteral("A*C"), QStringLiteral("AXCD"), pattern },
        { PLWBSMaskItem::Custom, 0, QStringLiteral("A*C"), QStringLiteral("*"), {} },
        { PLWBSMaskItem::Custom, 0, {}, QStringLiteral("anything"), {} },
    };
    for (const Case& c : cases) {
        auto checked = item(c.type, c.length, 1);
        // Needed for the message, which takes its pattern from the parent.
        checked->setParent(&mask);
        checked->setCustomText(c.customText);
        QString error;
        EXPECT_EQ(checked->isValidValue(c.value, &error), c.error.isEmpty()) << c.value.toStdString();
        // A valid value must leave the error text empty.
        EXPECT_EQ(error, c.error) << c.value.toStdString();
    }
}

TEST(WBSMask, ArchiveKeepsItemsButNotCustomTexts)
{
    PLWBSMask::registerArchiveClasses();
    PLProject project;
    auto mask = std::make_shared<PLWBSMask>(&project);
    mask->setPrefix(QStringLiteral("P-"));
    // One switch is turned off and the other left on, so the test would notice if the two were
    // mixed up in the archive.
    mask->setVerifyUniqueCodes(false);
    auto custom = item(PLWBSMaskItem::Custom, 3, 4);
    custom->setCustomText(QStringLiteral("X"));
    custom->setLevel(2);
    // The last item has a type, length and separator out of range; it must come back as Numbers, 0
    // and 1.
    mask->setItems({ item(PLWBSMaskItem::LowerCaseLetters, 0, 2), custom, item(7, 99, 12) });
    PLKeyedArchiver archiver;
    archiver.encodeObject(mask, QStringLiteral("Mask"));
    PLKeyedUnarchiver unarchiver(archiver.finishEncoding());
    // Set before decoding, so that the decoded mask can be tied to this project.
    unarchiver.setProject(&project);
    const auto read = unarchiver.decodeObjectOfClass<PLWBSMask>(QStringLiteral("Mask"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->project(), &project);
    EXPECT_EQ(read->prefix(), QStringLiteral("P-"));
    EXPECT_FALSE(read->verifyUniqueCodes());
    EXPECT_TRUE(read->generateCodes());
    ASSERT_EQ(read->items().size(), 3);
    EXPECT_EQ(read->items()[0]->type(), PLWBSMaskItem::LowerCaseLetters);
    EXPECT_EQ(read->items()[1]->length(), 3);
    EXPECT_EQ(read->items()[1]->separator(), 4);
    EXPECT_EQ(read->items()[1]->level(), 2);
    EXPECT_TRUE(read->items()[1]->customText().isNull());
    // The parent is the newly decoded mask, not the one that was archived.
    EXPECT_EQ(read->items()[1]->parent(), read.get());
    // Damaged values fall back to those of a new item.
    EXPECT_EQ(read->items()[2]->type(), PLWBSMaskItem::Numbers);
    EXPECT_EQ(read->items()[2]->length(), 0);
    EXPECT_EQ(read->items()[2]->separator(), 1);
}

// The mask at work in a project's outline.

namespace {

// 0 project, 1 A [2 A1, 3 A2 [4 A21]], 5 B
class WBSCodes : public ::testing::Test
{
protected:
    // The undo history is not emptied here; the test that needs an empty one does it itself.
    void SetUp() override
    {
        a = appendTask(project, QStringLiteral("A"));
        a1 = appendTask(project, QStringLiteral("A1"), a.get());
        a2 = appendTask(project, QStringLiteral("A2"), a.get());
        a21 = appendTask(project, QStringLiteral("A21"), a2.get());
        b = appendTask(project, QStringLiteral("B"));
        rebuildProject(project);
    }

    // One entry per task in row order, with the project task's code first.
    QStringList codes() const
    {
        QStringList result;
        for (const auto& task : project.tasks())
            result.append(task->wbsCode());
        return result;
    }

    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> a, a1, a2, a21, b;
};

} // namespace

TEST_F(WBSCodes, NewChildrenTakeCodesFromTheMask)
{
    EXPECT_EQ(codes(), (QStringList { "", "1", "1.1", "1.2", "1.2.1", "2" }));
    // The level string is just the task's own part: "2" out of "1.2".
    EXPECT_EQ(a2->wbsLevelString(), QStringLiteral("2"));

    // A blank row gets no code; without generated codes a new child has none.
    const auto blank = PLTask::taskWithProject(&project);
    project.appendTask(blank);
    b->addChildTask(blank);
    EXPECT_TRUE(blank->wbsCode().isNull());
    // Affects children added from now on; C gets neither a code nor a level string.
    project.wbsMask()->setGenerateCodes(false);
    const auto c = appendTask(project, QStringLiteral("C"));
    EXPECT_TRUE(c->wbsCode().isNull());
    EXPECT_TRUE(c->wbsLevelString().isNull());
}

TEST_F(WBSCodes, RebuildFollowsTheMaskAndSkipsBlankRows)
{
    const auto blank = PLTask::taskWithProject(&project);
    // Inserted as row 2, ahead of A1, and made a child of A, which must not shift the positions of
    // A1 and A2.
    project.insertTaskAtIndex(blank, 2);
    a->addChildTask(blank);
    PLWBSMask mask(&project);
    mask.setPrefix(QStringLiteral("P-"));
    mask.setItems({ item(PLWBSMaskItem::UpperCaseLetters, 0, 2), item(PLWBSMaskItem::Numbers, 2, 1) });
    project.wbsMask()->updateValues(mask);
    // Starts at the project task and works down through all levels, so A21 on the third level is
    // renewed too.
    project.projectTask()->rebuildWbsCodes();
    EXPECT_EQ(project.projectTask()->wbsCode(), QStringLiteral("P-"));
    EXPECT_EQ(a->wbsCode(), QStringLiteral("P-A"));
    EXPECT_EQ(a1->wbsCode(), QStringLiteral("P-A-01"));
    EXPECT_EQ(a2->wbsCode(), QStringLiteral("P-A-02"));
    // The mask has two items, so the third level falls back to plain numbers. The point before "1"
    // is the separator of the second level, just as the hyphen after "A" is that of the first.
    EXPECT_EQ(a21->wbsCode(), QStringLiteral("P-A-02.1"));
    EXPECT_EQ(b->wbsCode(), QStringLiteral("P-B"));
    EXPECT_TRUE(blank->wbsCode().isNull());
    // Level 0 marks a row without a position.
    EXPECT_EQ(blank->wbsLevel(), 0);
    EXPECT_EQ(a2->wbsLevel(), 2);
}

TEST_F(WBSCodes, SingleTaskTakesTheNextFreePosition)
{
    // Children whose position is not stored count with the one their part reads as.
    a1->setWbsLevel(0);
    a1->setWbsLevelString(QStringLiteral("7"));
    a2->setWbsLevel(3);
    // A1 counts as 7 through its text and A2 as 3 through its stored level; the next position is
    // one above the highest, 8.
    EXPECT_EQ(a->nextChildWbsLevel(), 8);
    EXPECT_EQ(b->nextChildWbsLevel(), 1);
    // A21 itself holds position 1 and is counted, so it moves on to 2. The front of the code
    // remains "1.2": the level number 3 set on A2 above does not change the part A2 already has.
    a21->updateWbsCode();
    EXPECT_EQ(a21->wbsLevel(), 2);
    EXPECT_EQ(a21->wbsCode(), QStringLiteral("1.2.2"));

    // A typed code gives the task its own level part.
    a21->setWbsCode(QStringLiteral("1.2.15"));
    a21->updateWbsLevel();
    EXPECT_EQ(a21->wbsLevelString(), QStringLiteral("15"));
    // A21 is on the third level, but this code has two parts, so there is none for it to take.
    a21->setWbsCode(QStringLiteral("1.2"));
    a21->updateWbsLevel();
    EXPECT_TRUE(a21->wbsLevelString().isNull());
}

TEST_F(WBSCodes, TypedCodesAreChecked)
{
    PLWBSMask mask(&project);
    mask.setItems({ item(PLWBSMaskItem::Numbers, 0, 1), item(PLWBSMaskItem::Numbers, 0, 1) });
    project.wbsMask()->updateValues(mask);
    project.projectTask()->rebuildWbsCodes();
    // The message quotes the mask's pattern, "1.1" for two levels of numbers of any length.
    const QString format = errorText("PLWBSCodeNotValid");
    struct Case
    {
        QString code;
        QString error;
    };
    // A2 is "1.2" at level 2.
    const QList<Case> cases {
        { QString(), {} },
        { QStringLiteral("1.7"), {} },
        { QStringLiteral("5.7"), format.arg(QStringLiteral("1.1")) },
        { QStringLiteral("1"), format.arg(QStringLiteral("1.1")) },
        { QStringLiteral("1.x"), format.arg(QStringLiteral("1.1")) },
    };
    for (const Case& c : cases) {
        QString error;
        const bool valid = project.isValidWBSCode(c.code, *a2, &error);
        EXPECT_EQ(valid, c.error.isEmpty()) << c.code.toStdString();
        EXPECT_EQ(error, c.error) << c.code.toStdString();
    }
    // Uniqueness, with a prefix that is passed over.
    project.wbsMask()->setPrefix(QStringLiteral("P-"));
    project.projectTask()->rebuildWbsCodes();
    QString error;
    // This is the code A1 already has. The form is correct, so the uniqueness check is what
    // refuses it, and the same code passes once that check is off.
    EXPECT_FALSE(project.isValidWBSCode(QStringLiteral("P-1.1"), *a2, &error));
    EXPECT_EQ(error, errorText("PLWBSCodeNotUnique"));
    project.wbsMask()->setVerifyUniqueCodes(false);
    EXPECT_TRUE(project.isValidWBSCode(QStringLiteral("P-1.1"), *a2, &error));
}

TEST_F(WBSCodes, MaskChangeIsUndoneWithTheLevelStrings)
{
    // Custom codes first: the level strings are the codes' parts.
    PLWBSMask custom(&project);
    custom.setItems({ item(PLWBSMaskItem::Custom, 0, 1) });
    project.wbsMask()->updateValues(custom);
    a->setWbsLevelString(QStringLiteral("ALPHA"));
    b->setWbsLevelString(QStringLiteral("BETA"));
    project.projectTask()->rebuildWbsCodes();
    ASSERT_EQ(a->wbsCode(), QStringLiteral("ALPHA"));
    // Leaves the mask change below as the single action that undo() can reach.
    document.undoManager()->removeAllActions();

    NotificationRecorder recorder(PLProjectInfoDidChange, &document);
    // A mask without items numbers all levels, so the rebuild overwrites the level strings ALPHA
    // and BETA with positions.
    project.setWbsMask(PLWBSMask(&project), true, true);
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(a->wbsCode(), QStringLiteral("1"));
    EXPECT_EQ(b->wbsLevelString(), QStringLiteral("2"));
    document.undoManager()->undo();
    EXPECT_EQ(project.wbsMask()->items().size(), 1);
    // Under a custom mask the codes are made from the level strings, so undo has to restore those
    // along with the mask; positions alone could not bring back "ALPHA".
    EXPECT_EQ(a->wbsCode(), QStringLiteral("ALPHA"));
    EXPECT_EQ(b->wbsCode(), QStringLiteral("BETA"));
    document.undoManager()->redo();
    EXPECT_TRUE(project.wbsMask()->items().isEmpty());
    EXPECT_EQ(b->wbsCode(), QStringLiteral("2"));
}
