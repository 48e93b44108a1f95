/*
 * Fills a pop-up button with colours: clear, the tag colours, an optional default and a last item,
 * Other, for any colour not listed. m_itemColors holds one entry for each menu row, null for
 * separators and the default item, so a menu index finds its colour. Choosing Other opens the
 * shared colour panel with this button as delegate, and the panel's changes come back through
 * colorPanelDidChangeColor.
 */
#include "controls/ui/PLSystemColorPickerCell.h"

#include "controls/PLSystemTagColors.h"
#include "platform/PLLocalizedString.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace {

QString tagColorString(const QString& key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), key);
}

} // namespace

PLSystemColorPickerCell::PLSystemColorPickerCell(QWidget* parent)
    : PLPopUpButton(parent)
{
    buildColorMenu();
}

PLSystemColorPickerCell::~PLSystemColorPickerCell()
{
    // The shared panel outlives this button and must not keep a pointer to it.
    parentWindowWillClose();
}

QString PLSystemColorPickerCell::colorNameForColor(const PLColorPtr& color)
{
    const QString key = PLSystemTagColors::nameKeyForColor(color);
    QString name = tagColorString(key);
    if (key == QLatin1String("Other..."))
        name.remove(QLatin1Char('.'));
    return name;
}

QImage PLSystemColorPickerCell::menuImageWithColor(const PLColorPtr& color)
{
    QImage image(20, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The half-pixel offset puts the one-pixel pen on whole pixels, so the frame fills the outer
    // rows and columns of the 20 by 12 image.
    const QRectF frame(0.5, 0.5, 19, 11);
    // Null and clear look the same: a white swatch with a diagonal line.
    const bool none = color == nullptr || *color == *PLColor::clearColor();
    if (!none) {
        QColor opaque = color->color();
        // The swatch shows a translucent colour at full strength.
        opaque.setAlphaF(1.0f);
        painter.fillRect(image.rect(), opaque);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(frame);
    if (none) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawLine(QPointF(0.5, 0.5), QPointF(19.5, 11.5));
    }
    return image;
}

QAction* PLSystemColorPickerCell::addColorItem(const QString& title, const PLColorPtr& color)
{
    QAction* item = addItem(title);
    item->setIcon(QPixmap::fromImage(menuImageWithColor(color)));
    m_itemColors.push_back(color);
    return item;
}

void PLSystemColorPickerCell::buildColorMenu()
{
    removeAllItems();
    m_itemColors.clear();
    addColorItem(colorNameForColor(PLColor::clearColor()), PLColor::clearColor());
    addSeparator();
    // Separators take a menu index too: clear is 0, this one 1 and the first tag colour 2. Without
    // the null entry all later colours would shift.
    m_itemColors.push_back(nullptr);
    for (const PLSystemTagColors::TagColor& tag : PLSystemTagColors::tagColors())
        addColorItem(tagColorString(tag.nameKey), tag.color);
    addSeparator();
    m_itemColors.push_back(nullptr);
    if (m_defaultColor != nullptr) {
        QAction* item = addColorItem(
            QStringLiteral("%1 (%2)").arg(tagColorString(QStringLiteral("Default")), colorNameForColor(m_defaultColor)),
            m_defaultColor);
        item->setData(specialItemTag);
        // With null here, the search in setCurrentColor passes this item by.
        m_itemColors.back() = nullptr; // the default item stands for no colour of its own
    }
    QAction* other = addColorItem(colorNameForColor(PLColor::whiteColor()), PLColor::whiteColor());
    other->setData(specialItemTag);
    selectItemAtIndex(0);
}

void PLSystemColorPickerCell::setDefaultColor(const PLColorPtr& color)
{
    // Read before the rebuild, which empties the colours and selects the clear item. A colour that
    // only Other held is not found afterwards and goes into Other again.
    const PLColorPtr current = currentColor();
    m_defaultColor = color;
    buildColorMenu();
    setCurrentColor(current);
}

PLColorPtr PLSystemColorPickerCell::currentColor() const
{
    const int index = indexOfSelectedItem();
    // A row without a colour, or no selection, reads as clear.
    if (index < 0 || index >= int(m_itemColors.size()) || m_itemColors[size_t(index)] == nullptr)
        return PLColor::clearColor();
    return m_itemColors[size_t(index)];
}

void PLSystemColorPickerCell::setCurrentColor(const PLColorPtr& color)
{
    const PLColorPtr wanted = color != nullptr ? color : PLColor::clearColor();
    // Searches from the end and compares by value, so Other wins over an earlier item of the same
    // colour; after a rebuild, white is found there.
    for (int index = int(m_itemColors.size()) - 1; index >= 0; --index) {
        const PLColorPtr& itemColor = m_itemColors[size_t(index)];
        if (itemColor != nullptr && *itemColor == *wanted) {
            selectItemAtIndex(index);
            return;
        }
    }
    // Other holds any further colour, under its own title.
    const int other = otherIndex();
    // Other keeps one colour at a time; the former one is lost.
    m_itemColors[size_t(other)] = wanted;
    itemAtIndex(other)->setIcon(QPixmap::fromImage(menuImageWithColor(wanted)));
    selectItemAtIndex(other);
}

void PLSystemColorPickerCell::itemChosen(QAction* item)
{
    const int index = indexOfItem(item);
    // The default item acts as a shortcut: the selection moves to the item with that colour, or to
    // Other when no item has it.
    if (index >= 0 && index == defaultIndex()) {
        setCurrentColor(m_defaultColor);
        return;
    }
    // Other is selected first, so the panel opens with its colour. With this button as the timer's
    // context, the call is dropped if the button is destroyed within the 100 ms.
    if (index >= 0 && index == otherIndex()) {
        selectItemAtIndex(index);
        // After the menu has closed.
        QTimer::singleShot(100, this, [this] { showColorPanel(); });
        return;
    }
    PLPopUpButton::itemChosen(item);
}

void PLSystemColorPickerCell::showColorPanel()
{
    const PLColorPtr color = indexOfSelectedItem() >= 0 ? currentColor() : PLColor::whiteColor();
    PLColorPanel& panel = PLColorPanel::shared();
    panel.setDelegate(this);
    panel.setColor(color);
    panel.orderFront(this);
}

void PLSystemColorPickerCell::colorPanelDidChangeColor(const PLColorPtr& color)
{
    setCurrentColor(color != nullptr ? color->copy() : nullptr);
    // Calls the base version on purpose: the override would take a selected Other for a new choice
    // and open the panel again.
    PLPopUpButton::itemChosen(selectedItem());
}

void PLSystemColorPickerCell::colorPanelWillClose()
{
    // Another picker may have taken over the panel since, and its delegate must stay.
    if (PLColorPanel::shared().delegate() == this)
        PLColorPanel::shared().setDelegate(nullptr);
}

void PLSystemColorPickerCell::parentWindowWillClose()
{
    // The destructor calls this as well; a second call finds the delegate already changed and does
    // nothing.
    if (PLColorPanel::shared().delegate() == this)
        PLColorPanel::shared().setDelegate(nullptr);
}
