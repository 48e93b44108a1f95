/*
 * Changes a bar style: setters of single values with undo, commands that alter many values at
 * once, and functions that take over the values of another style. Most shape values go through
 * storeWithUndo, which reads and writes a field through a slot; changes to the texts also have to
 * bring attributes, line heights and row height up to date where they are affected. An undo step
 * calls the same setter with the old value, which registers the opposite step in turn. Bulk
 * changes turn notification off for their duration or run under the Silently guard.
 */
#include "foundation/PLUndoSupport.h"
#include "model/project/PLApplicationValues.h"
#include "platform/PLFontManager.h"
#include "styles/PLBarStyle.h"

#include <QHash>

#include <functional>

namespace {

// Slots of the shared shapes for the setters: a shape of the bars or line endings and a field of it.
const auto startShape = [](auto& shapes) -> auto&
{
    return shapes.start;
};
const auto endShape = [](auto& shapes) -> auto&
{
    return shapes.end;
};

// The cast turns a negative type into a huge index, so a setter must test bar(barType) before it
// uses this slot.
auto barShape(int32_t barType)
{
    return [index = size_t(barType)](auto& shapes) -> auto&
    {
        return shapes.bars[index];
    };
}

// Joins a shape picker and a member pointer into one slot that returns a reference to the field.
// Both are captured by value, and the generic parameter accepts const and non-const shapes, so the
// same slot can read the old value and write the new one.
template <class Pick, class Field> auto fieldOf(Pick pick, Field field)
{
    return [ pick, field ](auto& shapes) -> auto&
    {
        return pick(shapes).*field;
    };
}

// The undo action keys of the setters of one bar, by bar type: the name says which bar changed.
using BarActions = std::array<QString, 3>;

// The entries stand in the order normal, progress, baseline, because barAction uses the bar type
// as index; the tables below keep the same order.
const BarActions barShapeActions
    = { QStringLiteral("PLUndoActionSetBarStyleBarShape"), QStringLiteral("PLUndoActionSetBarStyleProgressBarShape"),
          QStringLiteral("PLUndoActionSetBarStyleBaselineBarShape") };
const BarActions barStrokeColorActions = { QStringLiteral("PLUndoActionSetBarStyleBarStrokeColor"),
    QStringLiteral("PLUndoActionSetBarStyleProgressBarStrokeColor"),
    QStringLiteral("PLUndoActionSetBarStyleBaselineBarStrokeColor") };
const BarActions barFillColorActions = { QStringLiteral("PLUndoActionSetBarStyleBarFillColor"),
    QStringLiteral("PLUndoActionSetBarStyleProgressBarFillColor"),
    QStringLiteral("PLUndoActionSetBarStyleBaselineBarFillColor") };
const BarActions drawBarStrokeActions = { QStringLiteral("PLUndoActionSetBarStyleBarDrawBarStroke"),
    QStringLiteral("PLUndoActionSetBarStyleProgressBarDrawStroke"),
    QStringLiteral("PLUndoActionSetBarStyleBaselineBarDrawStroke") };
const BarActions drawBarFillActions = { QStringLiteral("PLUndoActionSetBarStyleBarDrawBarFill"),
    QStringLiteral("PLUndoActionSetBarStyleProgressBarDrawFill"),
    QStringLiteral("PLUndoActionSetBarStyleBaselineBarDrawFill") };
const BarActions barStrokeLineWidthActions = { QStringLiteral("PLUndoActionSetBarStyleBarStrokeLineWidth"),
    QStringLiteral("PLUndoActionSetBarStyleProgressBarStrokeLineWidth"),
    QStringLiteral("PLUndoActionSetBarStyleBaselineBarStrokeLineWidth") };

/// The key of a bar type the setters have checked.
const QString& barAction(const BarActions& actions, int32_t barType)
{
    return actions[size_t(barType)];
}

// One key per position, shared by the setters of font, colour, shadow and whole style. The order
// has to match the values of PLBarTextPosition.
const std::array<QString, 5> textStyleActions = {
    QStringLiteral("PLUndoActionSetBarStyleLeftTextStyle"),
    QStringLiteral("PLUndoActionSetBarStyleRightTextStyle"),
    QStringLiteral("PLUndoActionSetBarStyleTopTextStyle"),
    QStringLiteral("PLUndoActionSetBarStyleBottomTextStyle"),
    QStringLiteral("PLUndoActionSetBarStyleInsideTextStyle"),
};

const std::array<QString, 5> textFormatActions = {
    QStringLiteral("PLUndoActionSetBarStyleLeftTextFormat"),
    QStringLiteral("PLUndoActionSetBarStyleRightTextFormat"),
    QStringLiteral("PLUndoActionSetBarStyleTopTextFormat"),
    QStringLiteral("PLUndoActionSetBarStyleBottomTextFormat"),
    QStringLiteral("PLUndoActionSetBarStyleInsideTextFormat"),
};

// Keys of the map that undoValuesForChangeFontFamily writes and setUndoValuesForChangeFontFamily
// reads; a key changed for one side alone would lose the font of that position.
const std::array<QString, 5> fontKeys = {
    QStringLiteral("PLBarStyleLeftTextFont"),
    QStringLiteral("PLBarStyleRightTextFont"),
    QStringLiteral("PLBarStyleTopTextFont"),
    QStringLiteral("PLBarStyleBottomTextFont"),
    QStringLiteral("PLBarStyleInsideTextFont"),
};

constexpr std::array<PLBarTextPosition, 5> positions = { PLBarTextPosition::Left, PLBarTextPosition::Right,
    PLBarTextPosition::Top, PLBarTextPosition::Bottom, PLBarTextPosition::Inside };

} // namespace

// A setter of one value: keep the old value, store the new one, register the same setter with the old
// value and tell the observers.
template <class Slot, class T, class Setter>
void PLBarStyle::storeWithUndo(Slot slot, const T& value, const QString& actionKey, Setter setter)
{
    // The slot yields a reference into the shapes, so the old value is copied out before the store
    // overwrites it.
    const T old = std::invoke(slot, *m_shapes);
    m_shapes.set(slot, value);
    // The step refers to the style weakly. When it runs, the setter comes back here and registers
    // the value it replaces, which makes redo: a width changed from 1 to 3 registers 1, and
    // undoing that registers 3. Equal values are not filtered out, so they register a step as
    // well.
    registerUndoStep(
        onSelf<PLBarStyle>(weakSelf<PLBarStyle>(), [old, setter](PLBarStyle& s) { setter(s, old); }), actionKey);
    changed();
}

void PLBarStyle::setBarShapeStyle(int64_t shape, int32_t barType)
{
    // An unknown bar type is ignored here, before it can index the shapes or the action keys. The
    // other setters that take a bar type start the same way.
    if (!bar(barType))
        return;
    storeWithUndo(fieldOf(barShape(barType), &Shape::shape), shape, barAction(barShapeActions, barType),
        [barType](PLBarStyle& s, const auto& v) { s.setBarShapeStyle(v, barType); });
}

void PLBarStyle::setStartLineEndingShapeStyle(int64_t shape)
{
    storeWithUndo(fieldOf(startShape, &Shape::shape), shape, QStringLiteral("PLUndoActionSetBarStyleBarStartShape"),
        [](PLBarStyle& s, const auto& v) { s.setStartLineEndingShapeStyle(v); });
}

void PLBarStyle::setEndLineEndingShapeStyle(int64_t shape)
{
    storeWithUndo(fieldOf(endShape, &Shape::shape), shape, QStringLiteral("PLUndoActionSetBarStyleBarEndShape"),
        [](PLBarStyle& s, const auto& v) { s.setEndLineEndingShapeStyle(v); });
}

void PLBarStyle::setBarStrokeColor(const PLColorPtr& color, int32_t barType)
{
    if (!bar(barType))
        return;
    storeWithUndo(fieldOf(barShape(barType), &Shape::strokeColor), color, barAction(barStrokeColorActions, barType),
        [barType](PLBarStyle& s, const auto& v) { s.setBarStrokeColor(v, barType); });
}

void PLBarStyle::setBarFillColor(const PLColorPtr& color, int32_t barType)
{
    if (!bar(barType))
        return;
    storeWithUndo(fieldOf(barShape(barType), &Shape::fillColor), color, barAction(barFillColorActions, barType),
        [barType](PLBarStyle& s, const auto& v) { s.setBarFillColor(v, barType); });
}

// Writes outline and fill of one line ending as a single step and serves as its own undo, called
// with the old pair.
void PLBarStyle::setLineEndingColors(
    Ending which, const PLColorPtr& stroke, const PLColorPtr& fill, const QString& actionKey)
{
    const Shape& e = which == Ending::Start ? m_shapes->start : m_shapes->end;
    // Undo puts back both colours: the outline setter replaces the fill as well.
    const PLColorPtr oldStroke = e.strokeColor;
    const PLColorPtr oldFill = e.fillColor;
    // Both old colours are held by now: e refers to the shapes that are about to be written and
    // must not be read for them afterwards.
    Shapes& shapes = m_shapes.edit();
    Shape& edited = which == Ending::Start ? shapes.start : shapes.end;
    edited.strokeColor = stroke;
    edited.fillColor = fill;
    registerUndoStep(onSelf<PLBarStyle>(weakSelf<PLBarStyle>(),
                         [=](PLBarStyle& s) { s.setLineEndingColors(which, oldStroke, oldFill, actionKey); }),
        actionKey);
    changed();
}

void PLBarStyle::setLineEndingFillColor(Ending which, const PLColorPtr& color, const QString& actionKey)
{
    const PLColorPtr old = (which == Ending::Start ? m_shapes->start : m_shapes->end).fillColor;
    // Compares pointers, not colour values. The same pointer skips edit() and leaves the shapes
    // untouched, yet the undo step and the notification follow as usual.
    if (color != old) {
        Shapes& shapes = m_shapes.edit();
        (which == Ending::Start ? shapes.start : shapes.end).fillColor = color;
    }
    registerUndoStep(onSelf<PLBarStyle>(weakSelf<PLBarStyle>(),
                         [=](PLBarStyle& s) { s.setLineEndingFillColor(which, old, actionKey); }),
        actionKey);
    changed();
}

// Setting the outline also sets the fill, to a separate copy of the colour; null clears both. A
// caller that wants a different fill has to set it afterwards. The setter for the end behaves
// alike.
void PLBarStyle::setStartLineEndingStrokeColor(const PLColorPtr& color)
{
    setLineEndingColors(Ending::Start, color, color ? color->copy() : nullptr,
        QStringLiteral("PLUndoActionSetBarStyleBarStartStrokeColor"));
}

void PLBarStyle::setStartLineEndingFillColor(const PLColorPtr& color)
{
    setLineEndingFillColor(Ending::Start, color, QStringLiteral("PLUndoActionSetBarStyleBarStartFillColor"));
}

void PLBarStyle::setEndLineEndingStrokeColor(const PLColorPtr& color)
{
    setLineEndingColors(Ending::End, color, color ? color->copy() : nullptr,
        QStringLiteral("PLUndoActionSetBarStyleBarEndStrokeColor"));
}

void PLBarStyle::setEndLineEndingFillColor(const PLColorPtr& color)
{
    setLineEndingFillColor(Ending::End, color, QStringLiteral("PLUndoActionSetBarStyleBarEndFillColor"));
}

void PLBarStyle::setBackgroundColor(const PLColorPtr& color)
{
    // Compares colour values, so an equal but distinct object causes no step. A null on either
    // side goes on to the store, which lets a colour be cleared or set for the first time.
    if (backgroundColor() && color && backgroundColor()->isEqual(*color))
        return;
    storeWithUndo(&Shapes::backgroundColor, color, QStringLiteral("PLUndoActionSetBarStyleBackgroundColor"),
        [](PLBarStyle& s, const auto& v) { s.setBackgroundColor(v); });
}

void PLBarStyle::setDrawBarStroke(bool draw, int32_t barType)
{
    if (!bar(barType))
        return;
    storeWithUndo(fieldOf(barShape(barType), &Shape::drawStroke), draw, barAction(drawBarStrokeActions, barType),
        [barType](PLBarStyle& s, const auto& v) { s.setDrawBarStroke(v, barType); });
}

void PLBarStyle::setDrawBarFill(bool draw, int32_t barType)
{
    if (!bar(barType))
        return;
    storeWithUndo(fieldOf(barShape(barType), &Shape::drawFill), draw, barAction(drawBarFillActions, barType),
        [barType](PLBarStyle& s, const auto& v) { s.setDrawBarFill(v, barType); });
}

void PLBarStyle::setDrawStartLineEndingStroke(bool draw)
{
    storeWithUndo(fieldOf(startShape, &Shape::drawStroke), draw,
        QStringLiteral("PLUndoActionSetBarStyleBarDrawBarStartStroke"),
        [](PLBarStyle& s, const auto& v) { s.setDrawStartLineEndingStroke(v); });
}

void PLBarStyle::setDrawStartLineEndingFill(bool draw)
{
    storeWithUndo(fieldOf(startShape, &Shape::drawFill), draw,
        QStringLiteral("PLUndoActionSetBarStyleBarDrawBarStartFill"),
        [](PLBarStyle& s, const auto& v) { s.setDrawStartLineEndingFill(v); });
}

void PLBarStyle::setDrawEndLineEndingStroke(bool draw)
{
    storeWithUndo(fieldOf(endShape, &Shape::drawStroke), draw,
        QStringLiteral("PLUndoActionSetBarStyleBarDrawBarEndStroke"),
        [](PLBarStyle& s, const auto& v) { s.setDrawEndLineEndingStroke(v); });
}

void PLBarStyle::setDrawEndLineEndingFill(bool draw)
{
    storeWithUndo(fieldOf(endShape, &Shape::drawFill), draw, QStringLiteral("PLUndoActionSetBarStyleBarDrawBarEndFill"),
        [](PLBarStyle& s, const auto& v) { s.setDrawEndLineEndingFill(v); });
}

void PLBarStyle::setBarStrokeLineWidth(double width, int32_t barType)
{
    if (!bar(barType))
        return;
    storeWithUndo(fieldOf(barShape(barType), &Shape::strokeWidth), width, barAction(barStrokeLineWidthActions, barType),
        [barType](PLBarStyle& s, const auto& v) { s.setBarStrokeLineWidth(v, barType); });
}

void PLBarStyle::setStartLineEndingStrokeLineWidth(double width)
{
    storeWithUndo(fieldOf(startShape, &Shape::strokeWidth), width,
        QStringLiteral("PLUndoActionSetBarStyleBarStartStrokeLineWidth"),
        [](PLBarStyle& s, const auto& v) { s.setStartLineEndingStrokeLineWidth(v); });
}

void PLBarStyle::setEndLineEndingStrokeLineWidth(double width)
{
    storeWithUndo(fieldOf(endShape, &Shape::strokeWidth), width,
        QStringLiteral("PLUndoActionSetBarStyleBarEndStrokeLineWidth"),
        [](PLBarStyle& s, const auto& v) { s.setEndLineEndingStrokeLineWidth(v); });
}

void PLBarStyle::setDrawBarShadow(bool draw)
{
    storeWithUndo(&Shapes::drawBarShadow, draw, QStringLiteral("PLUndoActionSetBarStyleBarDrawShadow"),
        [](PLBarStyle& s, const auto& v) { s.setDrawBarShadow(v); });
}

void PLBarStyle::setBarShadow(const std::optional<PLShadow>& shadow)
{
    storeWithUndo(&Shapes::barShadow, shadow, QStringLiteral("PLUndoActionSetBarStyleBarShadow"),
        [](PLBarStyle& s, const auto& v) { s.setBarShadow(v); });
}

// Shared ending of the setters for font, colour and shadow. The order counts: attributes give the
// line heights, these give the row height, and observers are told last, when the three agree.
void PLBarStyle::textChanged()
{
    updateTextAttributes();
    updateMinimumRowHeight();
    changed();
}

void PLBarStyle::setTextFont(const PLFontPtr& font, PLBarTextPosition position)
{
    // Compares pointers: another font object counts as a change even if it describes the same
    // font.
    if (font == text(position).font)
        return;
    const PLFontPtr old = text(position).font;
    registerUndoStep(onSelf<PLBarStyle>(weakSelf<PLBarStyle>(), [=](PLBarStyle& s) { s.setTextFont(old, position); }),
        textStyleActions[size_t(position)]);
    editText(position).font = font;
    textChanged();
}

void PLBarStyle::setTextFontColor(const PLColorPtr& color, PLBarTextPosition position)
{
    if (color == text(position).color)
        return;
    const PLColorPtr old = text(position).color;
    registerUndoStep(
        onSelf<PLBarStyle>(weakSelf<PLBarStyle>(), [=](PLBarStyle& s) { s.setTextFontColor(old, position); }),
        textStyleActions[size_t(position)]);
    editText(position).color = color;
    textChanged();
}

void PLBarStyle::setTextShadow(const std::optional<PLShadow>& shadow, PLBarTextPosition position)
{
    // Unlike font and colour, the shadow is compared by value; two absent shadows are equal.
    if (shadow == text(position).shadow)
        return;
    const std::optional<PLShadow> old = text(position).shadow;
    registerUndoStep(onSelf<PLBarStyle>(weakSelf<PLBarStyle>(), [=](PLBarStyle& s) { s.setTextShadow(old, position); }),
        textStyleActions[size_t(position)]);
    editText(position).shadow = shadow;
    textChanged();
}

// Takes font, colour and shadow out of the argument and rebuilds the stored attributes from these
// three; its other properties are not taken over. An absent font or colour becomes null. There is
// no test for equality, so setting the same style again registers a step too.
void PLBarStyle::setTextStyle(const PLTextAttributes& attributes, PLBarTextPosition position)
{
    // Has to be a copy, since updateTextAttributes rewrites the stored attributes before the step
    // is registered.
    const PLTextAttributes old = text(position).attributes;
    Text& t = editText(position);
    t.font = attributes.hasFont() ? PLFont::fontWithFont(attributes.font()) : nullptr;
    t.color = attributes.hasForegroundColor() ? PLColor::colorWithColor(attributes.foregroundColor()) : nullptr;
    t.shadow = attributes.shadow();
    updateTextAttributes();
    updateMinimumRowHeight();
    registerUndoStep(onSelf<PLBarStyle>(weakSelf<PLBarStyle>(), [=](PLBarStyle& s) { s.setTextStyle(old, position); }),
        textStyleActions[size_t(position)]);
    changed();
}

void PLBarStyle::setTextFormat(const QString& format, PLBarTextPosition position)
{
    const QString old = text(position).format;
    editText(position).format = format;
    registerUndoStep(onSelf<PLBarStyle>(weakSelf<PLBarStyle>(), [=](PLBarStyle& s) { s.setTextFormat(old, position); }),
        textFormatActions[size_t(position)]);
    // The format decides whether a position counts towards its line, so going from empty to filled
    // can change the heights. Font, colour and shadow are unaffected, so the attributes need no
    // rebuild.
    updateLineHeights();
    updateMinimumRowHeight();
    changed();
}

// Neither this setter nor setUseAttentionColor registers an undo step or calls changed().
void PLBarStyle::setAttentionColor(const PLColorPtr& color)
{
    // The bar texts keep their own colours: only the colour getters answer the attention colour.
    m_attentionColor = color;
}

void PLBarStyle::setUseAttentionColor(bool use)
{
    // The sheets set it for every row they build; the texts' formats are rebuilt only when it changes.
    if (use == m_useAttentionColor)
        return;
    m_useAttentionColor = use;
    updateTextAttributes();
}

// Recolours bars, line endings and the Inside text from one colour. The setters still register
// their own steps, which the named group gathers, while a single changed() at the end stands in
// for their notifications.
void PLBarStyle::changeBarColor(const PLColorPtr& color)
{
    // One step named for the command: its last setter would name it after the outline alone.
    const PLNamedUndoGroup group(
        m_registerUndo ? undoManager() : nullptr, QStringLiteral("PLUndoActionChangeBarColor"));
    // The former value is remembered, not assumed to be true, so a caller that had already turned
    // notification off finds it still off.
    const bool notify = m_notify;
    m_notify = false;
    for (int32_t type : { PLBarTypeNormal, PLBarTypeProgress, PLBarTypeBaseline }) {
        setDrawBarFill(true, type);
        // Only the normal bar has its outline drawn, though the outline colour is stored for all
        // three further down.
        setDrawBarStroke(type == PLBarTypeNormal, type);
    }
    setDrawStartLineEndingFill(true);
    setDrawStartLineEndingStroke(true);
    setDrawEndLineEndingFill(true);
    setDrawEndLineEndingStroke(true);
    setStartLineEndingFillColor(color);
    setEndLineEndingFillColor(color);
    setStartLineEndingStrokeColor(color);
    setEndLineEndingStrokeColor(color);
    // Without a colour there is nothing to contrast with, so the Inside text keeps its style.
    if (color) {
        PLTextAttributes inside = textStyle(PLBarTextPosition::Inside);
        inside.setForegroundColor(color->contrastingLabelColor()->color());
        setTextStyle(inside, PLBarTextPosition::Inside);
    }
    // The normal bar gets a fill derived from the colour, while progress and baseline bars get the
    // colour itself.
    setBarFillColor(defaultFillColor(color), PLBarTypeNormal);
    setBarFillColor(color, PLBarTypeProgress);
    setBarFillColor(color, PLBarTypeBaseline);
    for (int32_t type : { PLBarTypeNormal, PLBarTypeProgress, PLBarTypeBaseline })
        setBarStrokeColor(color, type);
    m_notify = notify;
    changed();
}

void PLBarStyle::changeBarShape(uint64_t preset)
{
    const PLNamedUndoGroup group(
        m_registerUndo ? undoManager() : nullptr, QStringLiteral("PLUndoActionChangeBarShape"));
    const bool notify = m_notify;
    m_notify = false;
    // The arguments are start ending, end ending, then normal, progress and baseline bar. Each
    // goes through its setter, so each registers its own step inside the group.
    auto shapes = [this](int64_t start, int64_t end, int64_t bar, int64_t progress, int64_t baseline) {
        setStartLineEndingShapeStyle(start);
        setEndLineEndingShapeStyle(end);
        setBarShapeStyle(bar, PLBarTypeNormal);
        setBarShapeStyle(progress, PLBarTypeProgress);
        setBarShapeStyle(baseline, PLBarTypeBaseline);
    };
    // Preset 1, for example, gives shape 2 to both endings and to the normal and progress bars,
    // and shape 7 to the baseline bar. A preset above 2 alters no shape, though changed() is still
    // called.
    switch (preset) {
    case 0:
        shapes(0, 0, 1, 1, 7);
        break;
    case 1:
        shapes(2, 2, 2, 2, 7);
        break;
    case 2:
        shapes(0, 3, 0, 0, 0);
        break;
    default:
        break;
    }
    m_notify = notify;
    changed();
}

void PLBarStyle::changeBarText(const QVariant&)
{ }

void PLBarStyle::changeTextColor(const PLColorPtr& color)
{
    Silently silently(*this);
    // The positions end up sharing one colour object. Colour has no part in measuring, so the
    // minimum row height is not recomputed.
    for (Text& t : m_texts.edit())
        t.color = color;
    updateTextAttributes();
}

void PLBarStyle::changeFontFamily(const QString& family)
{
    Silently silently(*this);
    // Each font value is replaced by a new one, not changed in place: copies and undo snapshots that
    // share the old value keep their fonts. Slots that shared a value share the new one.
    QHash<const PLFont*, PLFontPtr> converted;
    for (size_t i = 0; i < m_texts.size(); ++i) {
        // A font already of the family stays the same value, so that copies keep comparing equal.
        const PLFontPtr& font = m_texts[i].font;
        if (!hasFont(font) || font->font().family() == family)
            continue;
        // Looked up by the address of the old font: if Left and Right share one, Left makes the
        // copy and Right finds it. A new entry starts out null, which tells the first visit from
        // later ones.
        PLFontPtr& replacement = converted[font.get()];
        if (!replacement) {
            replacement = font->copy();
            replacement->changeFontFamily(family);
        }
        // edit() is called only once a font really has to change, so a call with nothing to
        // convert leaves the texts untouched.
        m_texts.edit()[i].font = replacement;
    }
    // Nothing to rebuild when every font already was of the family: copies taking over the family of
    // their original keep sharing its text attributes.
    if (converted.isEmpty())
        return;
    updateTextAttributes();
    updateMinimumRowHeight();
}

// Encodes the font of each position into a map from which setUndoValuesForChangeFontFamily can put
// them back.
QVariantMap PLBarStyle::undoValuesForChangeFontFamily() const
{
    QVariantMap values;
    for (PLBarTextPosition position : positions)
        values.insert(fontKeys[size_t(position)], codingVariant(textFont(position)));
    return values;
}

void PLBarStyle::setUndoValuesForChangeFontFamily(const QVariantMap& values)
{
    Silently silently(*this);
    // Going through setTextFont keeps attributes, line heights and row height in step with the
    // restored fonts.
    for (PLBarTextPosition position : positions)
        setTextFont(codingObject<PLFont>(values.value(fontKeys[size_t(position)])), position);
}

// Assigns the members directly instead of calling the setters. Font and colour pointers are
// copied, so both styles refer to the same objects afterwards, which is why changeFontFamily
// replaces a font and does not alter it. The style's own m_parent and m_project are not assigned
// here.
void PLBarStyle::updateValues(const PLBarStyle& other)
{
    m_registerUndo = m_notify = false;
    m_theme = other.m_theme;
    m_fontFamily = other.m_fontFamily;
    m_useAttentionColor = other.m_useAttentionColor;
    m_attentionColor = other.m_attentionColor;
    m_shapes = other.m_shapes;
    m_effectiveBackgroundColor = other.m_effectiveBackgroundColor;
    takeOverLineEndingColors(other);
    Texts::Array& texts = m_texts.edit();
    for (size_t i = 0; i < texts.size(); ++i) {
        texts[i].font = other.m_texts[i].font;
        texts[i].color = other.m_texts[i].color;
        texts[i].shadow = other.m_texts[i].shadow;
        texts[i].format = other.m_texts[i].format;
    }
    m_defaultStyleName = other.m_defaultStyleName;
    // The text attributes were not copied above; they are derived here from the new fonts, colours
    // and shadows, and the row height can only follow after that.
    updateTextAttributes();
    updateMinimumRowHeight();
    m_registerUndo = m_notify = true;
}

// Takes over the look through the setters. Theme and attention colour are not assigned here,
// unlike in updateValues.
void PLBarStyle::updateStyles(const PLBarStyle& other)
{
    Silently silently(*this);
    // Outline before fill, because the outline setter overwrites the fill: with the calls swapped,
    // an ending with a red outline and a white fill would turn out red all over.
    setStartLineEndingStrokeColor(other.startLineEndingStrokeColor());
    setStartLineEndingFillColor(other.startLineEndingFillColor());
    setEndLineEndingStrokeColor(other.endLineEndingStrokeColor());
    setEndLineEndingFillColor(other.endLineEndingFillColor());
    setBackgroundColor(other.backgroundColor());
    m_effectiveBackgroundColor = other.m_effectiveBackgroundColor;
    setBarShadow(other.barShadow());
    setDrawBarShadow(other.drawBarShadow());
    for (int32_t type : { PLBarTypeNormal, PLBarTypeProgress, PLBarTypeBaseline }) {
        setBarStrokeColor(other.barStrokeColorForBarType(type), type);
        setBarFillColor(other.barFillColorForBarType(type), type);
        setBarShapeStyle(other.barShapeStyleForBarType(type), type);
        setDrawBarStroke(other.drawBarStokeForBarType(type), type);
        setDrawBarFill(other.drawBarFillForBarType(type), type);
        setBarStrokeLineWidth(other.barStrokeLineWidthForBarType(type), type);
    }
    for (PLBarTextPosition position : positions) {
        setTextFont(other.textFont(position), position);
        setTextFontColor(other.textFontColor(position), position);
        setTextShadow(other.textShadow(position), position);
        setTextFormat(other.textFormat(position), position);
    }
    m_defaultStyleName = other.m_defaultStyleName;
    setStartLineEndingShapeStyle(other.startLineEndingShapeStyle());
    setEndLineEndingShapeStyle(other.endLineEndingShapeStyle());
    setDrawStartLineEndingStroke(other.drawStartLineEndingStroke());
    setDrawStartLineEndingFill(other.drawStartLineEndingFill());
    setDrawEndLineEndingStroke(other.drawEndLineEndingStroke());
    setDrawEndLineEndingFill(other.drawEndLineEndingFill());
    setStartLineEndingStrokeLineWidth(other.startLineEndingStrokeLineWidth());
    setEndLineEndingStrokeLineWidth(other.endLineEndingStrokeLineWidth());
    m_fontFamily = other.m_fontFamily;
}

void PLBarStyle::resetStyles()
{
    // Set first, because the defaults are built with this family, together with the style's
    // default name and theme.
    m_fontFamily = interfaceFontFamily();
    const PLBarStylePtr defaults = defaultStyleForEntryType(m_defaultStyleName, m_theme, m_fontFamily);
    resetToDefaults(defaults, QStringLiteral("PLUndoActionResetBarStyle"), &PLBarStyle::changed);
}

void PLBarStyle::undoResetStyles(const PLBarStylePtr& snapshot)
{
    restoreSnapshot(snapshot, QStringLiteral("PLBarStyleDidChange"));
}
