#pragma once

#include "controls/ui/PLPopUpButton.h"

#include <QFont>

#include <optional>

/// The owner of a font picker that stands for several fonts: the font panel's messages go to it, and it
/// converts its own fonts with the picker's `convertFont`.
class PLFontPickerDelegate
{
public:
    virtual ~PLFontPickerDelegate() = default;
    virtual void changePanelFont(const QFont& panelFont) = 0;
    virtual void changePanelAttributes() = 0;
    virtual void changePanelDocumentColor() = 0;
};

/// The font pop-up button's behaviour: it shows the current font as family, face and size; its menu holds
/// Default (0), Current (2), the hidden family submenu (4), the style (5) and size (6) submenus. It can
/// stand for several fonts (family, face or size missing); `convertFont` then applies only what the user
/// changed last. Choices run the action; values set in code run nothing.
class PLFontPickerCell : public PLPopUpButton
{
public:
    static constexpr int defaultIndex = 0;
    static constexpr int currentIndex = 2;
    static constexpr int familyIndex = 4;
    static constexpr int styleIndex = 5;
    static constexpr int sizeIndex = 6;
    /// The sizes the size submenu offers.
    static const QList<double>& standardSizes();
    /// Larger fonts from the font panel are refused.
    static constexpr double largestPanelSize = 36.0;

    explicit PLFontPickerCell(QWidget* parent = nullptr);

    const std::optional<QFont>& currentFont() const { return m_currentFont; }
    void setCurrentFont(const std::optional<QFont>& font);
    const QString& currentFamily() const { return m_currentFamily; }
    void setCurrentFamily(const QString& family);
    /// The typeface as its full name (`fullFaceName`); empty: several.
    const QString& currentFace() const { return m_currentFace; }
    void setCurrentFace(const QString& fullName);
    /// 0: several sizes.
    double currentSize() const { return m_currentSize; }
    void setCurrentSize(double size);
    const std::optional<QFont>& defaultFont() const { return m_defaultFont; }
    void setDefaultFont(const std::optional<QFont>& font);

    const QString& selectedFamily() const { return m_selectedFamily; }
    const QString& selectedFace() const { return m_selectedFace; }
    double selectedSize() const { return m_selectedSize; }
    PLFontPickerDelegate* delegate() const { return m_delegate; }
    void setDelegate(PLFontPickerDelegate* delegate) { m_delegate = delegate; }

    /// The owner's font with only the user's last change applied (size, else face, else family).
    QFont convertFont(const std::optional<QFont>& font) const;
    /// A font from the font panel: to the delegate while the picker stands for several fonts; refused
    /// (with a beep) above 36 points; else the current font, with the action run.
    void changeFont(const QFont& panelFont);
    void changeAttributes();
    void changeDocumentBackgroundColor();

    /// The text the button shows ("DejaVu Sans Bold 12.0").
    const QString& titleText() const { return m_titleText; }
    /// Builds the family submenu now (it is built when it first opens).
    void buildFamilyMenu();

protected:
    void itemChosen(QAction* item) override;
    QString displayedTitle() const override;

private:
    void buildFontMenu();
    void buildStyleMenu();
    void buildSizeMenu();
    void updateTitle();
    void rebuildCurrentFontFromParts();
    void chooseFont(const std::optional<QFont>& converted);

    std::optional<QFont> m_currentFont;
    QString m_currentFamily;
    QString m_currentFace;
    double m_currentSize = 0;
    std::optional<QFont> m_defaultFont;
    QString m_selectedFamily;
    QString m_selectedFace;
    double m_selectedSize = 0;
    QString m_titleText = QStringLiteral("-");
    PLFontPickerDelegate* m_delegate = nullptr;
    QMenu* m_familyMenu = nullptr;
    QMenu* m_styleMenu = nullptr;
    QMenu* m_sizeMenu = nullptr;
    bool m_familyMenuBuilt = false;
};
