/*
 * Checks how a box style derives its outline, blended fill, body and bold title fonts and box size
 * from a task type, a theme and a font family. The plain tests build styles on their own and read
 * back derived values, copies and archived forms. The fixture tests tie a style to a document's
 * project, so that a setter run inside an undo group can be undone through the document's undo
 * manager and its notifications counted. Two rules run through the file: fonts and shared colours
 * are compared by pointer where identity matters, and a change made to one of two copies must not
 * show in the other.
 */
#include "document/PLDocument.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "platform/PLArchivedColor.h"
#include "platform/PLArchivedFont.h"
#include "platform/PLFontManager.h"
#include "platform/PLUndoManager.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLStyleTypes.h"
#include "support/NotificationRecorder.h"
#include "support/TestArchiveRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// Both the styles under test and the fonts given to them use this family, so expectations do not
// depend on a fixed family being installed.
QString family()
{
    return interfaceFontFamily();
}

// A null colour compares as different instead of crashing. The tolerance absorbs rounding from
// blended channels such as 0.2 * 0 + 0.8. Alpha is not compared.
bool sameColor(const PLColorPtr& color, double red, double green, double blue)
{
    return color && std::abs(color->redComponent() - red) < 1e-9 && std::abs(color->greenComponent() - green) < 1e-9
        && std::abs(color->blueComponent() - blue) < 1e-9;
}

// The fill is not listed in the table because it is derived from the outline. Type names outside
// the table must give null, so callers have to check the result before using it.
TEST(BoxStyleTest, DefaultsOfTheFourTaskTypes)
{
    struct Case
    {
        QString type;
        int32_t shape;
        PLColorPtr outline;
    };
    // A project summary has the same shape as a summary and is told apart by its gray outline.
    const Case cases[] = {
        { PLTaskTypeNormal, PLBoxStyleShapeTypeTask, PLColor::colorWithRed(29 / 255.0, 155 / 255.0, 246 / 255.0, 1) },
        { PLTaskTypeMilestone, PLBoxStyleShapeTypeMilestone, PLColor::orangeColor() },
        { PLTaskTypeSummary, PLBoxStyleShapeTypeSummary, PLColor::blackColor() },
        { PLTaskTypeProjectSummary, PLBoxStyleShapeTypeSummary, PLColor::grayColor() },
    };
    // The expectations do not vary with the theme: even the text stays black in each of them,
    // unlike the text of cell styles.
    for (const QString& theme : themeNames()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type.toStdString() + " " + theme.toStdString());
            const PLBoxStylePtr style = PLBoxStyle::defaultStyleForEntryType(c.type, theme, family());
            ASSERT_TRUE(style);
            EXPECT_EQ(style->boxShapeType(), c.shape);
            EXPECT_TRUE(style->strokeColor()->isEqual(*c.outline));
            EXPECT_TRUE(style->fillColor()->isEqual(*defaultFillColor(c.outline)));
            EXPECT_TRUE(style->fontColor()->isEqual(*PLColor::blackColor()));
            EXPECT_EQ(style->defaultStyleName(), c.type);
            // Undo registration and notification start switched on. The fixture tests below depend
            // on this, since they never enable them for a fresh box.
            EXPECT_TRUE(style->registerUndo());
            EXPECT_TRUE(style->notify());
            // The title font must be a separate bold font; making the shared font bold would turn
            // the body text bold too.
            EXPECT_EQ(style->titleFont()->font().weight(), QFont::Bold);
            EXPECT_NE(style->font()->font().weight(), QFont::Bold);
        }
    }
    // The null string stands for a missing type and must be handled like an unsuitable one, with a
    // null result.
    for (const QString& type : { PLTaskTypeTrackingNormal, PLResourceTypeWork, PLAssignmentType, QString() })
        EXPECT_FALSE(PLBoxStyle::defaultStyleForEntryType(type, PLThemeLight, family()));
}

// Uses a default-constructed style, whose font is 8 points, and recomputes the size from that
// font's metrics so that the test holds for different installed fonts.
TEST(BoxStyleTest, BoxSizeLeavesRoomForFourLines)
{
    const PLBoxStyle style;
    const PLFontMetrics metrics = fontMetrics(style.font()->font());
    // Descenders are negative here, so the sign is turned before rounding up. An ascender of 7.4
    // and a descender of -1.9 give 8 + 2 + 5 = 15 per line, hence a box 60 high and a row of at
    // least 70.
    const double line = std::ceil(metrics.ascender) + std::ceil(-metrics.descender) + 5;
    EXPECT_DOUBLE_EQ(fontSize(style.font()->font()), 8.0);
    EXPECT_EQ(style.boxSize(), QSizeF(220, line * 4));
    EXPECT_DOUBLE_EQ(style.minimumRowHeight(), line * 4 + 10);
    EXPECT_TRUE(style.datesHaveTime());
}

// Attention is laid over the stored colours when they are read. The stored ones must survive, or
// switching it off could not bring them back.
TEST(BoxStyleTest, AttentionColourReplacesOutlineFillAndText)
{
    PLBoxStyle style;
    const PLColorPtr stroke = style.strokeColor();
    style.setUseAttentionColor(true);
    EXPECT_TRUE(style.strokeColor()->isEqual(*PLColor::redColor()));
    // The fill follows the replaced outline: red blended towards white gives 0.2 * 1 + 0.8 = 1 and
    // 0.2 * 0 + 0.8 = 0.8.
    EXPECT_TRUE(sameColor(style.fillColor(), 1, 0.8, 0.8));
    EXPECT_EQ(style.textAttributes().foregroundColor(), PLColor::redColor()->color());
    EXPECT_EQ(style.titleTextAttributes().foregroundColor(), PLColor::redColor()->color());
    style.setUseAttentionColor(false);
    // This compares pointers, so the very colour object from before has to come back, not just an
    // equal one.
    EXPECT_EQ(style.strokeColor(), stroke);
    EXPECT_EQ(style.textAttributes().foregroundColor(), QColor(Qt::black));
}

// Gives each test a fresh document, a normal task's box linked to its project, and a recorder for
// the box style change notification. Changes meant to be undone go through step(), and undo and
// redo are then called outside it.
class BoxStyleUndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The project is the link from the box to the document. Clearing the undo stack afterwards
        // makes sure that an undo in a test can reach nothing registered during setup.
        box->setProject(&project);
        undoManager().removeAllActions();
    }
    PLUndoManager& undoManager() { return *document.undoManager(); }
    // Puts whatever the change registers into one group, so a single undo() takes it back as a
    // whole. The change runs before step() returns, so lambdas may capture locals by reference.
    template <class F> void step(F change)
    {
        undoManager().beginUndoGrouping();
        change();
        undoManager().endUndoGrouping();
    }

    // Must stay the first member: the project reference and the recorder below are initialised
    // from it, and members are destroyed in reverse order, so the document outlives the recorder
    // and the box.
    PLDocument document;
    PLProject& project = *document.project();
    NotificationRecorder recorder { QStringLiteral("PLBoxStyleDidChange"), &document };
    PLBoxStylePtr box = PLBoxStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
};

// Setting the outline changes two values, yet it must count as one change: one notification, and
// one undo that restores both.
TEST_F(BoxStyleUndoTest, OutlineColourSetsTheBlendedFillAsOneStep)
{
    const PLColorPtr stroke = box->strokeColor();
    const PLColorPtr fill = box->fillColor();
    step([&] { box->setStrokeColor(PLColor::redColor()); });
    EXPECT_TRUE(sameColor(box->fillColor(), 1, 0.8, 0.8));
    EXPECT_EQ(recorder.count(), 1);

    undoManager().undo();
    EXPECT_TRUE(box->strokeColor()->isEqual(*stroke));
    EXPECT_TRUE(box->fillColor()->isEqual(*fill));
    // Undo goes through notification as well, which raises the count from 1 to 2; views would
    // otherwise keep showing the undone colours.
    EXPECT_EQ(recorder.count(), 2);
    undoManager().redo();
    EXPECT_TRUE(box->strokeColor()->isEqual(*PLColor::redColor()));
    EXPECT_TRUE(sameColor(box->fillColor(), 1, 0.8, 0.8));
}

// One call to setFont() also has to renew the bold title font and the box size, and undo has to
// bring those back together with the font.
TEST_F(BoxStyleUndoTest, FontSettersUpdateTitleAndSize)
{
    const PLFontPtr bigger = PLFont::fontWithFamily(family(), 0, 5, 14);
    const QSizeF before = box->boxSize();
    const PLFontPtr oldFont = box->font();
    step([&] { box->setFont(bigger); });
    EXPECT_EQ(box->font(), bigger);
    EXPECT_EQ(box->titleFont()->font().weight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(fontSize(box->titleFont()->font()), 14.0);
    EXPECT_GT(box->boxSize().height(), before.height());
    // The very same font value: nothing at all.
    recorder.clear();
    // This step opens and closes a group without registering anything. The empty group must not
    // become an undo step, because the single undo below has to reach the font change before it.
    step([&] { box->setFont(bigger); });
    EXPECT_EQ(recorder.count(), 0);
    undoManager().undo();
    // A pointer comparison: undo puts back the original font object. An equal copy would fail
    // here, and would also make isEqual() report a difference.
    EXPECT_EQ(box->font(), oldFont);
    EXPECT_EQ(box->boxSize(), before);
}

TEST_F(BoxStyleUndoTest, ResetRegistersEvenWhenValuesLookTheSame)
{
    // Fresh defaults hold font values of their own, and fonts compare by identity.
    step([&] { box->resetStyles(); });
    EXPECT_TRUE(undoManager().canUndo());
    EXPECT_EQ(recorder.count(), 1);

    // With registration off the shape changes without leaving an undo step, so the next undo can
    // belong only to the reset that follows.
    box->setRegisterUndo(false);
    box->setBoxShapeType(PLBoxStyleShapeTypeMilestone);
    box->setRegisterUndo(true);
    step([&] { box->resetStyles(); });
    EXPECT_EQ(box->boxShapeType(), PLBoxStyleShapeTypeTask);
    // Reset has to record the values held just before it ran. The milestone shape is such a value
    // and not a default of this box, so its return proves that.
    undoManager().undo();
    EXPECT_EQ(box->boxShapeType(), PLBoxStyleShapeTypeMilestone);
}

// Takes one snapshot before and one after three unregistered changes, then applies the first as an
// undoable step of its own.
TEST_F(BoxStyleUndoTest, UndoDictionaryRestoresEveryStoredValue)
{
    const QVariantMap before = box->undoDictionary();
    box->setRegisterUndo(false);
    box->setDrawFill(false);
    box->setFontColor(PLColor::greenColor());
    box->setShadow(PLShadow { QSizeF(1, 1), 2, Qt::black });
    box->setRegisterUndo(true);
    const QVariantMap after = box->undoDictionary();
    // A box without a shadow leaves the key out of its snapshot. Restoring must therefore read a
    // missing key as no shadow, or the shadow set above would stay.
    EXPECT_TRUE(after.contains(QStringLiteral("PLBoxStyleShadow")));
    EXPECT_FALSE(before.contains(QStringLiteral("PLBoxStyleShadow")));

    step([&] { box->setUndoDictionary(before); });
    EXPECT_TRUE(box->drawFill());
    EXPECT_FALSE(box->shadow());
    EXPECT_TRUE(box->fontColor()->isEqual(*PLColor::blackColor()));
    // Applying a snapshot registers the state it replaces, so undo leads back to the green text,
    // the shadow and the fill switched off.
    undoManager().undo();
    EXPECT_FALSE(box->drawFill());
    EXPECT_TRUE(box->shadow());
    EXPECT_TRUE(box->fontColor()->isEqual(*PLColor::greenColor()));
}

TEST(BoxStyleTest, CopyKeepsValuesAndLinksButNotTheDateFlag)
{
    PLBoxStyle style(PLThemeDark, family());
    PLProject project;
    style.setProject(&project);
    style.setDatesHaveTime(false);
    style.setUseAttentionColor(true);
    // The shape is a plain integer, and the copy must carry 7 over as it is.
    style.setBoxShapeType(7);
    const PLBoxStylePtr copy = style.copy();
    EXPECT_EQ(copy->theme(), PLThemeDark);
    EXPECT_EQ(copy->project(), &project);
    EXPECT_TRUE(copy->useAttentionColor());
    // The original says false, but the copy starts with the same value as a new style. isEqual()
    // below still holds, so this flag takes no part in equality.
    EXPECT_TRUE(copy->datesHaveTime());
    EXPECT_EQ(copy->boxShapeType(), 7);
    EXPECT_TRUE(copy->isEqual(style));
    // Fonts agree only as the same value.
    copy->setFont(copy->font()->copy());
    EXPECT_FALSE(copy->isEqual(style));
}

// Copies share their values until one changes: every way of changing a value leaves the other box
// style's values, attributes and size as they were, whichever of the two changes.
TEST(BoxStyleTest, ChangesReachOnlyTheBoxStyleChanged)
{
    // Source for the last two rows of the table. Its shape and outline differ from a normal
    // task's, so taking over its values makes a visible change.
    const PLBoxStylePtr milestone = PLBoxStyle::defaultStyleForEntryType(PLTaskTypeMilestone, PLThemeLight, family());
    // Each row is one way of writing to a style. A new setter that touches shared values needs a
    // row here, or a missing detach in it would go unnoticed.
    const struct
    {
        const char* name;
        std::function<void(PLBoxStyle&)> change;
    } changes[] = {
        { "shape", [](PLBoxStyle& s) { s.setBoxShapeType(PLBoxStyleShapeTypeMilestone); } },
        { "outline flag", [](PLBoxStyle& s) { s.setDrawStroke(false); } },
        { "fill flag", [](PLBoxStyle& s) { s.setDrawFill(false); } },
        { "outline colour", [](PLBoxStyle& s) { s.setStrokeColor(PLColor::orangeColor()); } },
        { "fill colour", [](PLBoxStyle& s) { s.setFillColor(PLColor::orangeColor()); } },
        { "font", [](PLBoxStyle& s) { s.setFont(PLFont::fontWithFamily(family(), 0, 4, 15)); } },
        { "text colour", [](PLBoxStyle& s) { s.setFontColor(PLColor::orangeColor()); } },
        { "shadow",
            [](PLBoxStyle& s) {
                s.setShadow(PLShadow { QSizeF(1, 1), 2, Qt::gray });
            } },
        { "attributes",
            [](PLBoxStyle& s) {
                PLTextAttributes attributes;
                attributes.setForegroundColor(Qt::green);
                s.setTextAttributes(attributes);
            } },
        { "attention", [](PLBoxStyle& s) { s.setUseAttentionColor(true); } },
        { "other style's values", [&milestone](PLBoxStyle& s) { s.updateStyles(*milestone); } },
        { "snapshot", [&milestone](PLBoxStyle& s) { s.setUndoDictionary(milestone->undoDictionary()); } },
    };
    for (const auto& [name, change] : changes) {
        // Sharing can leak in both directions, so the copy and the original each get a turn at
        // being written to.
        for (const bool changeCopy : { true, false }) {
            SCOPED_TRACE(std::string(name) + (changeCopy ? " on the copy" : " on the original"));
            const PLBoxStylePtr original
                = PLBoxStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
            const PLBoxStylePtr copy = original->copy();
            PLBoxStyle& changed = changeCopy ? *copy : *original;
            const PLBoxStyle& kept = changeCopy ? *original : *copy;
            // Held by value and taken before the change, so later comparisons see the old state
            // even if the style rebuilds its attributes.
            const PLTextAttributes text = kept.textAttributes();
            const PLTextAttributes title = kept.titleTextAttributes();
            const PLFontPtr font = kept.font();
            const PLFontPtr titleFont = kept.titleFont();
            const PLColorPtr stroke = kept.strokeColor();
            const PLColorPtr fill = kept.fillColor();
            const PLColorPtr color = kept.fontColor();
            const QSizeF size = kept.boxSize();
            change(changed);
            // Guards against a row that changes nothing and would pass without testing anything.
            // The attention row shows that attention makes two box styles unequal, which is not so
            // for cell styles.
            EXPECT_FALSE(changed.isEqual(kept));
            EXPECT_EQ(kept.boxShapeType(), PLBoxStyleShapeTypeTask);
            EXPECT_TRUE(kept.drawStroke());
            EXPECT_TRUE(kept.drawFill());
            // Pointers are compared from here on for colours and fonts, so even replacing a value
            // with an equal one in the untouched style counts as a leak.
            EXPECT_EQ(kept.strokeColor(), stroke);
            EXPECT_EQ(kept.fillColor(), fill);
            EXPECT_EQ(kept.font(), font);
            EXPECT_EQ(kept.titleFont(), titleFont);
            EXPECT_EQ(kept.fontColor(), color);
            EXPECT_FALSE(kept.shadow().has_value());
            EXPECT_TRUE(kept.textAttributes() == text);
            EXPECT_TRUE(kept.titleTextAttributes() == title);
            EXPECT_EQ(kept.boxSize(), size);
        }
    }
}

// The outline flag and the shadow are moved off their defaults first; otherwise a reader that
// ignored them would still pass.
TEST(BoxStyleTest, ArchiveRoundTrip)
{
    const PLBoxStylePtr style = PLBoxStyle::defaultStyleForEntryType(PLTaskTypeMilestone, PLThemeDark, family());
    style->setDrawStroke(false);
    style->setShadow(PLShadow { QSizeF(1, -2), 3, QColor(0, 0, 0, 128) });
    const auto read = archiveRoundTrip<PLBoxStyle>(codingVariant(style));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->boxShapeType(), PLBoxStyleShapeTypeMilestone);
    EXPECT_FALSE(read->drawStroke());
    EXPECT_TRUE(read->drawFill());
    // Reading creates new objects, so colours and fonts are compared by the Qt values inside them,
    // not by pointer.
    EXPECT_EQ(read->strokeColor()->color(), style->strokeColor()->color());
    EXPECT_EQ(read->fillColor()->color(), style->fillColor()->color());
    EXPECT_EQ(read->shadow(), style->shadow());
    EXPECT_EQ(read->font()->font(), style->font()->font());
    EXPECT_EQ(read->titleFont()->font().weight(), QFont::Bold);
    EXPECT_EQ(read->theme(), PLThemeDark);
    EXPECT_EQ(read->defaultStyleName(), PLTaskTypeMilestone);
    // A style read from an archive starts with this flag off, whereas a newly constructed one
    // starts with it on. Code that loads a style cannot count on the constructor's value.
    EXPECT_FALSE(read->datesHaveTime());
    EXPECT_EQ(read->boxSize(), style->boxSize());
}

// Builds records by hand under the class name, so that archiveRoundTrip() decodes them as box
// styles although no box style wrote them.
TEST(BoxStyleTest, OlderArchivesAndMissingFonts)
{
    // A catalogue colour carries a name along with a white of 0.85. The name has to decide: the
    // text is expected to be black, not that light gray.
    const PLArchivedColor controlText = PLArchivedColor::catalog(
        QStringLiteral("System"), QStringLiteral("controlTextColor"), PLArchivedColor::white(0.85));
    const PLArchivedFont font { fontName(*fontWithFamily(family(), 0, 5, 10)), 10, 0 };
    const auto old = testRecord(QStringLiteral("PLBoxStyle"), [&](PLArchiveWriter& coder) {
        coder.encodeInt32(0, QStringLiteral("PLVersion"));
        coder.encodeObject(QVariant(PLTaskTypeSummary), QStringLiteral("PLBoxStyleDefaultStyleName"));
        coder.encodeInteger(0, QStringLiteral("PLBoxStyleBoxShapeType"));
        coder.encodeObject(QVariant::fromValue(PLArchivedColor::rgb(0, 1, 0)), QStringLiteral("PLBoxStyleStrokeColor"));
        // This layout keeps the font and text colour together in a dictionary, where the later
        // record below has a font key of its own.
        QVariantMap attributes;
        attributes.insert(QStringLiteral("NSFont"), QVariant::fromValue(font));
        attributes.insert(QStringLiteral("NSColor"), QVariant::fromValue(controlText));
        coder.encodeObject(attributes, QStringLiteral("PLBoxStyleTextAttributes"));
    });
    const auto read = archiveRoundTrip<PLBoxStyle>(codingVariant(old));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->fontColor()->isEqual(*PLColor::blackColor()));
    EXPECT_TRUE(read->strokeColor()->isEqual(*PLColor::colorWithRed(0, 1, 0, 1)));
    // The archived 10 points must win over the default of 8. The record holds no title font, so
    // the bold one has to be derived from this font.
    EXPECT_DOUBLE_EQ(fontSize(read->font()->font()), 10.0);
    EXPECT_EQ(read->titleFont()->font().weight(), QFont::Bold);

    // A font that cannot be restored: the type's default font and its bold title.
    const auto broken = testRecord(QStringLiteral("PLBoxStyle"), [](PLArchiveWriter& coder) {
        coder.encodeInt32(2, QStringLiteral("PLVersion"));
        coder.encodeObject(QVariant(PLTaskTypeNormal), QStringLiteral("PLBoxStyleDefaultStyleName"));
        coder.encodeObject(codingVariant(std::make_shared<PLFont>()), QStringLiteral("PLBoxStyleFont"));
    });
    const auto repaired = archiveRoundTrip<PLBoxStyle>(codingVariant(broken));
    ASSERT_TRUE(repaired);
    ASSERT_TRUE(hasFont(repaired->font()));
    EXPECT_DOUBLE_EQ(fontSize(repaired->font()->font()), 8.0);
    EXPECT_EQ(repaired->titleFont()->font().weight(), QFont::Bold);
    EXPECT_TRUE(repaired->fontColor()->isEqual(*PLColor::blackColor()));
}

} // namespace
