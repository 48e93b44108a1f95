/*
 * Builds a pop-up button whose menu offers the default and current shadow, an editing pane and a
 * colour submenu, and whose face pictures the current shadow. The default shadow and picked
 * colours are handed to m_props, while updateGui() refreshes the rows and the face from
 * currentShadow(). An edit is reported as if the Current row had been chosen. Rows are looked up
 * by fixed index, so the menu must be built before anything refreshes them.
 */
#include "controls/ui/PLShadowPickerCell.h"

#include "controls/ui/PLColorMatrix.h"
#include "platform/PLLocalizedString.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>

#include <cmath>

namespace {

QString shadowPickerString(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key));
}

} // namespace

PLShadowPickerCell::PLShadowPickerCell(QWidget* parent)
    : PLPopUpButton(parent)
    , m_props(new PLShadowPropsViewController)
{
    // The menu embeds m_props, which the initializer list has already created. It comes before the
    // delegate is set because updateGui() dereferences the rows.
    buildShadowMenu();
    selectItemAtIndex(currentIndex);
    m_props->setDelegate(this);
    m_props->setCurrentShadow(std::nullopt);
}

// Without a shadow the image is the bar alone. An offset height of 2 draws the shadow two pixels
// higher, and a shadow colour that is not valid falls back to translucent black.
QImage PLShadowPickerCell::menuImageWithShadow(const std::optional<PLShadow>& shadow)
{
    QImage image(28, 17, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF bar(7, 7, 14, 3);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (shadow) {
        // The bar's shape in the shadow colour, blurred by scaling it down and up again, under the bar.
        QImage shape(image.size(), QImage::Format_ARGB32_Premultiplied);
        shape.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the shape is scaled and replaced.
            QPainter tint(&shape);
            tint.fillRect(bar, shadow->color.isValid() ? shadow->color : QColor(0, 0, 0, 85));
        }
        // The radius is the divisor for shrinking: 4 turns 28 x 17 into 7 x 4 before enlarging.
        // Below 1 the shape stays sharp, and the cap of 8 keeps the picture from dissolving.
        const double blur = std::clamp(shadow->blurRadius, 0.0, 8.0);
        if (blur >= 1.0) {
            const QSize small(std::max(1, int(image.width() / blur)), std::max(1, int(image.height() / blur)));
            shape = shape.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // Offsets point up (y-up); the image's y runs down.
        painter.drawImage(QPointF(shadow->offset.width(), -shadow->offset.height()), shape);
    }
    painter.fillRect(bar, Qt::black);
    return image;
}

QImage PLShadowPickerCell::menuImageWithColor(const QColor& color)
{
    QImage image(28, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(image.rect(), color.isValid() ? color : QColor(Qt::white));
    painter.setPen(QPen(Qt::black, 1));
    // Half-pixel coordinates centre the one-pixel pen on the outermost pixels, so the frame fits
    // the 28 x 8 image exactly.
    painter.drawRect(QRectF(0.5, 0.5, 27, 7));
    return image;
}

// The order of the rows, separators included, has to agree with defaultIndex, currentIndex and
// colorIndex; adding or moving a row means checking all three.
void PLShadowPickerCell::buildShadowMenu()
{
    removeAllItems();
    addItem(QStringLiteral("%1 (%2)").arg(shadowPickerString("Default"), shadowPickerString("None")));
    addSeparator();
    addItem(QStringLiteral("%1 (%2)").arg(shadowPickerString("Current"), shadowPickerString("None")));
    addSeparator();
    auto* pane = new QWidgetAction(menu());
    pane->setText(shadowPickerString("Shadow"));
    pane->setDefaultWidget(m_props);
    menu()->addAction(pane);
    addSeparator();
    auto* colorMenu = new QMenu(shadowPickerString("Color"), menu());
    auto* matrixItem = new QWidgetAction(colorMenu);
    matrixItem->setText(shadowPickerString("Color"));
    m_matrix = new PLColorMatrix;
    m_matrix->setAction([this](PLColorMatrix*) { onColorPicked(); });
    matrixItem->setDefaultWidget(m_matrix);
    colorMenu->addAction(matrixItem);
    QAction* colorEntry = menu()->addMenu(colorMenu);
    colorEntry->setIcon(QPixmap::fromImage(menuImageWithColor(Qt::black)));
}

// Only the Default row changes here; the face and the Current row are left to updateGui().
void PLShadowPickerCell::setDefaultShadow(const std::optional<PLShadow>& shadow)
{
    m_props->setDefaultShadow(shadow);
    m_haveDefaultShadow = shadow.has_value();
    QAction* entry = itemAtIndex(defaultIndex);
    entry->setText(m_haveDefaultShadow
            ? shadowPickerString("Default")
            : QStringLiteral("%1 (%2)").arg(shadowPickerString("Default"), shadowPickerString("None")));
    entry->setIcon(QPixmap::fromImage(menuImageWithShadow(shadow)));
}

// Clicking a widget embedded in a menu does not close that menu, so the open menus are closed by
// hand. The walk up the parents starts at the matrix and closes each menu on the way, before the
// colour is applied.
void PLShadowPickerCell::onColorPicked()
{
    for (QWidget* open = m_matrix->parentWidget(); open != nullptr; open = open->parentWidget()) {
        if (auto* openMenu = qobject_cast<QMenu*>(open))
            openMenu->close();
    }
    menu()->close();
    m_props->setShadowColor(m_matrix->selectedColor());
}

// Brings the Current row, the colour row and the button's face in line with the current shadow. It
// also selects the Current row, even if another one was selected before.
void PLShadowPickerCell::updateGui()
{
    const std::optional<PLShadow>& shadow = currentShadow();
    QAction* current = itemAtIndex(currentIndex);
    current->setText(shadow ? shadowPickerString("Current")
                            : QStringLiteral("%1 (%2)").arg(shadowPickerString("Current"), shadowPickerString("None")));
    current->setIcon(QPixmap::fromImage(menuImageWithShadow(shadow)));
    selectItemAtIndex(currentIndex);
    QAction* color = itemAtIndex(colorIndex);
    if (shadow) {
        QColor opaque = shadow->color.isValid() ? shadow->color : QColor(Qt::black);
        // The swatch ignores transparency so that a faint shadow still shows a clear colour: black
        // at alpha 85 appears as solid black.
        opaque.setAlphaF(1.0f);
        color->setIcon(QPixmap::fromImage(menuImageWithColor(opaque)));
        color->setEnabled(true);
        m_displayedTitle = shadowPickerString("Enabled");
    } else {
        // With no shadow there is nothing to colour. The row keeps its last swatch and is only
        // disabled.
        color->setEnabled(false);
        m_displayedTitle = shadowPickerString("None");
    }
    m_displayedIcon = QPixmap::fromImage(menuImageWithShadow(shadow));
    update();
}

void PLShadowPickerCell::shadowDidChange()
{
    // The qualified call runs the base class's handling directly, bypassing any override of
    // itemChosen().
    PLPopUpButton::itemChosen(itemAtIndex(currentIndex));
}

QString PLShadowPickerCell::displayedTitle() const
{
    // The face shows the text cached by updateGui(), "Enabled" or "None", rather than the title of
    // the selected row.
    return m_displayedTitle;
}

QIcon PLShadowPickerCell::displayedIcon() const
{
    return m_displayedIcon;
}
