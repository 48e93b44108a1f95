/*
 * Tests how the font picker words its titles, fills its size submenu, converts fonts and reacts to
 * the font panel. An empty optional as the current font stands for a selection with several fonts;
 * panel changes then go to the delegate instead of the picker's own action. The tests take a
 * family from the font database that has at least two styles, because titles and conversion depend
 * on the face, and they skip themselves when there is none.
 */
#include "controls/ui/PLFontPanel.h"
#include "controls/ui/PLFontPicker.h"
#include "platform/PLFontManager.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontDialog>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A family the test platform really has, with a second style (QFont never fails, so ask the database).
QString fontPickerTestFamily()
{
    // These two families are tried first, then whatever the database lists. An empty result tells
    // the caller to skip.
    for (const QString& family : { QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans") }) {
        if (QFontDatabase::families().contains(family) && QFontDatabase::styles(family).size() >= 2)
            return family;
    }
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::styles(family).size() >= 2)
            return family;
    }
    return {};
}

// QFontDatabase::font() takes a whole point size, so the 12 is only a start and setFontSize() sets
// the size that was asked for.
QFont fontOfStyle(const QString& family, const QString& style, double size)
{
    QFont font = QFontDatabase::font(family, style, 12);
    setFontSize(font, size);
    return font;
}

// Keeps the fonts passed on by the picker; the other two notifications play no part in these
// tests.
struct RecordingFontDelegate : PLFontPickerDelegate
{
    QList<QFont> panelFonts;
    void changePanelFont(const QFont& font) override { panelFonts << font; }
    void changePanelAttributes() override { }
    void changePanelDocumentColor() override { }
};

} // namespace

// The first style the database lists counts as the family's plain face and is left out, as in
// "Family 12.0". The second style is named, as in "Family Style 12.0".
TEST(FontPicker, TitlesLeaveOutTheFirstMembersFaceName)
{
    const QString family = fontPickerTestFamily();
    if (family.isEmpty())
        GTEST_SKIP() << "no font family with two styles";
    const QStringList styles = QFontDatabase::styles(family);
    PLFontPicker picker;
    picker.setCurrentFont(fontOfStyle(family, styles.at(1), 12));
    EXPECT_EQ(picker.titleText(), family + " " + styles.at(1) + " 12.0");
    EXPECT_EQ(picker.itemAtIndex(2)->text(), "Current: " + picker.titleText());
    picker.setCurrentFont(fontOfStyle(family, styles.at(0), 12));
    EXPECT_EQ(picker.titleText(), family + " 12.0");
    // No font means a mixed selection, and the title and the "Current:" entry must both say so.
    picker.setCurrentFont(std::nullopt);
    EXPECT_EQ(picker.titleText(), "Multiple Fonts");
    EXPECT_EQ(picker.itemAtIndex(2)->text(), "Current: Multiple Fonts");
}

// The fixed list has 11 sizes, with 12.0 at index 6. 13 is not among them, so a separator and an
// extra entry follow at indexes 11 and 12, making 13 actions.
TEST(FontPicker, SizeSubmenuMarksTheSizeOrAddsIt)
{
    const QString family = fontPickerTestFamily();
    if (family.isEmpty())
        GTEST_SKIP() << "no font family with two styles";
    PLFontPicker picker;
    QMenu* sizes = picker.itemAtIndex(PLFontPickerCell::sizeIndex)->menu();
    ASSERT_NE(sizes, nullptr);
    picker.setCurrentFont(fontOfStyle(family, QFontDatabase::styles(family).at(0), 12));
    EXPECT_EQ(sizes->actions().size(), 11);
    EXPECT_TRUE(sizes->actions().at(6)->isChecked());
    EXPECT_EQ(sizes->actions().at(6)->text(), "12.0");
    EXPECT_EQ(picker.itemAtIndex(PLFontPickerCell::sizeIndex)->text(), "Size: 12.0");
    picker.setCurrentSize(13);
    ASSERT_EQ(sizes->actions().size(), 13);
    EXPECT_TRUE(sizes->actions().at(11)->isSeparator());
    EXPECT_EQ(sizes->actions().at(12)->text(), "13.0");
    EXPECT_TRUE(sizes->actions().at(12)->isChecked());
    // With a size outside the fixed list, the entry's title drops the number.
    EXPECT_EQ(picker.itemAtIndex(PLFontPickerCell::sizeIndex)->text(), "Size:");
    // The family submenu is there but hidden, and built only when it opens.
    EXPECT_FALSE(picker.itemAtIndex(PLFontPickerCell::familyIndex)->isVisible());
    EXPECT_TRUE(picker.itemAtIndex(PLFontPickerCell::familyIndex)->menu()->actions().isEmpty());
    picker.buildFamilyMenu();
    EXPECT_FALSE(picker.itemAtIndex(PLFontPickerCell::familyIndex)->menu()->actions().isEmpty());
}

// The default entry writes a whole size without decimals, "11", unlike the "12.0" in the current
// title.
TEST(FontPicker, DefaultEntryTitles)
{
    const QString family = fontPickerTestFamily();
    if (family.isEmpty())
        GTEST_SKIP() << "no font family with two styles";
    PLFontPicker picker;
    picker.setDefaultFont(fontOfStyle(family, QFontDatabase::styles(family).at(0), 11));
    EXPECT_EQ(picker.itemAtIndex(0)->text(), "Default: " + family + " 11");
    picker.setDefaultFont(std::nullopt);
    EXPECT_EQ(picker.itemAtIndex(0)->text(), "Default: Multiple Fonts");
}

// Each step gives the picker a font that differs in size, then in family, then in face, and checks
// that the matching property is taken from the current font. The first font differs in family as
// well, yet only its size changes.
TEST(FontPicker, ConvertFontAppliesOnlyTheLastChange)
{
    const QString family = fontPickerTestFamily();
    if (family.isEmpty())
        GTEST_SKIP() << "no font family with two styles";
    const QStringList styles = QFontDatabase::styles(family);
    // Takes the first family in the database, or the second if the first is the test family, so
    // the two differ. Its styles are read with value(0) below, which tolerates an empty list where
    // at(0) would not.
    const QString other = QFontDatabase::families().at(QFontDatabase::families().at(0) == family ? 1 : 0);
    PLFontPicker picker;
    picker.setCurrentFont(fontOfStyle(family, styles.at(1), 14));
    // A size change wins: a 10-point font of another family becomes 14 points, family kept.
    const QFont small = fontOfStyle(other, QFontDatabase::styles(other).value(0), 10);
    const QFont sized = picker.convertFont(small);
    EXPECT_EQ(fontSize(sized), 14);
    EXPECT_EQ(sized.family(), other);
    // Equal sizes: another family moves to the selected family.
    const QFont otherAt14 = fontOfStyle(other, QFontDatabase::styles(other).value(0), 14);
    EXPECT_EQ(picker.convertFont(otherAt14).family(), family);
    // Same family and size: the face changes to the selected one.
    const QFont regular = fontOfStyle(family, styles.at(0), 14);
    EXPECT_EQ(fullFaceNameOfFont(picker.convertFont(regular)), fullFaceName(family, styles.at(1)));
    // No font: the current one.
    EXPECT_EQ(picker.convertFont(std::nullopt).family(), family);
}

// The limit of 36 applies once there is a current font: 48 then changes nothing and runs no
// action, while 24 is taken and runs it once.
TEST(FontPicker, PanelFontsAboveThirtySixAreRefusedAndSeveralFontsGoToTheDelegate)
{
    const QString family = fontPickerTestFamily();
    if (family.isEmpty())
        GTEST_SKIP() << "no font family with two styles";
    PLFontPicker picker;
    RecordingFontDelegate delegate;
    picker.setDelegate(&delegate);
    int actions = 0;
    picker.setAction([&](int) { ++actions; });
    const QFont big = fontOfStyle(family, QFontDatabase::styles(family).at(0), 48);
    // Without a current font even 48 goes to the delegate, and the picker's action stays silent.
    picker.changeFont(big); // no current font: the delegate's
    EXPECT_EQ(delegate.panelFonts.size(), 1);
    EXPECT_EQ(actions, 0);
    picker.setCurrentFont(fontOfStyle(family, QFontDatabase::styles(family).at(0), 12));
    picker.changeFont(big);
    EXPECT_EQ(picker.currentSize(), 12);
    EXPECT_EQ(actions, 0);
    picker.changeFont(fontOfStyle(family, QFontDatabase::styles(family).at(0), 24));
    EXPECT_EQ(picker.currentSize(), 24);
    EXPECT_EQ(actions, 1);
}

// The panel is shared and hands its change to the picker that has the keyboard focus. The window
// therefore has to be active first, and the test stops early if the picker did not get the focus.
TEST(FontPanel, ChangesGoToThePickerWithTheKeyboard)
{
    const QString family = fontPickerTestFamily();
    if (family.isEmpty())
        GTEST_SKIP() << "no font family with two styles";
    QWidget window;
    auto* picker = new PLFontPicker(&window);
    picker->setCurrentFont(fontOfStyle(family, QFontDatabase::styles(family).at(0), 12));
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    picker->setFocus();
    ASSERT_TRUE(picker->hasFocus());
    int actions = 0;
    picker->setAction([&](int) { ++actions; });
    // Emitting the dialog's signal stands for a choice in the panel, so the dialog need not be
    // opened. 18 is within the limit of 36, so the picker accepts it.
    Q_EMIT PLFontPanel::shared().dialog()->currentFontChanged(
        fontOfStyle(family, QFontDatabase::styles(family).at(0), 18));
    EXPECT_EQ(picker->currentSize(), 18);
    EXPECT_EQ(actions, 1);
}
