#pragma once

#include "controls/ui/PLColorPanel.h"
#include "controls/ui/PLPopUpButton.h"

#include <QImage>

#include <vector>

/// The pop-up of the named tag colours: None, the ten tag colours, the default colour (while one is set)
/// and Other, which opens the colour panel and holds a colour that is none of the named ones. The resource
/// type tints are chosen with it.
class PLSystemColorPickerCell : public PLPopUpButton, public PLColorPanelDelegate
{
public:
    static constexpr int specialItemTag = -2;

    explicit PLSystemColorPickerCell(QWidget* parent = nullptr);
    ~PLSystemColorPickerCell() override;

    const PLColorPtr& defaultColor() const { return m_defaultColor; }
    /// Rebuilds the menu (dropping a custom colour of Other).
    void setDefaultColor(const PLColorPtr& color);
    /// The colour of the selected item; the clear colour when none is selected.
    PLColorPtr currentColor() const;
    /// Selects the last item of that colour (none: the clear colour); a colour without an item goes to
    /// Other, which shows it.
    void setCurrentColor(const PLColorPtr& color);
    /// The localized name of a colour (Other without its dots for any other colour).
    static QString colorNameForColor(const PLColorPtr& color);
    /// The 20 x 12 swatch of an item.
    static QImage menuImageWithColor(const PLColorPtr& color);

    void showColorPanel();
    void parentWindowWillClose();
    void colorPanelDidChangeColor(const PLColorPtr& color) override;
    void colorPanelWillClose() override;

protected:
    void itemChosen(QAction* item) override;

private:
    void buildColorMenu();
    QAction* addColorItem(const QString& title, const PLColorPtr& color);
    int otherIndex() const { return numberOfItems() - 1; }
    int defaultIndex() const { return m_defaultColor != nullptr ? numberOfItems() - 2 : -1; }

    PLColorPtr m_defaultColor;
    /// The colour each item stands for (none for separators and the default item).
    std::vector<PLColorPtr> m_itemColors;
};
