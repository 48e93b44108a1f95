/*
 * Builds the default bar styles of the task types, answers their colours, and copies, compares and
 * snapshots them for undo. A default style starts from the base look the constructor sets, and the
 * row of its type then goes on top through the setters. Colours are read through getters that let
 * an attention colour stand in for the stored one, and copying and comparing line endings use the
 * same getters. Shapes and texts sit in shared values, so a copy is cheap and the first change
 * separates the two. The undo and notify flags decide whether a change is recorded and announced,
 * so bulk work switches them off first.
 */
#include "styles/PLBarStyle.h"

#include "model/project/PLApplicationValues.h"
#include "platform/PLArchiveClassRegistry.h"
#include "styles/PLStyleTypes.h"

namespace {

const QString defaultBarKey = QStringLiteral("PLBarStyle");

// Components run from 0 to 1. The divisor is a floating-point number because 29 / 255 in integers
// would be 0.
PLColorPtr defaultBlue()
{
    return PLColor::colorWithRed(29 / 255.0, 155 / 255.0, 246 / 255.0, 1);
}

// Builds a one-field text format: "PLTaskFinish" becomes "%PLTaskFinish".
QString fieldCode(const char* columnIdentifier)
{
    return QLatin1Char('%') + QLatin1String(columnIdentifier);
}

} // namespace

PLBarStyle::PLBarStyle()
    : PLBarStyle(PLThemeLight, interfaceFontFamily())
{ }

// Writes the members directly instead of through the setters, so building a style records no undo
// step and sends no notification. The row background and the shadows stay unset.
PLBarStyle::PLBarStyle(const QString& theme, const QString& fontFamily)
{
    m_defaultStyleName = PLTaskTypeNormal;
    m_theme = theme;
    m_fontFamily = fontFamily;
    // One blue for the line endings, the outlines and the progress fill.
    const PLColorPtr blue = defaultBlue();
    Shapes& shapes = m_shapes.edit();
    // The values follow the field order of Shape: shape, drawStroke, drawFill, strokeWidth,
    // strokeColor, fillColor. Reordering that struct would silently change the meaning of these
    // lists. Progress and baseline have drawStroke false, so their blue outline is stored but
    // switched off.
    shapes.start = { 0, true, true, 1.0, blue, blue };
    shapes.end = { 0, true, true, 1.0, blue, blue };
    shapes.bars[PLBarTypeNormal] = { 1, true, true, 1.0, blue, defaultFillColor(blue) };
    shapes.bars[PLBarTypeProgress] = { 1, false, true, 1.0, blue, blue };
    shapes.bars[PLBarTypeBaseline] = { 7, false, true, 1.0, blue, PLColor::grayColor() };
    m_attentionColor = PLColor::redColor();

    // One font value shared by all five texts.
    const PLFontPtr font = PLFont::fontWithFamily(fontFamily, 0, 4, 7);
    const PLColorPtr textColor = textColorForTheme(theme);
    Texts::Array& texts = m_texts.edit();
    for (size_t i = 0; i < texts.size(); ++i) {
        Text& t = texts[i];
        t.font = font;
        // Inside text is white in both themes; the other four positions follow the theme.
        t.color = PLBarTextPosition(i) == PLBarTextPosition::Inside ? PLColor::whiteColor() : textColor;
        t.attributes.paragraph
            = clippingParagraph(PLBarTextPosition(i) == PLBarTextPosition::Left ? Qt::AlignRight : Qt::AlignLeft);
    }
    // Runs after the loop because the drawing attributes are derived from the font and colour of
    // each slot.
    updateTextAttributes();
    updateMinimumRowHeight();
}

PLBarStyle::~PLBarStyle() = default;

PLColorPtr PLBarStyle::textColorForTheme(const QString& theme)
{
    // Any string other than the dark theme, a null one included, counts as light.
    return theme == PLThemeDark ? PLColor::whiteColor() : PLColor::blackColor();
}

PLColorPtr PLBarStyle::secondaryTextColorForTheme(const QString& theme)
{
    return theme == PLThemeDark ? PLColor::lightGrayColor() : PLColor::grayColor();
}

// Lays the defaults of one type over the base look. It works through the public setters, which
// register undo and notify, so the caller has to switch both flags off first. The two normal types
// name no colours and keep the blue ones, and PLTaskTypeNormal keeps the base shapes too. A type
// that matches no branch changes nothing.
void PLBarStyle::applyDefaultRow(const QString& type)
{
    // Named colours of a row cover the outline and fill of the task and progress bars and of both line
    // endings (outline first, so that the fill ends as named); the baseline keeps the base colours.
    auto paint = [this](const PLColorPtr& taskFill, const PLColorPtr& color) {
        setBarFillColor(taskFill, PLBarTypeNormal);
        setBarFillColor(color, PLBarTypeProgress);
        setBarStrokeColor(color, PLBarTypeNormal);
        setBarStrokeColor(color, PLBarTypeProgress);
        setStartLineEndingStrokeColor(color);
        setStartLineEndingFillColor(color);
        setEndLineEndingStrokeColor(color);
        setEndLineEndingFillColor(color);
    };
    // The arguments go bar, progress, baseline, start, end. For a milestone, shapes(0, 0, 0, 0, 3)
    // gives all three bars and the start ending shape 0 and the end ending shape 3.
    auto shapes = [this](int64_t bar, int64_t progress, int64_t baseline, int64_t start, int64_t end) {
        setBarShapeStyle(bar, PLBarTypeNormal);
        setBarShapeStyle(progress, PLBarTypeProgress);
        setBarShapeStyle(baseline, PLBarTypeBaseline);
        setStartLineEndingShapeStyle(start);
        setEndLineEndingShapeStyle(end);
    };
    // Used by the summary row for its outlines, progress fill and line endings, which turn white
    // in the dark theme. The task bar's fill there is derived from black in either theme.
    const PLColorPtr contrast = m_theme == PLThemeDark ? PLColor::whiteColor() : PLColor::blackColor();
    if (type == PLTaskTypeNormal) {
        setRightTextFormat(fieldCode("PLTaskResourceNames"));
    } else if (type == PLTaskTypeMilestone) {
        shapes(0, 0, 0, 0, 3);
        paint(PLColor::orangeColor(), PLColor::orangeColor());
        setRightTextFormat(fieldCode("PLTaskFinish"));
    } else if (type == PLTaskTypeSummary) {
        shapes(2, 2, 7, 2, 2);
        paint(defaultFillColor(PLColor::blackColor()), contrast);
        setRightTextFormat(fieldCode("PLTaskResourceNames"));
    } else if (type == PLTaskTypeProjectSummary) {
        shapes(2, 2, 7, 2, 2);
        paint(defaultFillColor(PLColor::grayColor()), PLColor::grayColor());
        setRightTextFormat(fieldCode("PLTaskResourceNames"));
    } else if (type == PLTaskTypeTrackingNormal) {
        shapes(2, 2, 7, 0, 0);
        setRightTextFormat(fieldCode("PLTaskPercentComplete"));
    } else if (type == PLTaskTypeTrackingMilestone) {
        shapes(0, 0, 0, 0, 3);
        paint(PLColor::blackColor(), PLColor::blackColor());
        setRightTextFormat(fieldCode("PLTaskFinish"));
    } else if (type == PLTaskTypeTrackingSummary) {
        shapes(2, 2, 7, 2, 2);
        paint(PLColor::blackColor(), PLColor::blackColor());
        setRightTextFormat(fieldCode("PLTaskPercentComplete"));
    } else if (type == PLTaskTypeTrackingProjectSummary) {
        shapes(2, 2, 7, 2, 2);
        paint(PLColor::grayColor(), PLColor::grayColor());
        setRightTextFormat(fieldCode("PLTaskPercentComplete"));
    }
}

// The type is checked before anything is built, so callers must be ready for null. The result has
// undo and notification switched on, whatever happened while it was filled.
PLBarStylePtr PLBarStyle::defaultStyleForEntryType(
    const QString& styleType, const QString& theme, const QString& fontFamily)
{
    if (!barStyleTypes().contains(styleType))
        return nullptr;
    auto style = std::make_shared<PLBarStyle>(theme, fontFamily);
    // Must come before applyDefaultRow(), or each default would be recorded and announced as if
    // the user had set it.
    style->m_registerUndo = style->m_notify = false;
    style->m_defaultStyleName = styleType;
    style->applyDefaultRow(styleType);
    style->m_theme = theme;
    style->m_fontFamily = fontFamily;
    // The constructor measured the base look; the heights are worked out again now that the row
    // has set its text format. Line heights go first because the minimum row height is built from
    // them.
    style->updateLineHeights();
    style->updateMinimumRowHeight();
    style->m_registerUndo = style->m_notify = true;
    return style;
}

PLBarStylePtr PLBarStyle::copy() const
{
    // What a new bar style given these values through updateValues holds, without building the default
    // fonts and text attributes first only to replace them: the line-ending colours as the getters answer
    // them, everything else as it is here.
    // Shapes and texts stay shared with this bar style until one of the two changes them.
    auto result = std::make_shared<PLBarStyle>(*this);
    // With the attention colour on, the copy stores that colour in its own line-ending slots: blue
    // endings shown in red are red in the copy itself. The bar colours are copied as stored.
    result->takeOverLineEndingColors(*this);
    // The copy constructor also takes over the flags, so a copy made while this style is silent
    // would otherwise stay silent.
    result->m_registerUndo = result->m_notify = true;
    return result;
}

// The one range check for bar types, on which the getters below rely: 0 to 2 give a pointer, -1 or
// 3 give null. The pointer leads into the shared shapes, so read from it at once and do not keep
// it across a change.
const PLBarStyle::Shape* PLBarStyle::bar(int32_t barType) const
{
    const std::array<Shape, 3>& bars = m_shapes->bars;
    return barType >= 0 && barType < int32_t(bars.size()) ? &bars[size_t(barType)] : nullptr;
}

// The getters without an attention argument pass on attentionInUse(), so the choice between the
// stored and the attention colour is made only in the overloads that take one.
PLColorPtr PLBarStyle::startLineEndingStrokeColor() const
{
    return startLineEndingStrokeColor(attentionInUse());
}

PLColorPtr PLBarStyle::startLineEndingFillColor() const
{
    return startLineEndingFillColor(attentionInUse());
}

PLColorPtr PLBarStyle::endLineEndingStrokeColor() const
{
    return endLineEndingStrokeColor(attentionInUse());
}

PLColorPtr PLBarStyle::endLineEndingFillColor() const
{
    return endLineEndingFillColor(attentionInUse());
}

PLColorPtr PLBarStyle::barStrokeColorForBarType(int32_t barType) const
{
    return barStrokeColorForBarType(barType, attentionInUse());
}

PLColorPtr PLBarStyle::barFillColorForBarType(int32_t barType) const
{
    return barFillColorForBarType(barType, attentionInUse());
}

PLColorPtr PLBarStyle::startLineEndingStrokeColor(const PLColorPtr& attention) const
{
    return attention ? attention : m_shapes->start.strokeColor;
}

PLColorPtr PLBarStyle::startLineEndingFillColor(const PLColorPtr& attention) const
{
    return attention ? attention : m_shapes->start.fillColor;
}

PLColorPtr PLBarStyle::endLineEndingStrokeColor(const PLColorPtr& attention) const
{
    return attention ? attention : m_shapes->end.strokeColor;
}

PLColorPtr PLBarStyle::endLineEndingFillColor(const PLColorPtr& attention) const
{
    return attention ? attention : m_shapes->end.fillColor;
}

PLColorPtr PLBarStyle::barStrokeColorForBarType(int32_t barType, const PLColorPtr& attention) const
{
    const Shape* b = bar(barType);
    if (!b)
        return nullptr;
    // The baseline never takes the attention colour, neither here nor in the fill getter.
    if (attention && barType != PLBarTypeBaseline)
        return attention;
    return b->strokeColor;
}

// With red as attention, the normal bar answers the lighter fill derived from red, the progress
// bar plain red and the baseline its stored fill. This keeps progress distinguishable from the bar
// beneath it. An unknown bar type gives null even when an attention colour is passed.
PLColorPtr PLBarStyle::barFillColorForBarType(int32_t barType, const PLColorPtr& attention) const
{
    const Shape* b = bar(barType);
    if (!b)
        return nullptr;
    if (attention) {
        if (barType == PLBarTypeNormal)
            return defaultFillColor(attention);
        if (barType == PLBarTypeProgress)
            return attention;
    }
    return b->fillColor;
}

int64_t PLBarStyle::barShapeStyleForBarType(int32_t barType) const
{
    const Shape* b = bar(barType);
    // 0 is also a real shape, as in the milestone row, so the result alone does not reveal an
    // unknown bar type.
    return b ? b->shape : 0;
}

bool PLBarStyle::drawBarStokeForBarType(int32_t barType) const
{
    const Shape* b = bar(barType);
    return b && b->drawStroke;
}

bool PLBarStyle::drawBarFillForBarType(int32_t barType) const
{
    const Shape* b = bar(barType);
    return b && b->drawFill;
}

double PLBarStyle::barStrokeLineWidthForBarType(int32_t barType) const
{
    const Shape* b = bar(barType);
    return b ? b->strokeWidth : 0.0;
}

// Setters and undo end here. While m_notify is off the change still stands but nobody is told.
void PLBarStyle::changed()
{
    if (m_notify)
        postToDocument(QStringLiteral("PLBarStyleDidChange"), { { className(), selfVariant() } });
}

void PLBarStyle::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLBarStyle>(className());
}

// Stores a copy, not this object, so that later changes to the style cannot reach the snapshot.
QVariantMap PLBarStyle::undoDictionary() const
{
    return { { defaultBarKey, codingVariant(copy()) } };
}

void PLBarStyle::setUndoDictionary(const QVariantMap& dictionary)
{
    // Has to precede updateValues(): the snapshot for the opposite step must hold the values about
    // to be replaced.
    registerSnapshotUndo<PLBarStyle>();
    // updateValues() is silent, hence the single changed() afterwards. If the dictionary yields no
    // bar style, the values stay but the notification is still sent.
    if (auto values = codingObject<PLBarStyle>(dictionary.value(defaultBarKey)))
        updateValues(*values);
    changed();
}

void PLBarStyle::undoStyleChange(const QVariantMap& dictionary)
{
    applySnapshotForUndo<PLBarStyle>(dictionary);
}

// Compares what is visible: theme, font family, type name and heights take no part. Identity is
// answered first, so the rule on missing line-ending colours in shapesEqual() applies only between
// two objects.
bool PLBarStyle::isEqual(const PLBarStyle& other) const
{
    if (this == &other)
        return true;
    return shapesEqual(other) && textsEqual(other);
}

bool PLBarStyle::shapesEqual(const PLBarStyle& other) const
{
    // A missing line-ending colour never compares equal, not even with another missing one.
    const Shapes& mine = *m_shapes;
    const Shapes& theirs = *other.m_shapes;
    // Copies that still share their shapes answer the same colours unless an attention colour stands in.
    if (m_shapes.isSharedWith(other.m_shapes) && !m_useAttentionColor && !other.m_useAttentionColor)
        return mine.start.strokeColor && mine.start.fillColor && mine.end.strokeColor && mine.end.fillColor;
    auto present = [](const PLColorPtr& a, const PLColorPtr& b) { return a && b && a->isEqual(*b); };
    if (!present(startLineEndingStrokeColor(), other.startLineEndingStrokeColor())
        || !present(startLineEndingFillColor(), other.startLineEndingFillColor())
        || !present(endLineEndingStrokeColor(), other.endLineEndingStrokeColor())
        || !present(endLineEndingFillColor(), other.endLineEndingFillColor()))
        return false;
    if (!colorsEqual(mine.backgroundColor, theirs.backgroundColor) || mine.barShadow != theirs.barShadow
        || mine.drawBarShadow != theirs.drawBarShadow)
        return false;
    for (int32_t type = 0; type < int32_t(mine.bars.size()); ++type) {
        const Shape& a = mine.bars[size_t(type)];
        const Shape& b = theirs.bars[size_t(type)];
        // The colours come from the getters, so two styles with equal stored colours differ when
        // only one shows its attention colour. The numbers and flags are compared as stored.
        if (!colorsEqual(barStrokeColorForBarType(type), other.barStrokeColorForBarType(type))
            || !colorsEqual(barFillColorForBarType(type), other.barFillColorForBarType(type)) || a.shape != b.shape
            || a.drawStroke != b.drawStroke || a.drawFill != b.drawFill || a.strokeWidth != b.strokeWidth)
            return false;
    }
    // Leaves out the colours, which were already compared above through the getters.
    const auto sameEnding = [](const Shape& a, const Shape& b) {
        return a.shape == b.shape && a.drawStroke == b.drawStroke && a.drawFill == b.drawFill
            && a.strokeWidth == b.strokeWidth;
    };
    return sameEnding(mine.start, theirs.start) && sameEnding(mine.end, theirs.end);
}

// The drawing attributes are not compared, since they are derived from the values that are. A null
// and an empty format count as equal, as QString compares them so, and both mean no text.
bool PLBarStyle::textsEqual(const PLBarStyle& other) const
{
    if (m_texts.isSharedWith(other.m_texts))
        return true;
    for (size_t i = 0; i < m_texts.size(); ++i) {
        const Text& a = m_texts[i];
        const Text& b = other.m_texts[i];
        // Font values have no equality of their own: only the same value agrees.
        if (a.font != b.font || !colorsEqual(a.color, b.color) || a.shadow != b.shadow || a.format != b.format)
            return false;
    }
    return true;
}

void PLBarStyle::takeOverLineEndingColors(const PLBarStyle& other)
{
    // The colours as the getters answer them (the attention colour while it is on).
    m_shapes.set(
        [](auto& s) -> auto& { return s.start.strokeColor; }, other.startLineEndingStrokeColor());
    m_shapes.set(
        [](auto& s) -> auto& { return s.start.fillColor; }, other.startLineEndingFillColor());
    m_shapes.set(
        [](auto& s) -> auto& { return s.end.strokeColor; }, other.endLineEndingStrokeColor());
    m_shapes.set(
        [](auto& s) -> auto& { return s.end.fillColor; }, other.endLineEndingFillColor());
}
