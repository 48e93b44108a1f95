#pragma once

#include "format/PLStyleEditRules.h"
#include "format/ui/PLStyleEditBaseController.h"
#include "styles/PLColor.h"

#include <QPixmap>

class PLColorPicker;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

/// The simple style editor: a few summary settings that each change several properties of the style in one
/// undo step — the colours of table text; the colours, shape and right-hand text of Gantt bars; the colours
/// and shape of network boxes; the name of a custom style; and a reset of the sections shown.
class PLStyleEditSimpleController : public PLStyleEditBaseController
{
public:
    explicit PLStyleEditSimpleController(QObject* parent = nullptr);
    ~PLStyleEditSimpleController() override;

    void setupView() override;
    void initInputs() override;
    void clearInputs() override;
    void viewDidHide() override;
    void focusFirstControl() override;

    // Actions, each ignored while the editor fills its controls.
    void styleNameDidChange();
    void textTextBackgroundChanged();
    void textTextColorChanged();
    void barTextBackgroundChanged();
    void barTextColorChanged();
    void barColorChanged();
    void barTypeChanged();
    void barTextChanged();
    void boxColorChanged();
    void boxTextColorChanged();
    void boxTypeChanged();
    void btnResetClicked();
    /// Whether the name field may end its edit: not with an empty name (beep and error message).
    bool nameShouldEndEditing(const QString& text);

    /// The captions the bar-text field offers: the project's task columns, sorted.
    QStringList barTextCaptions() const;
    /// Inline completion of the bar-text field: the first caption that begins with the typed text.
    void completeBarText(const QString& typed);

    /// The image of a bar-type entry, drawn as the chart draws that shape.
    static QPixmap barTypeImage(int preset);

    bool inInit() const { return m_inInit; }
    const PLSimpleEditorSections& sections() const { return m_sections; }
    QWidget* contentView() const { return m_container; }
    QWidget* nameContainer() const { return m_nameContainer; }
    QWidget* textContainer() const { return m_textContainer; }
    QWidget* barContainer() const { return m_barContainer; }
    QWidget* boxContainer() const { return m_boxContainer; }
    QLineEdit* edtName() const { return m_edtName; }
    PLColorPicker* cpTextBackgroundColor() const { return m_cpTextBackgroundColor; }
    PLColorPicker* cpTextTextColor() const { return m_cpTextTextColor; }
    PLColorPicker* cpBarBackgroundColor() const { return m_cpBarBackgroundColor; }
    PLColorPicker* cpBarTextColor() const { return m_cpBarTextColor; }
    PLColorPicker* cpBarColor() const { return m_cpBarColor; }
    QComboBox* pbBarType() const { return m_pbBarType; }
    QComboBox* edtBarText() const { return m_edtBarText; }
    PLColorPicker* cpBoxColor() const { return m_cpBoxColor; }
    PLColorPicker* cpBoxTextColor() const { return m_cpBoxTextColor; }
    QComboBox* pbBoxType() const { return m_pbBoxType; }
    QPushButton* btnReset() const { return m_btnReset; }

private:
    class InitScope;
    /// The default values of the style's type, theme and family.
    struct Defaults
    {
        PLColorPtr cellColor;
        PLColorPtr fontColor;
        PLColorPtr barColor;
        PLColorPtr boxColor;
        PLColorPtr boxTextColor;
    };
    Defaults defaults() const;
    void buildView();
    PLColorPicker* makePicker(void (PLStyleEditSimpleController::*action)());
    /// The colour a picker applies: the default after its default entry, else a copy of its colour.
    static PLColorPtr pickedColor(PLColorPicker* picker, const PLColorPtr& defaultColor);
    /// Applies a colour that must not be missing: a missing one beeps and refills the controls.
    void applyRequiredColor(
        PLColorPicker* picker, const PLColorPtr& defaultColor, void (PLStyle::*change)(const PLColorPtr&));
    bool ignoresActions() const { return m_inInit || !currentStyle(); }
    void postStylesDidChange() const;
    PLDocumentInterface* configDocument() const;

    bool m_inInit = false;
    PLSimpleEditorSections m_sections;
    QWidget* m_container = nullptr;
    QWidget* m_nameContainer = nullptr;
    QWidget* m_textContainer = nullptr;
    QWidget* m_barContainer = nullptr;
    QWidget* m_boxContainer = nullptr;
    QFrame* m_textSeparator = nullptr;
    QFrame* m_barSeparator = nullptr;
    QFrame* m_boxSeparator = nullptr;
    QLineEdit* m_edtName = nullptr;
    PLColorPicker* m_cpTextBackgroundColor = nullptr;
    PLColorPicker* m_cpTextTextColor = nullptr;
    PLColorPicker* m_cpBarBackgroundColor = nullptr;
    PLColorPicker* m_cpBarTextColor = nullptr;
    PLColorPicker* m_cpBarColor = nullptr;
    QComboBox* m_pbBarType = nullptr;
    QComboBox* m_edtBarText = nullptr;
    PLColorPicker* m_cpBoxColor = nullptr;
    PLColorPicker* m_cpBoxTextColor = nullptr;
    QComboBox* m_pbBoxType = nullptr;
    QPushButton* m_btnReset = nullptr;
};
