/*
 * Builds a single panel with name, text, bar and box sections and edits the current style through
 * it. setupView() decides which sections show and keeps that choice in m_sections; initInputs()
 * fills only those, so it relies on setupView() having run for the same style and view. From then
 * on a control's callback or signal leads to an action that reads the control and writes to the
 * style. Code that fills controls does so inside an InitScope, so that its own writes are not
 * taken for edits by the user.
 */
#include "format/ui/PLStyleEditSimpleController.h"

#include "controls/ui/PLColorPicker.h"
#include "controls/ui/PLValidatingField.h"
#include "format/PLFormatUndoGroup.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "styles/PLBarStyle.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStylePreviewDrawing.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString simpleEditorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLFormatPopovers"), QString::fromLatin1(key));
}

QLabel* simpleSectionTitle(const char* key)
{
    // The label has no parent here; the form layout that receives it through addRow() gives it
    // one.
    auto* label = new QLabel(simpleEditorText(key));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QFrame* simpleSeparatorLine()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

QColor simplePickerColor(const PLColorPtr& color)
{
    // A null value becomes an invalid QColor, so callers that must tell "no colour" apart test the
    // pointer themselves.
    return color ? color->color() : QColor();
}

} // namespace

/// Sets `inInit` for its lifetime and blocks the signals of the editor's controls.
class PLStyleEditSimpleController::InitScope
{
public:
    // Needs m_container to exist, because the constructor walks its children.
    explicit InitScope(PLStyleEditSimpleController& editor)
        : m_editor(editor)
        , m_wasInInit(editor.m_inInit)
    {
        editor.m_inInit = true;
        // The search goes through all descendants, so it also reaches inner widgets such as the
        // line edit of m_edtBarText, whose signals are connected separately from those of the
        // combo box.
        for (QWidget* control : editor.m_container->findChildren<QWidget*>()) {
            // A control that is already blocked is not recorded, so a nested scope leaves it
            // blocked until the scope that blocked it ends.
            if (!control->signalsBlocked()) {
                control->blockSignals(true);
                m_blocked.append(control);
            }
        }
    }
    ~InitScope()
    {
        for (QWidget* control : std::as_const(m_blocked))
            control->blockSignals(false);
        // Goes back to the earlier value instead of false, so the end of a nested scope does not
        // let actions through while the outer one is still filling controls.
        m_editor.m_inInit = m_wasInInit;
    }
    InitScope(const InitScope&) = delete;
    InitScope& operator=(const InitScope&) = delete;

private:
    PLStyleEditSimpleController& m_editor;
    bool m_wasInInit;
    QList<QWidget*> m_blocked;
};

PLStyleEditSimpleController::PLStyleEditSimpleController(QObject* parent)
    : PLStyleEditBaseController(parent)
{
    setTitle(simpleEditorText("PLSimpleFormat"));
    // Has to come before clearInputs(), which dereferences the controls created here.
    buildView();
    clearInputs();
}

PLStyleEditSimpleController::~PLStyleEditSimpleController() = default;

// Gives each colour picker the same guard and forwards to the member function passed in, so the
// actions differ only in which colour they write.
PLColorPicker* PLStyleEditSimpleController::makePicker(void (PLStyleEditSimpleController::*action)())
{
    auto* picker = new PLColorPicker;
    // The index handed to the callback is dropped; the actions read the picker again through
    // pickedColor(), which looks at the selected entry itself.
    picker->setAction([this, action](int) {
        if (!m_inInit)
            (this->*action)();
    });
    return picker;
}

void PLStyleEditSimpleController::buildView()
{
    m_container = new QWidget;
    auto* stack = new QVBoxLayout(m_container);
    stack->setContentsMargins(0, 0, 0, 12);
    stack->setSpacing(4);
    // Stores the new section widget in the member passed by reference and returns its form.
    // Sections stack in call order, which is why each separator is added to the stack just before
    // its section is made.
    const auto section = [stack](QWidget*& container) {
        container = new QWidget;
        auto* form = new QFormLayout(container);
        form->setContentsMargins(12, 2, 12, 2);
        stack->addWidget(container);
        return form;
    };

    QFormLayout* name = section(m_nameContainer);
    m_edtName = new QLineEdit;
    PLValidatingField* nameField = PLValidatingField::attach(m_edtName);
    nameField->setTextShouldEndEditing([this](const QString& text) { return nameShouldEndEditing(text); });
    nameField->setAction([this] { styleNameDidChange(); });
    name->addRow(simpleEditorText("PLStyleName"), m_edtName);

    m_textSeparator = simpleSeparatorLine();
    stack->addWidget(m_textSeparator);
    QFormLayout* text = section(m_textContainer);
    text->addRow(simpleSectionTitle("PLTextStyleTitle"));
    m_cpTextBackgroundColor = makePicker(&PLStyleEditSimpleController::textTextBackgroundChanged);
    m_cpTextTextColor = makePicker(&PLStyleEditSimpleController::textTextColorChanged);
    text->addRow(simpleEditorText("PLTextStyleBackgroundColorLabel"), m_cpTextBackgroundColor);
    text->addRow(simpleEditorText("PLTextStyleTextColorLabel"), m_cpTextTextColor);

    m_barSeparator = simpleSeparatorLine();
    stack->addWidget(m_barSeparator);
    QFormLayout* bar = section(m_barContainer);
    bar->addRow(simpleSectionTitle("PLTextBarStyleTitle"));
    m_cpBarBackgroundColor = makePicker(&PLStyleEditSimpleController::barTextBackgroundChanged);
    m_cpBarTextColor = makePicker(&PLStyleEditSimpleController::barTextColorChanged);
    m_cpBarColor = makePicker(&PLStyleEditSimpleController::barColorChanged);
    m_pbBarType = new QComboBox;
    // The entry's index is the preset number: barTypeChanged() passes it on to changeBarShape() as
    // it is, so the order of the entries must match the presets of barTypeImage().
    for (int preset = 0; preset < 3; ++preset)
        m_pbBarType->addItem(QIcon(barTypeImage(preset)), QString());
    m_pbBarType->setIconSize(barTypeImage(0).size());
    // QComboBox emits activated only when the user picks an entry, even the current one again, and
    // not when code calls setCurrentIndex().
    connect(m_pbBarType, &QComboBox::activated, this, [this] { barTypeChanged(); });
    m_edtBarText = new QComboBox;
    m_edtBarText->setEditable(true);
    // Typed text goes into the style's format only; without NoInsert, pressing Return would also
    // add it to the list of captions.
    m_edtBarText->setInsertPolicy(QComboBox::NoInsert);
    m_edtBarText->setMaxVisibleItems(15);
    // The field completes from its own sorted list, first caption first, in any case.
    m_edtBarText->setCompleter(nullptr);
    // textEdited is emitted for typing but not for setText(), so the text that completeBarText()
    // writes back does not start another completion.
    connect(m_edtBarText->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (!m_inInit)
            completeBarText(typed);
    });
    // Typing and picking from the list end in the same action. Both signals may arrive for one
    // change; barTextChanged() compares with the stored format, so the second finds nothing to
    // write.
    connect(m_edtBarText->lineEdit(), &QLineEdit::editingFinished, this, [this] { barTextChanged(); });
    connect(m_edtBarText, &QComboBox::activated, this, [this] { barTextChanged(); });
    bar->addRow(simpleEditorText("PLBarStyleBarBackgroundLabel"), m_cpBarBackgroundColor);
    bar->addRow(simpleEditorText("PLTextStyleTextColorLabel"), m_cpBarTextColor);
    bar->addRow(simpleEditorText("PLBarStyleBarColor"), m_cpBarColor);
    bar->addRow(simpleEditorText("PLBarStyleBarShapeLabel"), m_pbBarType);
    bar->addRow(simpleEditorText("PLBarStyleBarTextFormatLabel"), m_edtBarText);

    m_boxSeparator = simpleSeparatorLine();
    stack->addWidget(m_boxSeparator);
    QFormLayout* box = section(m_boxContainer);
    box->addRow(simpleSectionTitle("PLBoxStyleTitle"));
    m_cpBoxColor = makePicker(&PLStyleEditSimpleController::boxColorChanged);
    m_cpBoxTextColor = makePicker(&PLStyleEditSimpleController::boxTextColorChanged);
    m_pbBoxType = new QComboBox;
    // The order fixes the stored value: entries 0, 1 and 2 are used directly as the box shape
    // type, both here when writing and in initInputs() when showing it.
    for (const char* key : { "PLBoxStyleShapeTypeSummary", "PLBoxStyleShapeTypeTask", "PLBoxStyleShapeTypeMilestone" })
        m_pbBoxType->addItem(simpleEditorText(key));
    connect(m_pbBoxType, &QComboBox::activated, this, [this] { boxTypeChanged(); });
    box->addRow(simpleEditorText("PLBoxStyleBoxColor"), m_cpBoxColor);
    box->addRow(simpleEditorText("PLBoxStyleTextColor"), m_cpBoxTextColor);
    box->addRow(simpleEditorText("PLBoxStyleShapeLabel"), m_pbBoxType);

    m_btnReset = new QPushButton(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Reset")));
    connect(m_btnReset, &QPushButton::clicked, this, [this] { btnResetClicked(); });
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(12, 4, 12, 0);
    foot->addStretch(1);
    foot->addWidget(m_btnReset);
    stack->addLayout(foot);
    setContent(m_container, m_container->sizeHint().height());
}

// Paints the bar first and then one ending at each side. A preset outside 0 to 2 yields the plain
// bar, since it has no row in the table.
QPixmap PLStyleEditSimpleController::barTypeImage(int preset)
{
    // The endings of the three presets, drawn with the chart's own shapes.
    static const int64_t endings[3][2] = { { 0, 0 }, { 2, 2 }, { 0, 3 } };
    const QSize size(48, 16);
    QPixmap image(size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(Qt::black);
    const QRectF bar(8, 4, 32, 8);
    // The bar has an alpha of 160 out of 255, so the endings, filled with opaque ink, stand out
    // where they overlap it.
    painter.fillRect(previewBarRectForShape(1, bar, 1), QColor(ink.red(), ink.green(), ink.blue(), 160));
    if (preset < 0 || preset > 2)
        return image;
    for (int side = 0; side < 2; ++side) {
        const int64_t shape = endings[preset][side];
        // Each 12 by 12 frame is centred on an end of the bar. The bar runs from x 8 to 40, so the
        // left frame covers 2 to 14 and the right one 34 to 46, both inside the 48 pixel image.
        const QRectF frame(side == 0 ? bar.left() - 6 : bar.right() - 6, 2, 12, 12);
        const QPainterPath path = previewLineEndingPath(shape, frame, side, 1);
        painter.fillPath(path, ink);
    }
    return image;
}

// Builds a fresh default style for each part the style has, using that part's default style name
// with the present theme and font family, and takes the colours from it. A colour stays unset when
// the part or its default style is missing. Nothing is cached, so a call follows the theme as it
// is then.
PLStyleEditSimpleController::Defaults PLStyleEditSimpleController::defaults() const
{
    Defaults values;
    const PLStyle* style = currentStyle().get();
    if (!style)
        return values;
    if (const auto& cell = style->cellStyle()) {
        if (const auto fresh
            = PLCellStyle::defaultStyleForEntryType(cell->defaultStyleName(), style->theme(), style->fontFamily())) {
            values.cellColor = fresh->cellColor();
            values.fontColor = fresh->fontColor();
        }
    }
    if (const auto& bar = style->barStyle()) {
        if (const auto fresh
            = PLBarStyle::defaultStyleForEntryType(bar->defaultStyleName(), style->theme(), style->fontFamily()))
            values.barColor = fresh->barStrokeColorForBarType(0);
    }
    if (const auto& box = style->boxStyle()) {
        if (const auto fresh
            = PLBoxStyle::defaultStyleForEntryType(box->defaultStyleName(), style->theme(), style->fontFamily())) {
            values.boxColor = fresh->strokeColor();
            // The box keeps its text colour in the text attributes, so it is wrapped in a colour
            // value to be handled like the others.
            values.boxTextColor = PLColor::colorWithColor(fresh->textAttributes().foregroundColor());
        }
    }
    return values;
}

void PLStyleEditSimpleController::setupView()
{
    InitScope scope(*this);
    const PLStyle* style = currentStyle().get();
    // Without a style the sections take their default-constructed state. The view may be missing
    // too, in which case a null pointer is passed on.
    m_sections = style ? plSimpleEditorSections(*style, currentConfig().get()) : PLSimpleEditorSections {};
    m_nameContainer->setHidden(!m_sections.name);
    m_textContainer->setHidden(!m_sections.text);
    m_barContainer->setHidden(!m_sections.bar);
    m_boxContainer->setHidden(!m_sections.box);
    m_textSeparator->setHidden(!m_sections.textSeparator);
    m_barSeparator->setHidden(!m_sections.barSeparator);
    m_boxSeparator->setHidden(!m_sections.boxSeparator);
    // A hidden section takes no room: the panel is as tall as what the stack shows.
    m_container->layout()->activate();
    // The size hint includes the bottom margin of 12 that buildView() gives the stack; taking it
    // off ends the panel right below the reset row. The two numbers have to change together.
    setContentHeight(m_container->layout()->sizeHint().height() - 12);
}

// Brings back the four sections only. The separators and m_sections keep their last state until
// setupView() sets them all again.
void PLStyleEditSimpleController::viewDidHide()
{
    for (QWidget* section : { m_nameContainer, m_textContainer, m_barContainer, m_boxContainer })
        section->setHidden(false);
}

void PLStyleEditSimpleController::focusFirstControl()
{
    m_edtName->setFocus(Qt::OtherFocusReason);
}

void PLStyleEditSimpleController::initInputs()
{
    const PLStylePtr style = currentStyle();
    if (!style) {
        clearInputs();
        return;
    }
    InitScope scope(*this);
    const Defaults values = defaults();
    for (QWidget* control : m_container->findChildren<QWidget*>())
        control->setEnabled(true);
    // A section that is switched off is skipped and keeps whatever its controls held before;
    // nothing is emptied here.
    if (m_sections.name)
        m_edtName->setText(style->name());
    const auto& cell = style->cellStyle();
    // Wraps the drawing colour in a new value, so the picker shares no object with the style. A
    // missing colour reaches the picker as null, not as a value around an invalid QColor.
    const auto fill = [](PLColorPicker* picker, const PLColorPtr& defaultColor, const PLColorPtr& current) {
        picker->setDefaultColor(defaultColor ? PLColor::colorWithColor(simplePickerColor(defaultColor)) : nullptr);
        picker->setCurrentColor(current ? PLColor::colorWithColor(simplePickerColor(current)) : nullptr);
    };
    if (m_sections.text && cell) {
        fill(m_cpTextBackgroundColor, values.cellColor, cell->cellColor());
        fill(m_cpTextTextColor, values.fontColor, cell->fontColor());
    }
    if (m_sections.bar) {
        // The bar section shows the background and text colour of the cell style, the same values
        // the text section edits; only the bar colour, shape and text come from the bar style.
        if (cell) {
            fill(m_cpBarBackgroundColor, values.cellColor, cell->cellColor());
            fill(m_cpBarTextColor, values.fontColor, cell->fontColor());
        }
        if (const auto& bar = style->barStyle()) {
            fill(m_cpBarColor, values.barColor, bar->barStrokeColorForBarType(0));
            m_pbBarType->setCurrentIndex(
                plBarTypeEntryForLineEndings(bar->startLineEndingShapeStyle(), bar->endLineEndingShapeStyle()));
            m_edtBarText->clear();
            m_edtBarText->addItems(barTextCaptions());
            // Adding items to an empty combo box makes the first one current, so the selection is
            // taken back. That also empties the edit field, which is why the style's own text is
            // set last.
            m_edtBarText->setCurrentIndex(-1);
            m_edtBarText->setEditText(PLBarStyle::displayValueForFormat(bar->rightTextFormat(), bar->project()));
        }
    }
    if (m_sections.box) {
        if (const auto& box = style->boxStyle()) {
            fill(m_cpBoxColor, values.boxColor, box->strokeColor());
            fill(m_cpBoxTextColor, values.boxTextColor,
                PLColor::colorWithColor(box->textAttributes().foregroundColor()));
            // A shape type outside 0 to 2 has no entry: a value of 3, for example, gives index -1
            // and the box shows no selection.
            m_pbBoxType->setCurrentIndex(
                box->boxShapeType() >= 0 && box->boxShapeType() <= 2 ? box->boxShapeType() : -1);
        }
    }
}

void PLStyleEditSimpleController::clearInputs()
{
    InitScope scope(*this);
    m_edtName->clear();
    for (PLColorPicker* picker : { m_cpTextBackgroundColor, m_cpTextTextColor, m_cpBarBackgroundColor, m_cpBarTextColor,
             m_cpBarColor, m_cpBoxColor, m_cpBoxTextColor }) {
        picker->setDefaultColor(nullptr);
        picker->setCurrentColor(nullptr);
    }
    m_pbBarType->setCurrentIndex(-1);
    m_edtBarText->clear();
    m_edtBarText->setEditText(QString());
    m_pbBoxType->setCurrentIndex(-1);
}

// Entry 0 stands for the default, so the result is then the default passed in, whatever the
// picker's current colour is. Either way the caller gets a new value or null, and null has to be
// handled by the caller.
PLColorPtr PLStyleEditSimpleController::pickedColor(PLColorPicker* picker, const PLColorPtr& defaultColor)
{
    if (picker->indexOfSelectedItem() == 0)
        return defaultColor ? defaultColor->copy() : nullptr;
    const PLColorPtr& current = picker->currentColor();
    return current ? PLColor::colorWithColor(current->color()) : nullptr;
}

// Serves the colours that a style cannot go without. Callers work out defaults() before the guard
// below is reached, which is fine without a style because defaults() then returns unset colours.
void PLStyleEditSimpleController::applyRequiredColor(
    PLColorPicker* picker, const PLColorPtr& defaultColor, void (PLStyle::*change)(const PLColorPtr&))
{
    if (ignoresActions())
        return;
    const PLColorPtr color = pickedColor(picker, defaultColor);
    // Null means no colour was picked or the default could not be found. The style is left as it
    // was, and initInputs() puts its real colour back into the picker.
    if (!color) {
        QApplication::beep();
        initInputs();
        return;
    }
    (currentStyle().get()->*change)(color);
}

void PLStyleEditSimpleController::textTextBackgroundChanged()
{
    // Unlike the text colour, a background may be null, so the picked value goes to the style
    // without the check in applyRequiredColor().
    if (!ignoresActions())
        currentStyle()->changeBackgroundColor(pickedColor(m_cpTextBackgroundColor, defaults().cellColor));
}

void PLStyleEditSimpleController::textTextColorChanged()
{
    applyRequiredColor(m_cpTextTextColor, defaults().fontColor, &PLStyle::changeTextColor);
}

void PLStyleEditSimpleController::barTextBackgroundChanged()
{
    if (!ignoresActions())
        currentStyle()->changeBackgroundColor(pickedColor(m_cpBarBackgroundColor, defaults().cellColor));
}

void PLStyleEditSimpleController::barTextColorChanged()
{
    applyRequiredColor(m_cpBarTextColor, defaults().fontColor, &PLStyle::changeTextColor);
}

void PLStyleEditSimpleController::barColorChanged()
{
    applyRequiredColor(m_cpBarColor, defaults().barColor, &PLStyle::changeBarColor);
}

void PLStyleEditSimpleController::boxColorChanged()
{
    applyRequiredColor(m_cpBoxColor, defaults().boxColor, &PLStyle::changeBoxColor);
}

void PLStyleEditSimpleController::boxTextColorChanged()
{
    applyRequiredColor(m_cpBoxTextColor, defaults().boxTextColor, &PLStyle::changeBoxTextColor);
}

void PLStyleEditSimpleController::barTypeChanged()
{
    // Index -1 means no entry is selected. Cast to uint64_t it would become 18446744073709551615,
    // so it must be stopped before the cast.
    if (!ignoresActions() && m_pbBarType->currentIndex() >= 0)
        currentStyle()->changeBarShape(uint64_t(m_pbBarType->currentIndex()));
}

void PLStyleEditSimpleController::boxTypeChanged()
{
    if (!ignoresActions() && m_pbBoxType->currentIndex() >= 0)
        currentStyle()->changeBoxShape(uint64_t(m_pbBoxType->currentIndex()));
}

QStringList PLStyleEditSimpleController::barTextCaptions() const
{
    return currentStyle() ? plTaskColumnCaptions(currentProject()) : QStringList();
}

void PLStyleEditSimpleController::completeBarText(const QString& typed)
{
    QLineEdit* edit = m_edtBarText->lineEdit();
    const QString completed = plCompletedCaption(barTextCaptions(), typed);
    // With nothing to add the field is left alone, because setText() would move the cursor to the
    // end while the user types in the middle.
    if (completed == typed)
        return;
    // The completed part stays selected, so typing on replaces it.
    const QSignalBlocker blocker(edit);
    edit->setText(completed);
    // If "Du" was typed and completed to "Duration", the selection starts at 2 and is 6 characters
    // long, covering "ration".
    edit->setSelection(int(typed.size()), int(completed.size() - typed.size()));
}

void PLStyleEditSimpleController::barTextChanged()
{
    if (ignoresActions())
        return;
    const auto& bar = currentStyle()->barStyle();
    if (!bar)
        return;
    // The field shows captions while the style stores a format, so the text is converted back with
    // the same project that initInputs() used to display it.
    const QString format = PLBarStyle::formatForDisplayValue(m_edtBarText->currentText(), currentProject());
    if (format != bar->rightTextFormat())
        bar->setRightTextFormat(format);
}

bool PLStyleEditSimpleController::nameShouldEndEditing(const QString& text)
{
    // An empty name is refused only while the field can be seen. isVisible() is also false when a
    // parent is hidden, so a panel that goes away is not held up by it.
    if (!text.isEmpty() || !m_edtName->isVisible())
        return true;
    PLValidatingField::refuse(
        m_edtName, PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLCustomStyleNameEmpty")));
    return false;
}

void PLStyleEditSimpleController::styleNameDidChange()
{
    // isHidden() reports only a widget's own state, not that of its parents, so the panel, the
    // field and its section are each tested.
    if (ignoresActions() || isHidden() || m_edtName->isHidden() || m_nameContainer->isHidden())
        return;
    const QString name = m_edtName->text();
    // Still needed after nameShouldEndEditing(), which lets an empty text pass when the field is
    // not visible.
    if (name.isEmpty()) {
        QApplication::beep();
        return;
    }
    // An unchanged name ends here, so merely leaving the field neither writes to the style nor
    // posts a notification.
    if (name == currentStyle()->name())
        return;
    currentStyle()->setName(name);
    postStylesDidChange();
}

// Prefers the document of the view the panel is shown for and falls back to the style's own. The
// result can be null, so callers test it.
PLDocumentInterface* PLStyleEditSimpleController::configDocument() const
{
    if (currentConfig() && currentConfig()->document())
        return currentConfig()->document();
    return currentDocument();
}

void PLStyleEditSimpleController::postStylesDidChange() const
{
    if (PLDocumentInterface* document = configDocument())
        document->postNotification(StylesDidChange);
}

void PLStyleEditSimpleController::btnResetClicked()
{
    // A copy of the pointer, not a reference to the member, so the same style stays alive through
    // endEditing() and the resets even if the panel's current style changes meanwhile.
    const PLStylePtr style = currentStyle();
    // Editing ends before the undo group opens, so anything written by that stays out of the
    // group; if it cannot end, nothing is reset.
    if (!style || !endEditing(m_btnReset->window()))
        return;
    PLDocumentInterface* document = configDocument();
    {
        // Closed and named whatever a reset runs into; only the sections on show are reset.
        const PLFormatUndoGroup undoGroup(document ? document->undoManager() : nullptr, "PLUndoActionResetFormats");
        if (m_sections.text)
            style->resetTextStyles();
        // This section shows cell style colours as well, so both the cell style and the bar style
        // are reset, each only if the style has one.
        if (m_sections.bar) {
            if (style->cellStyle())
                style->cellStyle()->resetStyles();
            if (style->barStyle())
                style->barStyle()->resetStyles();
        }
        if (m_sections.box && style->boxStyle())
            style->boxStyle()->resetStyles();
    }
    // Posted once after the block has closed the undo group, so receivers see all sections already
    // reset.
    postStylesDidChange();
}
