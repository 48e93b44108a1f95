#pragma once

#include "document/ui/PLTemplateChooserDelegate.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class PLSystemColorPicker;
class PLTemplateChooserSheetController;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

/// The application's preferences: how new documents start (the template chooser or a fixed template), the
/// default zoom, the news check, the language, the default theme, the tints of the three resource types,
/// the scheduling messages and the recovery copies. Every change goes to the user defaults at once; there is no OK or
/// Cancel. One modeless window per process.
class PLPreferencesWindowController : public QDialog, public PLTemplateChooserDelegate
{
public:
    static PLPreferencesWindowController* sharedController();

    /// Brings every control up to date from the user defaults, then shows the window.
    void showWindow();
    bool isVisible() const { return QDialog::isVisible(); }

    // Actions
    void onRadioNewDocumentClicked();
    void onButtonChangeTemplateClicked();
    void onZoomlevelChanged();
    void onCheckForNewsChangedClicked();
    void onLanguageChanged();
    void onChangeDefaultTheme();
    void onChangeWorkTintColor();
    void onChangeMaterialTintColor();
    void onChangeCostTintColor();
    void onShowSchedulingMessagesClicked();
    void onKeepRecoveryCopiesClicked();

    void templateChooserDidChooseTemplate(PLTemplateChooserSheetController* chooser, const QString& name) override;

    /// The language codes offered besides "Default": those with string tables of their own ("en", the
    /// tables' base language, always).
    static QStringList offeredLanguageCodes();

    // The controls, for tests
    QRadioButton* showTemplateChooserButton() const { return m_rbShowTemplateChooser; }
    QRadioButton* useTemplateButton() const { return m_rbUseTemplate; }
    QPushButton* changeTemplateButton() const { return m_btnChangeTemplate; }
    QComboBox* zoomLevelPopUp() const { return m_pbZoomLevel; }
    QCheckBox* checkForNewsBox() const { return m_cbCheckForNews; }
    QComboBox* languagePopUp() const { return m_pbLanguage; }
    QComboBox* themePopUp() const { return m_pbTheme; }
    PLSystemColorPicker* tintColorWork() const { return m_tintColorWork; }
    PLSystemColorPicker* tintColorMaterial() const { return m_tintColorMaterial; }
    PLSystemColorPicker* tintColorCost() const { return m_tintColorCost; }
    QCheckBox* showSchedulingMessagesBox() const { return m_cbShowSchedulingMessages; }
    QCheckBox* keepRecoveryCopiesBox() const { return m_cbKeepRecoveryCopies; }
    /// The chooser sheet opened by Change Template, while it is open.
    PLTemplateChooserSheetController* templateSheet() const;

private:
    PLPreferencesWindowController();
    void windowDidLoad();
    void retitleUseTemplate(const QString& name);
    void writeTint(PLSystemColorPicker* picker, const QString& key);
    void setTint(PLSystemColorPicker* picker, int resourceType);

    QRadioButton* m_rbShowTemplateChooser = nullptr;
    QRadioButton* m_rbUseTemplate = nullptr;
    QPushButton* m_btnChangeTemplate = nullptr;
    QComboBox* m_pbZoomLevel = nullptr;
    QCheckBox* m_cbCheckForNews = nullptr;
    QComboBox* m_pbLanguage = nullptr;
    QLabel* m_lblLanguageNote = nullptr;
    QComboBox* m_pbTheme = nullptr;
    PLSystemColorPicker* m_tintColorWork = nullptr;
    PLSystemColorPicker* m_tintColorMaterial = nullptr;
    PLSystemColorPicker* m_tintColorCost = nullptr;
    QCheckBox* m_cbShowSchedulingMessages = nullptr;
    QCheckBox* m_cbKeepRecoveryCopies = nullptr;
    QPointer<QObject> m_templateSheet;
    bool m_updating = false;
};
