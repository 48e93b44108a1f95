/*
 * Tests the preferences window against the user defaults it reads and writes. Showing the window
 * loads its controls from the defaults, and a change in a control is stored at once, without a
 * button to confirm it. The tests go both ways: they store values and look at the controls, or
 * work the controls and read the stored values. The window is one shared object and the defaults
 * are shared too, so what a test leaves open or stored would reach the next one; the fixture's
 * TearDown() closes and clears it. A document controller exists throughout, since it runs the
 * preferences command and follows the tint colours.
 */
#include "controls/PLSystemTagColors.h"
#include "controls/ui/PLSystemColorPicker.h"
#include "document/PLStandardDefaults.h"
#include "document/ui/PLDocumentController.h"
#include "document/ui/PLTemplateChooserSheetController.h"
#include "document/ui/PLTemplateChooserViewController.h"
#include "foundation/PLApplicationPaths.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLPreferencesWindowController.h"
#include "styles/PLColor.h"
#include "support/Fixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The window uses this same store, so a test sees a change as soon as the control has handled it.
PLUserDefaults& preferenceDefaults()
{
    return PLUserDefaults::standardUserDefaults();
}

class PreferencesWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { controller = std::make_unique<PLDocumentController>(); }
    // The window and a chooser sheet still open are closed first, while the controller exists. A
    // test that failed halfway may have left the sheet up.
    void TearDown() override
    {
        PLPreferencesWindowController::sharedController()->close();
        if (PLTemplateChooserSheetController* sheet = PLTemplateChooserSheetController::current())
            sheet->onCancelButtonClicked();
        // The keys are removed and not set to a value, so the next test starts from the
        // application's defaults again.
        for (const char* key : { "PLNewProjectTemplate", "PLShouldShowTemplateChooser", "PLLanguage",
                 "PLDefaultsDefaultZoomLevel", "PLDefaultsTheme", "PLShowSchedulingMessages", "PLDefaultsCheckForNews",
                 "PLDefaultsWorkResourceTintColor", "PLDefaultsMaterialResourceTintColor" })
            preferenceDefaults().removeObjectForKey(QLatin1String(key));
        controller.reset();
        // No event loop runs between the tests, so objects waiting for their deferred deletion are
        // deleted here and not during the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<PLDocumentController> controller;
};

TEST_F(PreferencesWindowTest, ShowsTheDefaultsAndResetsAGoneTemplate)
{
    const QString file = userTemplatesFolderPath() + QStringLiteral("/Weekly.plt6");
    // A user template is known by its file in the templates folder. The preference below stores
    // just the name "Weekly", without folder or suffix.
    ASSERT_TRUE(writeGeneratedNativeFile(file, 2, QStringLiteral("Weekly"), true));
    preferenceDefaults().setObject(QStringLiteral("Weekly"), QStringLiteral("PLNewProjectTemplate"));
    preferenceDefaults().setObject(false, QStringLiteral("PLShouldShowTemplateChooser"));
    preferenceDefaults().setObject(QStringLiteral("xx"), QStringLiteral("PLLanguage"));
    preferenceDefaults().setObject(QStringLiteral("PLThemeDark"), QStringLiteral("PLDefaultsTheme"));
    PLPreferencesWindowController* window = PLPreferencesWindowController::sharedController();
    // Cleared just before the window is shown, so that the check further down lists only the texts
    // this showing asked for and didn't find.
    PLLocalizedStringResetMissingKeys();
    // The application's preferences command.
    controller->runPreferencesPanel();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->useTemplateButton()->isChecked());
    EXPECT_TRUE(window->useTemplateButton()->text().contains(QStringLiteral("Weekly")));
    EXPECT_TRUE(window->changeTemplateButton()->isEnabled());
    // No zoom level was stored above, so 4 is the default one.
    EXPECT_EQ(window->zoomLevelPopUp()->currentIndex(), 4);
    EXPECT_EQ(window->languagePopUp()->currentIndex(), 0) << "an unknown language shows Default";
    // The theme is stored by name, and the popup carries that name as item data, so it is compared
    // without regard to the translated text.
    EXPECT_EQ(window->themePopUp()->currentData().toString(), QStringLiteral("PLThemeDark"));
    EXPECT_TRUE(window->showSchedulingMessagesBox()->isChecked());
    EXPECT_TRUE(PLLocalizedStringMissingKeys().isEmpty()) << PLLocalizedStringMissingKeys().join(u' ').toStdString();
    // English is offered (its tables exist); Default first, then a separator.
    EXPECT_GE(window->languagePopUp()->findData(QStringLiteral("en")), 2);
    EXPECT_EQ(window->languagePopUp()->itemData(0).toString(), QString());

    // The template's file is gone: showing the window goes back to the first standard template.
    QFile::remove(file);
    // The missing file is noticed when the window is shown, not when the file goes. The stored
    // name is then replaced as well, so new projects don't keep asking for a template that no
    // longer exists.
    window->showWindow();
    EXPECT_EQ(preferenceDefaults().stringForKey(QStringLiteral("PLNewProjectTemplate")),
        QStringLiteral("PLTemplateStandardAutomatical"));
    EXPECT_TRUE(window->useTemplateButton()->text().contains(
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLTemplateStandardAutomatical"))));
}

TEST_F(PreferencesWindowTest, EveryChangeIsWrittenAtOnce)
{
    PLPreferencesWindowController* window = PLPreferencesWindowController::sharedController();
    window->showWindow();
    // The two template buttons are alternatives over one stored flag: using a fixed template
    // clears it, showing the chooser sets it. Only a fixed template can be changed, so the change
    // button follows.
    window->useTemplateButton()->click();
    EXPECT_FALSE(preferenceDefaults().boolForKey(QStringLiteral("PLShouldShowTemplateChooser")));
    EXPECT_TRUE(window->changeTemplateButton()->isEnabled());
    window->showTemplateChooserButton()->click();
    EXPECT_TRUE(preferenceDefaults().boolForKey(QStringLiteral("PLShouldShowTemplateChooser")));
    EXPECT_FALSE(window->changeTemplateButton()->isEnabled());

    window->zoomLevelPopUp()->setCurrentIndex(6);
    // The popup's index is the stored value itself: entry 6 is stored as 6.
    EXPECT_EQ(preferenceDefaults().integerForKey(QStringLiteral("PLDefaultsDefaultZoomLevel")), 6);
    window->themePopUp()->setCurrentIndex(1);
    EXPECT_EQ(preferenceDefaults().stringForKey(QStringLiteral("PLDefaultsTheme")), QStringLiteral("PLThemeDark"));
    // The box starts checked, as the first test shows, so a single click clears it.
    window->showSchedulingMessagesBox()->click();
    EXPECT_FALSE(preferenceDefaults().boolForKey(QStringLiteral("PLShowSchedulingMessages")));
    window->checkForNewsBox()->click();
    EXPECT_FALSE(preferenceDefaults().boolForKey(QStringLiteral("PLDefaultsCheckForNews")));
    // Recovery copies are kept unless the box is cleared.
    EXPECT_TRUE(window->keepRecoveryCopiesBox()->isChecked());
    window->keepRecoveryCopiesBox()->click();
    EXPECT_FALSE(preferenceDefaults().boolForKey(QStringLiteral("PLKeepRecoveryCopies")));
    // Found by its language code, since its place in the list depends on which languages are
    // offered.
    window->languagePopUp()->setCurrentIndex(window->languagePopUp()->findData(QStringLiteral("en")));
    EXPECT_EQ(preferenceDefaults().stringForKey(QStringLiteral("PLLanguage")), QStringLiteral("en"));
    window->languagePopUp()->setCurrentIndex(0);
    EXPECT_EQ(preferenceDefaults().objectForKey(QStringLiteral("PLLanguage")).toString(), QString());

    // A tint: the chosen colour archived; no colour archives the clear colour; the controller follows.
    window->tintColorWork()->setCurrentColor(PLColor::colorWithRed(1, 0, 0, 1));
    // Setting the colour in code stands for the user's choice; the test then calls the handler
    // itself. Type 1 is the work resource, type 0 the material one.
    window->onChangeWorkTintColor();
    ASSERT_TRUE(controller->tintColors().tintColorForResourceType(1).has_value());
    // The full red component of 1.0 comes back from the archive as 255.
    EXPECT_EQ(controller->tintColors().tintColorForResourceType(1)->toColor().red(), 255);
    window->tintColorMaterial()->setCurrentColor(nullptr);
    window->onChangeMaterialTintColor();
    // No colour is stored as an archived value too, not by removing the key. Reading it back gives
    // an empty optional, so the resource type has no tint.
    EXPECT_EQ(preferenceDefaults().dataForKey(QStringLiteral("PLDefaultsMaterialResourceTintColor")),
        dataForColor(std::nullopt));
    EXPECT_FALSE(controller->tintColors().tintColorForResourceType(0).has_value());
}

TEST_F(PreferencesWindowTest, ChangeTemplatePicksWithTheChooserSheet)
{
    // The change button works only while a fixed template is used, so the flag is cleared before
    // the window loads it.
    preferenceDefaults().setObject(false, QStringLiteral("PLShouldShowTemplateChooser"));
    PLPreferencesWindowController* window = PLPreferencesWindowController::sharedController();
    window->showWindow();
    window->changeTemplateButton()->click();
    // The click returns with the sheet still open, so the test can work it like a user.
    PLTemplateChooserSheetController* sheet = window->templateSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->onWindow(), window);
    // The keyboard starts on the cards, as in the chooser of a new document: the arrows choose at once.
    EXPECT_EQ(sheet->window()->focusWidget(), static_cast<QWidget*>(sheet->viewController()->collectionView()));
    // The current template is the selected card.
    EXPECT_EQ(sheet->selectedTemplate(), QStringLiteral("PLTemplateStandardAutomatical"));
    sheet->viewController()->setSelectedTemplate(QStringLiteral("PLTemplate24Hours"));
    // Choosing a card is only a selection within the sheet; the preference and the button's text
    // are checked after OK.
    sheet->viewController()->okButton()->click();
    EXPECT_EQ(
        preferenceDefaults().stringForKey(QStringLiteral("PLNewProjectTemplate")), QStringLiteral("PLTemplate24Hours"));
    EXPECT_TRUE(window->useTemplateButton()->text().contains(
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLTemplate24Hours"))));
}

} // namespace

// A tag colour chosen as a tint comes back under its own name, not as "Other", once the preferences are
// read again (as at the next start): the stored colour is the tag's colour exactly.
TEST_F(PreferencesWindowTest, EveryTagColourChosenAsATintComesBackByItsName)
{
    PLPreferencesWindowController* window = PLPreferencesWindowController::sharedController();
    window->showWindow();
    // Goes through the whole table of tags, so a tag added later is covered too.
    for (const PLSystemTagColors::TagColor& tag : PLSystemTagColors::tagColors()) {
        SCOPED_TRACE(tag.nameKey.toStdString());
        window->tintColorWork()->setCurrentColor(tag.color);
        window->onChangeWorkTintColor();
        // A fresh object knows nothing but the stored defaults, so it stands for the next start of
        // the application.
        PLResourceTintColors restarted;
        restarted.refreshFromUserDefaults();
        const std::optional<PLArchivedColor> stored = restarted.tintColorForResourceType(1);
        ASSERT_TRUE(stored.has_value());
        // The name is looked up from the colour after its trip through the archive. A component
        // changed on the way would no longer match the tag.
        EXPECT_EQ(PLSystemTagColors::nameKeyForColor(PLColor::colorWithColor(*stored)), tag.nameKey);
        // Showing the window again loads the picker from the defaults, so the title below comes
        // from the stored colour and not from the choice made above.
        window->showWindow();
        EXPECT_EQ(window->tintColorWork()->titleOfSelectedItem(), PLSystemColorPicker::colorNameForColor(tag.color));
    }
}
