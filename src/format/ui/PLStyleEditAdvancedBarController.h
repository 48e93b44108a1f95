#pragma once

#include "controls/ui/PLFontPickerCell.h"
#include "format/PLBarPartItem.h"
#include "format/PLStyleEditRules.h"
#include "format/ui/PLStyleEditAdvancedBaseController.h"
#include "styles/PLBarStyle.h"

#include <QPixmap>

#include <functional>
#include <optional>

class PLBarPartsOutlineView;
class PLColorPicker;
class PLFontPicker;
class PLShadowPicker;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;

/// The part editor of the Gantt bars: a tree of the bar's parts (the two line endings, the normal, progress
/// and baseline bars, the five texts) beside the tab of the selected part, and a general tab for the row
/// background, the bar shadow and one font for all five texts. Every control writes one property through
/// the bar style's own setter, only when the value differs (colours and fonts by value); the bar font writes
/// the five texts as one undo step with one notification.
class PLStyleEditAdvancedBarController : public PLStyleEditAdvancedBaseController, public PLFontPickerDelegate
{
public:
    using AttributesConverter = std::function<PLTextAttributes(const PLTextAttributes&)>;

    explicit PLStyleEditAdvancedBarController(QObject* parent = nullptr);
    ~PLStyleEditAdvancedBarController() override;

    void setupView() override;
    void initInputs() override;
    void clearInputs() override;

    /// The image of a bar shape entry (0 to 7) and of a line ending entry (0 to 20), drawn as the chart
    /// draws them.
    static QPixmap barShapeImage(int shape);
    static QPixmap lineEndingImage(int shape);

    /// The bar type the selected part edits.
    int32_t curBarType() const { return plBarPartBarType(m_currentBarPart); }
    uint64_t currentBarPart() const { return m_currentBarPart; }
    /// Selects the row of a part (none for an unknown part) and shows its tab.
    void selectPart(uint64_t part);
    /// The tab on show.
    PLBarPartTab currentTab() const;

    // Actions; each does nothing while the editor fills its controls or has no bar style.
    void onBackgroundColorChanged();
    void onShadowChanged();
    void onBarFontChanged();
    void onBarShapeChanged();
    void onDrawFillChanged();
    void onDrawStrokeChanegd();
    void onFillColorChanged();
    void onStrokeColorChanged();
    void onBarEndingShapeChanged();
    void onBarEndingDrawFillChanged();
    void onBarEndingDrawStrokeChanegd();
    void onBarEndingFillColorChanged();
    void onBarEndingStrokeColorChanged();
    void onBarTextFormatChanged();
    void onBarTextColorChanged();
    void onBarTextFontChanged();
    void onBarTextShadowChanged();
    void onResetClicked();

    // The font panel opened from the text font picker.
    void changePanelFont(const QFont&) override { }
    /// Converts the selected text's attributes with the picker's own conversion.
    void changePanelAttributes() override;
    /// Converts the selected text's attributes with `convert` and stores them when they change.
    void changePanelAttributes(const AttributesConverter& convert);
    void changePanelDocumentColor() override { }

    /// The captions the format field offers: the project's task columns, sorted.
    QStringList formatCaptions() const;

    bool inInit() const { return m_inInit; }
    const PLBarStylePtr& barStyle() const { return m_barStyle; }
    const PLBarStylePtr& defaultStyle() const { return m_defaultStyle; }
    const PLBarPartItemPtr& rootNode() const { return m_rootNode; }
    const std::optional<PLTextAttributes>& currentTextAttributes() const { return m_currentTextAttributes; }
    PLBarPartsOutlineView* outlineView() const { return m_outlineView; }
    QStackedWidget* tabView() const { return m_tabView; }
    PLColorPicker* backgroundColorPicker() const { return m_backgroundColorPicker; }
    PLShadowPicker* shadowPicker() const { return m_shadowPicker; }
    PLFontPicker* barFontPicker() const { return m_barFontPicker; }
    QComboBox* barShape() const { return m_barShape; }
    QCheckBox* drawFill() const { return m_drawFill; }
    PLColorPicker* fillColor() const { return m_fillColor; }
    QCheckBox* drawStroke() const { return m_drawStroke; }
    PLColorPicker* strokeColor() const { return m_strokeColor; }
    QComboBox* barEndingShape() const { return m_barEndingShape; }
    QCheckBox* drawBarEndingFill() const { return m_drawBarEndingFill; }
    PLColorPicker* barEndingFillColor() const { return m_barEndingFillColor; }
    QCheckBox* drawBarEndingStroke() const { return m_drawBarEndingStroke; }
    PLColorPicker* barEndingStrokeColor() const { return m_barEndingStrokeColor; }
    QComboBox* barTextFormat() const { return m_barTextFormat; }
    PLColorPicker* barTextColorPicker() const { return m_barTextColorPicker; }
    PLFontPicker* barTextFontPicker() const { return m_barTextFontPicker; }
    PLShadowPicker* barTextShadowPicker() const { return m_barTextShadowPicker; }
    QPushButton* btnReset() const { return m_btnReset; }

private:
    void buildView();
    QWidget* buildGeneralTab();
    QWidget* buildBarTab();
    QWidget* buildEndingTab();
    QWidget* buildTextTab();
    void buildPartModel();
    void attachOutline(bool attach);
    void outlineSelectionDidChange();
    uint64_t selectedPart() const;
    /// A part editor that forgot its style (hidden) keeps its part until the next set-up, but edits nothing.
    bool ignoresActions() const { return m_inInit || !m_barStyle || !currentStyle(); }
    /// The selected text; none while no text part is selected.
    std::optional<PLBarTextPosition> selectedText() const;
    bool startEndingSelected() const { return m_currentBarPart == uint64_t(PLBarPart::Start); }
    /// A fresh default of the bar style's type in the project's present theme and family.
    PLBarStylePtr freshDefaultStyle() const;
    /// The picker's colour for a choice other than the default entry; a missing one beeps, refills the
    /// controls and answers null.
    PLColorPtr requiredPickedColor(PLColorPicker* picker);
    void fillTextPickers();
    void completeFormat(const QString& typed);

    PLBarPartItemPtr m_rootNode;
    bool m_inInit = false;
    PLBarStylePtr m_barStyle;
    PLBarStylePtr m_defaultStyle;
    uint64_t m_currentBarPart = 0;
    std::optional<PLTextAttributes> m_currentTextAttributes;

    QStandardItemModel* m_partModel = nullptr;
    PLBarPartsOutlineView* m_outlineView = nullptr;
    bool m_outlineAttached = false;
    QStackedWidget* m_tabView = nullptr;
    QList<QLabel*> m_labels;
    PLColorPicker* m_backgroundColorPicker = nullptr;
    PLShadowPicker* m_shadowPicker = nullptr;
    PLFontPicker* m_barFontPicker = nullptr;
    QComboBox* m_barShape = nullptr;
    QCheckBox* m_drawFill = nullptr;
    PLColorPicker* m_fillColor = nullptr;
    QCheckBox* m_drawStroke = nullptr;
    PLColorPicker* m_strokeColor = nullptr;
    QComboBox* m_barEndingShape = nullptr;
    QCheckBox* m_drawBarEndingFill = nullptr;
    PLColorPicker* m_barEndingFillColor = nullptr;
    QCheckBox* m_drawBarEndingStroke = nullptr;
    PLColorPicker* m_barEndingStrokeColor = nullptr;
    QComboBox* m_barTextFormat = nullptr;
    PLColorPicker* m_barTextColorPicker = nullptr;
    PLFontPicker* m_barTextFontPicker = nullptr;
    PLShadowPicker* m_barTextShadowPicker = nullptr;
    QPushButton* m_btnReset = nullptr;
};
