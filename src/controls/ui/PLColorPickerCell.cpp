/*
 * Keeps a colour in step between a pop-up menu, a matrix of swatches and the colour panel shared
 * with other pickers. A pick in the matrix or a change in the panel first becomes the current
 * colour, with the Current entry selected, and then runs the action, so a handler that calls
 * objectValue() reads the new colour. The panel holds one delegate; showing it takes that place
 * and posts a notification by which the picker linked before clears its own flag.
 */
#include "controls/ui/PLColorPickerCell.h"

#include "controls/PLColorPickerGeometry.h"
#include "controls/ui/PLColorMatrix.h"
#include "platform/PLLocalizedString.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWidgetAction>

namespace {

QString colorPickerString(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key));
}

} // namespace

PLColorPickerCell::PLColorPickerCell(QWidget* parent)
    : PLPopUpButton(parent)
{
    buildColorMenu();
    selectItemAtIndex(PLColorPickerGeometry::currentIndex);
    m_panelObservation = PLNotificationCenter::defaultCenter().observe(
        PLColorPanel::didSelectColorPanelNotification(), nullptr, [this](const PLNotification& notification) {
            // Another picker took the panel.
            if (notification.object != this && m_colorPanelActive) {
                m_colorPanelActive = false;
                update();
            }
        });
}

PLColorPickerCell::~PLColorPickerCell()
{
    // The panel must not keep this picker as its delegate once it is gone.
    parentWindowWillClose();
}

void PLColorPickerCell::buildColorMenu()
{
    // Separators take up indexes too, so Current lands on 2 and not 1. An entry added or moved
    // here must be matched in PLColorPickerGeometry, whose indexes the update methods use.
    removeAllItems();
    addItem(colorPickerString("Default"));
    addSeparator();
    addItem(colorPickerString("Current"));
    addSeparator();
    auto* matrixItem = new QWidgetAction(menu());
    matrixItem->setText(QStringLiteral("Colors"));
    m_matrix = new PLColorMatrix;
    m_matrix->setAction([this](PLColorMatrix*) { onColorPicked(); });
    // The action owns its default widget, so m_matrix is only borrowed and lives as long as the
    // menu entry.
    matrixItem->setDefaultWidget(m_matrix);
    menu()->addAction(matrixItem);
    addSeparator();
    // The dots are taken off and put back, so that the label ends in exactly three whether or not
    // the translation has them: "Other" and "Other..." both give "Other...".
    addItem(colorPickerString("Other...").remove(QLatin1Char('.')) + QStringLiteral("..."),
        PLColorPickerGeometry::otherTag);
    updateDefaultEntry();
    updateCurrentEntry();
}

void PLColorPickerCell::updateDefaultEntry()
{
    QAction* entry = itemAtIndex(PLColorPickerGeometry::defaultIndex);
    entry->setText(m_hasMultipleDefaultColors
            ? QStringLiteral("%1: %2").arg(colorPickerString("Default"), colorPickerString("Multiple Colors"))
            : colorPickerString("Default"));
    entry->setIcon(
        QPixmap::fromImage(PLColorPickerGeometry::menuImageWithColor(m_defaultColor, m_hasMultipleDefaultColors)));
}

void PLColorPickerCell::updateCurrentEntry()
{
    QAction* entry = itemAtIndex(PLColorPickerGeometry::currentIndex);
    entry->setText(m_isMultiple
            ? QStringLiteral("%1: %2").arg(colorPickerString("Current"), colorPickerString("Multiple Colors"))
            : colorPickerString("Current"));
    entry->setIcon(QPixmap::fromImage(PLColorPickerGeometry::menuImageWithColor(m_currentColor, m_isMultiple)));
}

void PLColorPickerCell::setCurrentColor(const PLColorPtr& color)
{
    m_currentColor = color;
    updateCurrentEntry();
    // With Default still selected, objectValue() would replace the new colour with a copy of the
    // default one.
    selectItemAtIndex(PLColorPickerGeometry::currentIndex);
    update();
}

void PLColorPickerCell::setDefaultColor(const PLColorPtr& color)
{
    m_defaultColor = color;
    updateDefaultEntry();
}

void PLColorPickerCell::setIsMultiple(bool flag)
{
    m_isMultiple = flag;
    updateCurrentEntry();
    update();
}

void PLColorPickerCell::setHasMultipleDefaultColors(bool flag)
{
    m_hasMultipleDefaultColors = flag;
    updateDefaultEntry();
}

QVariant PLColorPickerCell::objectValue()
{
    if (!m_sendsColorAsObjectValue)
        return indexOfSelectedItem();
    // Reading the value is not passive here: with Default selected it overwrites m_currentColor.
    // The copy keeps the current colour an object apart from m_defaultColor; with no default
    // colour the result is an invalid QVariant.
    if (indexOfSelectedItem() == PLColorPickerGeometry::defaultIndex)
        m_currentColor = m_defaultColor != nullptr ? m_defaultColor->copy() : nullptr;
    return m_currentColor != nullptr ? QVariant::fromValue(m_currentColor->color()) : QVariant();
}

void PLColorPickerCell::setObjectValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QColor) {
        setCurrentColor(PLColor::colorWithColor(value.value<QColor>()));
        return;
    }
    if (value.canConvert<int>())
        selectItemAtIndex(value.toInt());
}

void PLColorPickerCell::runAction()
{
    const int index = indexOfSelectedItem();
    // Calls the base method by name to get past this class's override, which would open the panel
    // for the "Other..." entry.
    PLPopUpButton::itemChosen(itemAtIndex(index));
}

void PLColorPickerCell::itemChosen(QAction* item)
{
    if (item == nullptr)
        return;
    if (item->data().isValid() && item->data().toInt() == PLColorPickerGeometry::otherTag) {
        showColorPanel();
        return;
    }
    PLPopUpButton::itemChosen(item);
}

void PLColorPickerCell::onColorPicked()
{
    // The whole menu chain closes, as after a choice of an ordinary entry.
    for (QWidget* menuWidget = menu(); menuWidget != nullptr;) {
        auto* open = qobject_cast<QMenu*>(menuWidget);
        if (open == nullptr)
            break;
        open->close();
        menuWidget = open->parentWidget();
    }
    PLColorPtr picked = m_matrix->selectedColor();
    // The pointers are dereferenced so that the colours are compared, not the objects.
    if (picked != nullptr && *picked == *PLColor::clearColor())
        picked = nullptr;
    setCurrentColor(picked);
    runAction();
}

void PLColorPickerCell::showColorPanel()
{
    if (m_currentColor == nullptr)
        setCurrentColor(PLColor::whiteColor());
    PLColorPanel& panel = PLColorPanel::shared();
    panel.setDelegate(this);
    panel.setColor(m_currentColor);
    panel.orderFront(this);
    m_colorPanelActive = true;
    setColorPickerPanelActive(true);
    // When a colour was already set, setCurrentColor() was not called above, so Default could
    // still be selected here.
    selectItemAtIndex(PLColorPickerGeometry::currentIndex);
    update();
    // Posted last, with this picker as its object: the observer set up in the constructor ignores
    // a picker's own post and switches the others off.
    PLNotificationCenter::defaultCenter().post(PLColorPanel::didSelectColorPanelNotification(), this);
}

void PLColorPickerCell::unlinkColorPanel()
{
    PLColorPanel& panel = PLColorPanel::shared();
    // Another picker may have taken the panel since; its link must survive.
    if (panel.delegate() == this)
        panel.setDelegate(nullptr);
}

void PLColorPickerCell::toggleColorPanelLink()
{
    if (m_colorPanelActive) {
        m_colorPanelActive = false;
        setColorPickerPanelActive(false);
        unlinkColorPanel();
        update();
        return;
    }
    showColorPanel();
}

void PLColorPickerCell::colorPanelDidChangeColor(const PLColorPtr& color)
{
    // The copy keeps later changes of the panel's own colour object out of this picker.
    setCurrentColor(color != nullptr ? color->copy() : nullptr);
    runAction();
}

void PLColorPickerCell::colorPanelWillClose()
{
    unlinkColorPanel();
    m_colorPanelActive = false;
    setColorPickerPanelActive(false);
    update();
}

void PLColorPickerCell::parentWindowWillClose()
{
    if (!m_colorPanelActive || PLColorPanel::shared().delegate() != this)
        return;
    unlinkColorPanel();
    m_colorPanelActive = false;
    setColorPickerPanelActive(false);
}

bool PLColorPickerCell::acceptsPress(QMouseEvent*)
{
    return isEnabled();
}

void PLColorPickerCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !acceptsPress(event))
        return;
    event->accept();
    // Where the two rectangles overlap, the arrow part wins and the menu opens.
    if (PLColorPickerGeometry::titleRectForBounds(QRectF(rect())).contains(event->position())
        && !PLColorPickerGeometry::buttonRectForBounds(QRectF(rect())).contains(event->position())) {
        toggleColorPanelLink();
        return;
    }
    showPopUp();
}

void PLColorPickerCell::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = false;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (m_colorPanelActive) {
        // The left part looks pressed while the panel is linked.
        painter.save();
        // The same control is drawn again, sunken, but clipped to the left part so that the arrow
        // keeps its normal look.
        painter.setClipRect(PLColorPickerGeometry::titleRectForBounds(QRectF(rect())));
        option.state |= QStyle::State_Sunken;
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.restore();
    }
    if (!isEnabled())
        return;
    const bool inTable = qobject_cast<QAbstractItemView*>(parentWidget()) != nullptr;
    PLColorPickerGeometry::drawSwatch(
        painter, PLColorPickerGeometry::imageRectForBounds(QRectF(rect()), inTable), m_currentColor, m_isMultiple);
}
