#pragma once

#include "controls/ui/PLColorPanel.h"
#include "controls/ui/PLPopUpButton.h"
#include "platform/PLNotificationCenter.h"

class PLColorMatrix;

/// The colour pop-up button's behaviour: it shows a swatch of the current colour; a press on its left
/// part links it to the shared colour panel (or unlinks it), the arrow part opens the menu of Default (0),
/// Current (2), the colour matrix (4) and "Other..." (6, tag −1). Mixed values of a multiple selection
/// show a gradient. Choices from the menu, the matrix or the linked panel run the action; values set in
/// code run nothing. Only one picker is linked to the panel at a time.
class PLColorPickerCell : public PLPopUpButton, public PLColorPanelDelegate
{
public:
    explicit PLColorPickerCell(QWidget* parent = nullptr);
    ~PLColorPickerCell() override;

    const PLColorPtr& currentColor() const { return m_currentColor; }
    /// Renews the Current entry, selects it and repaints; runs no action.
    void setCurrentColor(const PLColorPtr& color);
    const PLColorPtr& defaultColor() const { return m_defaultColor; }
    void setDefaultColor(const PLColorPtr& color);
    bool isMultiple() const { return m_isMultiple; }
    void setIsMultiple(bool flag);
    bool hasMultipleDefaultColors() const { return m_hasMultipleDefaultColors; }
    void setHasMultipleDefaultColors(bool flag);
    bool sendsColorAsObjectValue() const { return m_sendsColorAsObjectValue; }
    void setSendsColorAsObjectValue(bool flag) { m_sendsColorAsObjectValue = flag; }
    bool colorPanelActive() const { return m_colorPanelActive; }
    /// With `sendsColorAsObjectValue`: the current colour (after Default, a copy of the default colour
    /// becomes the current one); otherwise the index of the selected entry.
    QVariant objectValue();
    void setObjectValue(const QVariant& value);
    PLColorMatrix* colorMatrix() const { return m_matrix; }

    /// Lets go of the colour panel when this picker holds it (its window closes).
    void parentWindowWillClose();
    /// Links the picker to the panel and shows it with the current colour (white when none).
    void showColorPanel();
    /// What a press on the left part does: links or unlinks the panel.
    void toggleColorPanelLink();
    /// A pick in the matrix: closes the menu, takes the colour (the clear colour as none) and runs the action.
    void onColorPicked();

    void colorPanelDidChangeColor(const PLColorPtr& color) override;
    void colorPanelWillClose() override;

protected:
    void itemChosen(QAction* item) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    /// Where the press counts: subclasses first take the keyboard and select their row.
    virtual bool acceptsPress(QMouseEvent* event);
    void runAction();

private:
    void buildColorMenu();
    void updateDefaultEntry();
    void updateCurrentEntry();
    void unlinkColorPanel();

    PLColorPtr m_currentColor;
    PLColorPtr m_defaultColor;
    PLColorMatrix* m_matrix = nullptr;
    PLObserverToken m_panelObservation;
    bool m_isMultiple = false;
    bool m_hasMultipleDefaultColors = false;
    bool m_sendsColorAsObjectValue = false;
    bool m_colorPanelActive = false;
};
