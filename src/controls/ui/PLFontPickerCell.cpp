/*
 * Keeps a font as family, face and size next to the QFont itself and mirrors them in a menu and a
 * title. The setters for the current font store their part, refresh the submenus that depend on it
 * and finish with updateTitle(). A user's choice arrives in itemChosen(), updates the m_selected
 * values and, through chooseFont(), the current font, and then runs the base class's action. With
 * no current font a submenu choice still runs the action, and the owner applies the m_selected
 * values to its own fonts with convertFont().
 */
#include "controls/ui/PLFontPickerCell.h"

#include "platform/PLFontManager.h"
#include "platform/PLLocalizedString.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QMenu>

namespace {

QString fontPickerString(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key));
}

/// Sizes with one decimal, as the C locale rounds them.
QString sizeText(double size)
{
    return QString::asprintf("%.1f", size);
}

// Starts at 1, so an action without data, whose toInt() gives 0, matches no case in itemChosen().
enum class FontChoice { Family = 1, Face, Size };

/// Empties a submenu whose item may be the one being chosen right now: the items go once the choice has
/// been delivered, never while their own signal runs.
void clearChoiceMenu(QMenu* menu)
{
    for (QAction* item : menu->actions()) {
        menu->removeAction(item);
        if (item->parent() == menu)
            item->deleteLater();
    }
}

} // namespace

const QList<double>& PLFontPickerCell::standardSizes()
{
    static const QList<double> sizes = { 6, 7, 8, 9, 10, 11, 12, 14, 18, 24, 36 };
    return sizes;
}

PLFontPickerCell::PLFontPickerCell(QWidget* parent)
    : PLPopUpButton(parent)
{
    buildFontMenu();
    selectItemAtIndex(currentIndex);
}

void PLFontPickerCell::buildFontMenu()
{
    // The order of these calls fixes the positions: Default 0, separator 1, Current 2, separator
    // 3, then family 4, style 5 and size 6. The index constants rely on it, so a new entry must go
    // after them or move the constants.
    removeAllItems();
    addItem(fontPickerString("Default"));
    addSeparator();
    addItem(fontPickerString("Current"));
    addSeparator();
    m_familyMenu = new QMenu(fontPickerString("FontFamily"), menu());
    QAction* family = menu()->addMenu(m_familyMenu);
    family->setVisible(false);
    // Hundreds of families: listed when the submenu first opens, never on every font change.
    QObject::connect(m_familyMenu, &QMenu::aboutToShow, m_familyMenu, [this] {
        if (!m_familyMenuBuilt)
            buildFamilyMenu();
    });
    m_styleMenu = new QMenu(fontPickerString("FontStyle"), menu());
    menu()->addMenu(m_styleMenu);
    m_sizeMenu = new QMenu(fontPickerString("FontSize"), menu());
    menu()->addMenu(m_sizeMenu);
    addSeparator();
    // The submenus' choices reach the button through the menu's own triggered signal.
    buildStyleMenu();
    buildSizeMenu();
    updateTitle();
}

void PLFontPickerCell::buildFamilyMenu()
{
    clearChoiceMenu(m_familyMenu);
    QAction* entry = itemAtIndex(familyIndex);
    entry->setText(fontPickerString("FontFamily") + QLatin1Char(':'));
    for (const QString& family : QFontDatabase::families()) {
        QAction* choice = m_familyMenu->addAction(family);
        choice->setData(int(FontChoice::Family));
        if (family == m_currentFamily) {
            choice->setCheckable(true);
            choice->setChecked(true);
            entry->setText(QStringLiteral("%1: %2").arg(fontPickerString("FontFamily"), family));
        }
    }
    m_familyMenuBuilt = true;
}

void PLFontPickerCell::buildStyleMenu()
{
    clearChoiceMenu(m_styleMenu);
    QAction* entry = itemAtIndex(styleIndex);
    entry->setText(fontPickerString("FontStyle") + QLatin1Char(':'));
    if (m_currentFamily.isEmpty()) {
        m_styleMenu->addAction(fontPickerString("FontStyleRegular"))->setData(int(FontChoice::Face));
        return;
    }
    for (const QString& style : QFontDatabase::styles(m_currentFamily)) {
        QAction* choice = m_styleMenu->addAction(style);
        choice->setData(int(FontChoice::Face));
        const QString fullName = fullFaceName(m_currentFamily, style);
        // The item shows the short style name while itemChosen() needs the full one, the form in
        // which m_selectedFace and m_currentFace are compared.
        choice->setProperty("fullFaceName", fullName);
        if (fullName == m_currentFace) {
            choice->setCheckable(true);
            choice->setChecked(true);
            entry->setText(QStringLiteral("%1: %2").arg(fontPickerString("FontStyle"), style));
        }
    }
}

void PLFontPickerCell::buildSizeMenu()
{
    clearChoiceMenu(m_sizeMenu);
    QAction* entry = itemAtIndex(sizeIndex);
    entry->setText(fontPickerString("FontSize") + QLatin1Char(':'));
    bool matched = false;
    const auto addSize = [this](double size) {
        QAction* choice = m_sizeMenu->addAction(sizeText(size));
        choice->setData(int(FontChoice::Size));
        choice->setProperty("fontSize", size);
        return choice;
    };
    for (const double size : standardSizes()) {
        QAction* choice = addSize(size);
        if (size == m_currentSize) {
            choice->setCheckable(true);
            choice->setChecked(true);
            entry->setText(QStringLiteral("%1: %2").arg(fontPickerString("FontSize"), sizeText(size)));
            matched = true;
        }
    }
    // The match above is exact, so a size off the list gets its own checked item below a
    // separator: 10.98 shows there as 11.0, while the standard 11.0 stays unchecked.
    if (m_currentSize > 0 && !matched) {
        m_sizeMenu->addSeparator();
        QAction* extra = addSize(m_currentSize);
        extra->setCheckable(true);
        extra->setChecked(true);
    }
}

void PLFontPickerCell::updateTitle()
{
    QString text;
    if (!m_currentFamily.isEmpty()) {
        text = m_currentFamily;
        if (!m_currentFace.isEmpty()) {
            // The family's first member goes by the family name alone.
            const QStringList styles = QFontDatabase::styles(m_currentFamily);
            // Starts at 1 to skip that first member. With styles Regular and Bold at 12 points,
            // Bold gives "Family Bold 12.0" and Regular "Family 12.0"; a face found in no style
            // adds nothing.
            for (int i = 1; i < styles.size(); ++i) {
                if (fullFaceName(m_currentFamily, styles.at(i)) == m_currentFace) {
                    text += QLatin1Char(' ') + styles.at(i);
                    break;
                }
            }
        }
        if (m_currentSize > 0)
            text += QLatin1Char(' ') + sizeText(m_currentSize);
    } else {
        text = fontPickerString("MultipleFonts");
    }
    m_titleText = text;
    itemAtIndex(currentIndex)->setText(fontPickerString("Current") + QStringLiteral(": ") + text);
    update();
}

QString PLFontPickerCell::displayedTitle() const
{
    return m_titleText;
}

void PLFontPickerCell::setCurrentFont(const std::optional<QFont>& font)
{
    m_currentFont = font;
    if (font) {
        m_currentFamily = font->family();
        m_currentFace = fullFaceNameOfFont(*font);
        m_currentSize = fontSize(*font);
    } else {
        m_currentFamily.clear();
        m_currentFace.clear();
        m_currentSize = 0;
    }
    // A font set in code also resets the user's last choice, so convertFont() compares with this
    // font from here on.
    m_selectedFamily = m_currentFamily;
    m_selectedFace = m_currentFace;
    m_selectedSize = m_currentSize;
    // Only marks the family list as stale; it is rebuilt with the right check mark at its next
    // opening.
    m_familyMenuBuilt = false;
    buildStyleMenu();
    buildSizeMenu();
    updateTitle();
}

// An empty family means several fonts and leaves no current font, whatever the size.
void PLFontPickerCell::rebuildCurrentFontFromParts()
{
    // The regular member (weight 4, no traits) of the family at the shared size; the face does not enter.
    m_currentFont = m_currentFamily.isEmpty() ? std::nullopt : fontWithFamily(m_currentFamily, 0, 4, m_currentSize);
}

void PLFontPickerCell::setCurrentFamily(const QString& family)
{
    m_currentFamily = family;
    rebuildCurrentFontFromParts();
    m_selectedFamily = family;
    m_familyMenuBuilt = false;
    buildStyleMenu();
    updateTitle();
}

void PLFontPickerCell::setCurrentFace(const QString& fullName)
{
    m_currentFace = fullName;
    rebuildCurrentFontFromParts();
    m_selectedFace = fullName;
    buildStyleMenu();
    updateTitle();
}

void PLFontPickerCell::setCurrentSize(double size)
{
    m_currentSize = size;
    rebuildCurrentFontFromParts();
    m_selectedSize = size;
    // Family and style lists do not depend on the size, so only the size submenu is rebuilt.
    buildSizeMenu();
    updateTitle();
}

void PLFontPickerCell::setDefaultFont(const std::optional<QFont>& font)
{
    m_defaultFont = font;
    QAction* entry = itemAtIndex(defaultIndex);
    // The size prints without decimals here, as %1.f has an empty precision: 12.0 reads 12.
    if (font)
        entry->setText(
            QStringLiteral("%1: %2 %3")
                .arg(fontPickerString("Default"), font->family(), QString::asprintf("%1.f", fontSize(*font))));
    else
        entry->setText(QStringLiteral("%1: %2").arg(fontPickerString("Default"), fontPickerString("Multiple Fonts")));
    update();
}

QFont PLFontPickerCell::convertFont(const std::optional<QFont>& font) const
{
    // Without a font from the owner the current font is the answer, or Qt's default when there is
    // none.
    if (!font)
        return m_currentFont.value_or(QFont());
    // Only the first difference found is applied. With 14 selected, a 12-point font changes size
    // alone, even if its family differs too. At equal size, or with no size selected, a matching
    // family lets the face be converted, and a different family leads to the family conversion at
    // the end.
    if (fontSize(*font) != m_selectedSize && m_selectedSize > 0)
        return convertFontToSize(*font, m_selectedSize);
    if (font->family() == m_selectedFamily) {
        if (fullFaceNameOfFont(*font) == m_selectedFace || m_selectedFace.isEmpty())
            return *font;
        return convertFontToFace(*font, m_selectedFace).value_or(*font);
    }
    if (m_selectedFamily.isEmpty())
        return *font;
    return convertFontToFamily(*font, m_selectedFamily).value_or(*font);
}

void PLFontPickerCell::chooseFont(const std::optional<QFont>& converted)
{
    // With a current font, an empty result means the conversion failed: it beeps and no action
    // runs. Without one it is expected, and the action still runs so the owner can convert its own
    // fonts.
    if (m_currentFont) {
        if (!converted) {
            QApplication::beep();
            return;
        }
        setCurrentFont(converted);
    }
    // The call names the base class, because this class's own itemChosen() returns early for
    // Current while no font is set.
    PLPopUpButton::itemChosen(itemAtIndex(currentIndex));
}

void PLFontPickerCell::itemChosen(QAction* item)
{
    if (item == nullptr)
        return;
    const int index = indexOfItem(item);
    if (index == defaultIndex || index == currentIndex) {
        const std::optional<QFont>& font = index == defaultIndex ? m_defaultFont : m_currentFont;
        // Default or Current standing for several fonts cannot be chosen; no action runs.
        if (!font)
            return;
        m_selectedFamily = font->family();
        m_selectedFace = fullFaceNameOfFont(*font);
        m_selectedSize = fontSize(*font);
        PLPopUpButton::itemChosen(item);
        return;
    }
    switch (FontChoice(item->data().toInt())) {
    case FontChoice::Family:
        m_selectedFamily = item->text();
        chooseFont(m_currentFont ? convertFontToFamily(*m_currentFont, m_selectedFamily) : std::nullopt);
        return;
    case FontChoice::Face:
        m_selectedFace = item->property("fullFaceName").toString();
        chooseFont(m_currentFont ? convertFontToFace(*m_currentFont, m_selectedFace) : std::nullopt);
        return;
    case FontChoice::Size:
        m_selectedSize = item->property("fontSize").toDouble();
        chooseFont(
            m_currentFont ? std::optional<QFont>(convertFontToSize(*m_currentFont, m_selectedSize)) : std::nullopt);
        return;
    }
}

void PLFontPickerCell::changeFont(const QFont& panelFont)
{
    // Without a current font the panel's font goes to the delegate as it is, and the size limit
    // below is not consulted.
    if (!m_currentFont) {
        if (m_delegate != nullptr)
            m_delegate->changePanelFont(panelFont);
        return;
    }
    // 36.0 itself passes; 36.5 beeps and leaves the font as it was.
    if (fontSize(panelFont) > largestPanelSize) {
        QApplication::beep();
        return;
    }
    setCurrentFont(panelFont);
    PLPopUpButton::itemChosen(itemAtIndex(currentIndex));
}

void PLFontPickerCell::changeAttributes()
{
    if (m_delegate != nullptr)
        m_delegate->changePanelAttributes();
}

void PLFontPickerCell::changeDocumentBackgroundColor()
{
    if (m_delegate != nullptr)
        m_delegate->changePanelDocumentColor();
}
