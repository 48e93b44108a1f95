#pragma once

#include "format/ui/PLStyleEditAdvancedBaseController.h"
#include "styles/PLBoxStyle.h"

class PLColorPicker;
class PLFontPicker;
class QComboBox;
class QPushButton;

/// The part editor of the network-diagram boxes: shape, fill and stroke colours, and the font and colour of
/// the box texts, each written through the box style's own setter (one undo step and one notification
/// each), and a reset of the box part to the default of its type.
class PLStyleEditAdvancedBoxController : public PLStyleEditAdvancedBaseController
{
public:
    explicit PLStyleEditAdvancedBoxController(QObject* parent = nullptr);
    ~PLStyleEditAdvancedBoxController() override;

    void setupView() override;
    void initInputs() override;
    void clearInputs() override;

    // Actions; each does nothing while the editor fills its controls or has no box style.
    void onShapeStyleDidChange();
    void onFillColorDidChange();
    void onStrokeColorDidChange();
    void onFontChanged();
    void onFontColorChanged();
    void onResetClicked();

    bool inInit() const { return m_inInit; }
    const PLBoxStylePtr& boxStyle() const { return m_boxStyle; }
    const PLBoxStylePtr& defaultStyle() const { return m_defaultStyle; }
    QComboBox* pbShapeStyle() const { return m_pbShapeStyle; }
    PLColorPicker* cpFillColor() const { return m_cpFillColor; }
    PLColorPicker* cpStrokeColor() const { return m_cpStrokeColor; }
    PLFontPicker* fpFont() const { return m_fpFont; }
    PLColorPicker* fontColor() const { return m_fontColor; }
    QPushButton* btnReset() const { return m_btnReset; }

private:
    /// A part editor that forgot its style (hidden) keeps its part until the next set-up, but edits nothing.
    bool ignoresActions() const { return m_inInit || !m_boxStyle || !currentStyle(); }
    /// The fill and stroke pickers: the default entry writes the default when it differs (the picker then
    /// shows it), another choice the picker's colour when it differs; a missing colour beeps and refills.
    void applyBoxColor(
        PLColorPicker* picker, PLColorPtr (PLBoxStyle::*getter)() const, void (PLBoxStyle::*setter)(const PLColorPtr&));
    /// Stores the box's text attributes with only the font or the colour replaced, when it changes.
    void storeTextAttributes(const PLTextAttributes& attributes);

    bool m_inInit = false;
    PLBoxStylePtr m_boxStyle;
    PLBoxStylePtr m_defaultStyle;
    QComboBox* m_pbShapeStyle = nullptr;
    PLColorPicker* m_cpFillColor = nullptr;
    PLColorPicker* m_cpStrokeColor = nullptr;
    PLFontPicker* m_fpFont = nullptr;
    PLColorPicker* m_fontColor = nullptr;
    QPushButton* m_btnReset = nullptr;
};
