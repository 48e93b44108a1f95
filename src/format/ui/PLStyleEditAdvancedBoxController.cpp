/*
 * Edits the box part of a style through a combo box, three colour pickers and a font picker.
 * setupView caches the style's box part and a default built for it, initInputs shows both in the
 * controls, and the handlers write a changed value straight into the cached part. Set-up and
 * filling run under m_inInit, and the handlers test it through ignoresActions, so a value put into
 * a control by code is not taken for a user's choice. After a change of style setupView has to run
 * before initInputs, which reads the cached parts and not the current style.
 */
#include "format/ui/PLStyleEditAdvancedBoxController.h"

#include "controls/ui/PLColorPicker.h"
#include "controls/ui/PLFontPicker.h"
#include "format/PLStyleEditRules.h"
#include "format/ui/PLStyleEditPickers.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The controls are built once, handed to the base through setContent and then emptied, so the
// editor starts without a shape, colour or font. clearInputs comes last because it uses the combo
// box and all the pickers made here.
PLStyleEditAdvancedBoxController::PLStyleEditAdvancedBoxController(QObject* parent)
    : PLStyleEditAdvancedBaseController(parent)
{
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(12, 6, 12, 8);
    QLabel* title = plFormatLabel("PLBoxStyleTitle");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    stack->addWidget(title);
    auto* form = new QFormLayout;
    m_pbShapeStyle = new QComboBox;
    // The position of an entry is the shape number itself, from 0 to 2. initInputs and
    // onShapeStyleDidChange use the index without any mapping, so reordering these keys would
    // change what is stored.
    for (const char* key : { "PLBoxStyleShapeTypeSummary", "PLBoxStyleShapeTypeTask", "PLBoxStyleShapeTypeMilestone" })
        m_pbShapeStyle->addItem(plFormatText(key));
    // QComboBox emits activated only for a choice made by the user, so the setCurrentIndex calls
    // of initInputs and clearInputs do not lead here.
    connect(m_pbShapeStyle, &QComboBox::activated, this, [this] { onShapeStyleDidChange(); });
    m_cpFillColor = new PLColorPicker;
    m_cpFillColor->setAction([this](int) { onFillColorDidChange(); });
    m_cpStrokeColor = new PLColorPicker;
    m_cpStrokeColor->setAction([this](int) { onStrokeColorDidChange(); });
    m_fpFont = new PLFontPicker;
    m_fpFont->setAction([this](int) { onFontChanged(); });
    m_fontColor = new PLColorPicker;
    m_fontColor->setAction([this](int) { onFontColorChanged(); });
    form->addRow(plFormatLabel("PLBoxStyleShapeLabel"), m_pbShapeStyle);
    form->addRow(plFormatLabel("PLBoxStyleFillColorLabel"), m_cpFillColor);
    form->addRow(plFormatLabel("PLBoxStyleStrokeColorLabel"), m_cpStrokeColor);
    form->addRow(plFormatLabel("PLBoxStyleFontLabel"), m_fpFont);
    form->addRow(plFormatLabel("PLBoxStyleTextColor"), m_fontColor);
    stack->addLayout(form);
    m_btnReset = new QPushButton(plFormatText("PLButtonTitleReset"));
    connect(m_btnReset, &QPushButton::clicked, this, [this] { onResetClicked(); });
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(m_btnReset);
    stack->addLayout(foot);
    setContent(content);
    clearInputs();
}

PLStyleEditAdvancedBoxController::~PLStyleEditAdvancedBoxController() = default;

void PLStyleEditAdvancedBoxController::setupView()
{
    PLInitFlagScope scope(m_inInit);
    const PLStylePtr& style = currentStyle();
    if (style && style->boxStyle()) {
        // Dropping both pointers in the other branch makes ignoresActions true, so a picker action
        // that arrives late writes nothing.
        m_boxStyle = style->boxStyle();
        // Built from the box's own default name together with the style's theme and font family.
        // It may be null, so the code that reads it tests it first.
        m_defaultStyle
            = PLBoxStyle::defaultStyleForEntryType(m_boxStyle->defaultStyleName(), style->theme(), style->fontFamily());
    } else {
        m_boxStyle.reset();
        m_defaultStyle.reset();
        for (PLColorPicker* picker : { m_cpFillColor, m_cpStrokeColor, m_fontColor })
            picker->parentWindowWillClose();
    }
    view()->updateGeometry();
}

// The cached box part decides between filling and clearing. A style without one is treated like no
// style at all.
void PLStyleEditAdvancedBoxController::initInputs()
{
    if (!m_boxStyle) {
        clearInputs();
        return;
    }
    PLInitFlagScope scope(m_inInit);
    const QSignalBlocker blocker(m_pbShapeStyle);
    const int shape = m_boxStyle->boxShapeType();
    // A shape outside 0 to 2 has no entry: 1 selects the second one, while 7 becomes -1 and shows
    // nothing selected. The stored number stays as it is until the user picks a shape.
    m_pbShapeStyle->setCurrentIndex(shape >= 0 && shape <= 2 ? shape : -1);
    const PLBoxStyle* defaults = m_defaultStyle.get();
    plShowColors(m_cpFillColor, defaults ? defaults->fillColor() : nullptr, m_boxStyle->fillColor());
    plShowColors(m_cpStrokeColor, defaults ? defaults->strokeColor() : nullptr, m_boxStyle->strokeColor());
    // The text colour sits inside the text attributes and may be unset. Returning null for that
    // case lets plShowColors treat it like the fill and stroke colours, which are pointers
    // already.
    const auto textColor = [](const PLBoxStyle* box) {
        return box && box->textAttributes().hasForegroundColor()
            ? PLColor::colorWithColor(box->textAttributes().foregroundColor())
            : nullptr;
    };
    plShowColors(m_fontColor, textColor(defaults), textColor(m_boxStyle.get()));
    const auto textFont = [](const PLBoxStyle* box) {
        return box && box->textAttributes().hasFont() ? std::optional<QFont>(box->textAttributes().font())
                                                      : std::nullopt;
    };
    m_fpFont->setDefaultFont(textFont(defaults));
    m_fpFont->setCurrentFont(textFont(m_boxStyle.get()));
    // findChildren searches the whole tree below the content, so the labels and the reset button
    // are enabled along with the pickers.
    for (QWidget* control : content()->findChildren<QWidget*>())
        control->setEnabled(true);
}

// Only the shown values go; m_boxStyle and the enabled state of the controls are left alone.
void PLStyleEditAdvancedBoxController::clearInputs()
{
    PLInitFlagScope scope(m_inInit);
    const QSignalBlocker blocker(m_pbShapeStyle);
    m_pbShapeStyle->setCurrentIndex(-1);
    for (PLColorPicker* picker : { m_cpFillColor, m_cpStrokeColor, m_fontColor })
        plShowColors(picker, nullptr, nullptr);
    m_fpFont->setDefaultFont(std::nullopt);
    m_fpFont->setCurrentFont(std::nullopt);
}

void PLStyleEditAdvancedBoxController::onShapeStyleDidChange()
{
    if (ignoresActions())
        return;
    const int shape = m_pbShapeStyle->currentIndex();
    // Picking the shape the box already has calls no setter, so it leaves no undo step behind.
    if (shape >= 0 && shape != m_boxStyle->boxShapeType())
        m_boxStyle->setBoxShapeType(shape);
}

// The member pointers let one body serve fill and stroke, with the same getter reading the default
// and the box. If the default is blue and the box red, the default entry writes blue; if the box
// is blue already, only the picker's selection moves.
void PLStyleEditAdvancedBoxController::applyBoxColor(
    PLColorPicker* picker, PLColorPtr (PLBoxStyle::*getter)() const, void (PLBoxStyle::*setter)(const PLColorPtr&))
{
    if (ignoresActions())
        return;
    if (plChoseDefaultEntry(picker)) {
        picker->selectItemAtIndex(2);
        const PLColorPtr defaultColor = m_defaultStyle ? (m_defaultStyle.get()->*getter)() : nullptr;
        // The box and the picker each get their own copy, so a later change to either does not
        // reach the cached default.
        if (defaultColor && !plColorsEqual(defaultColor, (m_boxStyle.get()->*getter)())) {
            (m_boxStyle.get()->*setter)(defaultColor->copy());
            picker->setCurrentColor(defaultColor->copy());
        }
        return;
    }
    const PLColorPtr color = plPickedColor(picker);
    if (!color) {
        // A box is always drawn with its colours: no colour is no choice.
        QApplication::beep();
        // Nothing was written, so refilling brings back the colour the box still has.
        initInputs();
        return;
    }
    if (!plColorsEqual(color, (m_boxStyle.get()->*getter)()))
        (m_boxStyle.get()->*setter)(color);
}

void PLStyleEditAdvancedBoxController::onFillColorDidChange()
{
    applyBoxColor(m_cpFillColor, &PLBoxStyle::fillColor, &PLBoxStyle::setFillColor);
}

void PLStyleEditAdvancedBoxController::onStrokeColorDidChange()
{
    applyBoxColor(m_cpStrokeColor, &PLBoxStyle::strokeColor, &PLBoxStyle::setStrokeColor);
}

// The setter replaces the whole set of attributes. Callers therefore start from a copy of the
// box's present ones and change a single value, which keeps the others.
void PLStyleEditAdvancedBoxController::storeTextAttributes(const PLTextAttributes& attributes)
{
    if (!(attributes == m_boxStyle->textAttributes()))
        m_boxStyle->setTextAttributes(attributes);
}

void PLStyleEditAdvancedBoxController::onFontChanged()
{
    if (ignoresActions())
        return;
    std::optional<QFont> font;
    if (plChoseDefaultEntry(m_fpFont)) {
        m_fpFont->selectItemAtIndex(PLFontPicker::currentIndex);
        if (m_defaultStyle && m_defaultStyle->textAttributes().hasFont())
            font = m_defaultStyle->textAttributes().font();
    } else {
        font = m_fpFont->currentFont();
    }
    // No font, whether from a default that has none or from the picker, ends the action silently;
    // a missing text colour beeps instead.
    if (!font)
        return;
    PLTextAttributes attributes = m_boxStyle->textAttributes();
    // hasFont is asked first, so a box that has no font of its own still gets the chosen one
    // written.
    if (attributes.hasFont() && attributes.font() == *font)
        return;
    attributes.setFont(*font);
    storeTextAttributes(attributes);
}

void PLStyleEditAdvancedBoxController::onFontColorChanged()
{
    if (ignoresActions())
        return;
    PLColorPtr color;
    if (plChoseDefaultEntry(m_fontColor)) {
        m_fontColor->selectItemAtIndex(2);
        if (m_defaultStyle && m_defaultStyle->textAttributes().hasForegroundColor())
            color = PLColor::colorWithColor(m_defaultStyle->textAttributes().foregroundColor());
    } else {
        color = plPickedColor(m_fontColor);
    }
    // A default without a text colour and an empty pick both end up here. In applyBoxColor a
    // missing default colour is simply ignored.
    if (!color) {
        QApplication::beep();
        initInputs();
        return;
    }
    PLTextAttributes attributes = m_boxStyle->textAttributes();
    if (attributes.hasForegroundColor() && attributes.foregroundColor() == color->color())
        return;
    attributes.setForegroundColor(color->color());
    storeTextAttributes(attributes);
}

void PLStyleEditAdvancedBoxController::onResetClicked()
{
    // Only the box part changes here; the controls show the new values at the next initInputs.
    if (!ignoresActions())
        m_boxStyle->resetStyles();
}
