#pragma once

#include "styles/PLColor.h"
#include "styles/PLStyle.h"

#include <QWidget>

#include <functional>
#include <memory>

class PLColorPicker;
class PLContentViewDisplayConfig;
class PLDocument;
class PLProject;
class QComboBox;
class QLabel;

/// The base of the format window's pages: the document, configuration and style a page edits, the page
/// protocol the window drives, and the font-family and theme menus every page shares. While a page fills
/// its controls (`inInit`), their signals are blocked and every action is ignored, so that filling never
/// writes into the model.
class PLFormatViewBaseController : public QWidget
{
public:
    explicit PLFormatViewBaseController(QWidget* parent = nullptr);
    ~PLFormatViewBaseController() override;

    PLDocument* currentDocument() const { return m_currentDocument; }
    void setCurrentDocument(PLDocument* document) { m_currentDocument = document; }
    const std::shared_ptr<PLContentViewDisplayConfig>& currentConfig() const { return m_currentConfig; }
    void setCurrentConfig(const std::shared_ptr<PLContentViewDisplayConfig>& config) { m_currentConfig = config; }
    const PLStylePtr& currentStyle() const { return m_currentStyle; }
    void setCurrentStyle(const PLStylePtr& style) { m_currentStyle = style; }
    PLProject* project() const;

    // The page protocol.
    /// Fills the controls from the references the window set.
    virtual void setupView() { }
    /// Reads the model into the controls again.
    virtual void refreshData() { }
    /// Forgets the references and empties the controls (the page is being replaced).
    virtual void clearData();
    virtual void viewDidHide() { }
    virtual void focusFirstControl() { }

    bool inInit() const { return m_inInit; }

    /// Gives the pop-up the installed families (a `PLFontFamilyMenuModel` of its own).
    static void initFontMenu(QComboBox* popUp);
    /// Selects the family; a family that is not installed shows as the placeholder entry at index 0, which
    /// goes again once a listed family is selected.
    static void selectFontFamily(const QString& family, QComboBox* popUp);
    /// The family of the selected entry.
    static QString selectedFontFamily(const QComboBox* popUp);
    /// Fills the pop-up with the light and dark theme (represented objects the theme names).
    static void initThemeMenu(QComboBox* popUp);

    static QString inspectorsText(const char* key);
    /// The colour a picker's action applies: the default (and the current entry selected) when its default
    /// entry was chosen, else a copy of its current colour.
    static PLColorPtr pickedColor(PLColorPicker* picker, const PLColorPtr& defaultColor);

protected:
    /// Sets `inInit` for its lifetime and blocks the signals of the page's controls.
    class InitScope
    {
    public:
        explicit InitScope(PLFormatViewBaseController& page);
        ~InitScope();
        InitScope(const InitScope&) = delete;
        InitScope& operator=(const InitScope&) = delete;

    private:
        PLFormatViewBaseController& m_page;
        bool m_wasInInit;
        QList<QObject*> m_blocked;
    };

    /// Gives every label of the page's forms the width of the widest, so that the fields of all its sections
    /// stand in one column of one width; called once the page's forms are built.
    void alignFormColumns();
    /// The theme and family of the project selected in the two pop-ups.
    void fillThemeAndFamily(QComboBox* theme, QComboBox* family) const;
    /// The project's theme or family from the pop-up (ignored while filling; an unchanged family does nothing).
    void applyTheme(QComboBox* theme);
    void applyFontFamily(QComboBox* family);
    /// A picker whose choices run `action` unless the page is filling its controls.
    PLColorPicker* makeColorPicker(std::function<void(PLColorPicker*)> action);
    QComboBox* makeThemePopUp();
    QComboBox* makeFontFamilyPopUp();
    static QLabel* makeHeader(const QString& text);
    /// Posts a notification of the page with the document as object and no user info.
    void postToDocument(const QString& name) const;

private:
    PLDocument* m_currentDocument = nullptr;
    std::shared_ptr<PLContentViewDisplayConfig> m_currentConfig;
    PLStylePtr m_currentStyle;
    bool m_inInit = false;
};
