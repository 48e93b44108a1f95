/*
 * Changes the settings of a PLPrintInfo so that each recorded edit can be undone and observers
 * hear of it. A typical setter drops an invalid or unchanged value, registers an inverse that
 * holds the old one, stores the new one and calls changed(), which sets the rebuild flag and
 * posts. Undoing runs a setter or an undo… method, which registers the opposite step in turn. The
 * undo… methods restore values that change together, without the setters' checks. m_registerUndo
 * switches recording on; m_notify gates the posts made through changed(), while the undo… methods
 * post regardless of it.
 */
#include "foundation/PLCollectionExtensions.h"
#include "platform/PLIndexSet.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNotificationCenter.h"
#include "platform/PLUndoManager.h"
#include "printing/PLPrintInfo.h"

#include <cmath>

namespace {

// Compares exactly, where QSizeF's own == is fuzzy, so even a tiny difference in paper size counts
// as a change.
bool sameSize(const QSizeF& a, const QSizeF& b)
{
    return a.width() == b.width() && a.height() == b.height();
}

/// Paper, margins and heights are lengths in points: finite and not negative.
bool isLength(double value)
{
    return std::isfinite(value) && value >= 0.0;
}

// Stricter than isLength: a side of zero is refused as well as a negative, NaN or infinite one.
bool isPaperSize(const QSizeF& size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0.0 && size.height() > 0.0;
}

} // namespace

// Call this before the field is overwritten, with the old values copied into the inverse. While
// m_registerUndo is off the inverse is dropped and m_undoManager isn't touched; while it is on,
// m_undoManager must not be null.
void PLPrintInfo::registerInverse(std::function<void(PLPrintInfo&)> inverse, const char* actionKey)
{
    if (!m_registerUndo)
        return;
    // The closure keeps a plain pointer to this object, so the step must not run after the object
    // is destroyed.
    m_undoManager->registerUndo(this, [this, inverse = std::move(inverse)] { inverse(*this); });
    m_undoManager->setActionName(PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QLatin1String(actionKey)));
}

void PLPrintInfo::postChange()
{
    PLNotificationCenter::defaultCenter().post(PLPrintInfoDidChange, this);
}

// The flag is replaced, not accumulated: passing false clears a true left by an earlier change. It
// is set before the post, so that an observer reading it sees the value for this change, and it is
// set even when m_notify is off.
void PLPrintInfo::changed(bool needsRebuild)
{
    m_needsRebuild = needsRebuild;
    if (m_notify)
        postChange();
}

// Shared path for a single field whose setter takes its argument by value. Undo calls that same
// setter with the old value, so the setter's checks run again and the opposite step is registered.
// An empty needsRebuild leaves the flag as it stands. NaN never equals itself and would count as a
// change every time, so setters of doubles have to filter it out first. The result is true only if
// the field was changed.
template <class T>
bool PLPrintInfo::setUndoable(
    T& field, const T& value, void (PLPrintInfo::*setter)(T), const char* actionKey, std::optional<bool> needsRebuild)
{
    if (field == value)
        return false;
    // A copy is needed because field is a reference to the member that is about to be overwritten.
    const T old = field;
    registerInverse([old, setter](PLPrintInfo& info) { (info.*setter)(old); }, actionKey);
    field = value;
    changed(needsRebuild.value_or(m_needsRebuild));
    return true;
}

// QString's == reports a null and an empty string as equal; the isNull comparison is what lets a
// switch between the two through. The rebuild flag keeps its value.
void PLPrintInfo::setPrinterName(const QString& name)
{
    // Nil and a name differ; two names compare case-sensitively.
    if (name.isNull() == m_printerName.isNull() && name == m_printerName)
        return;
    const QString old = m_printerName;
    registerInverse([old](PLPrintInfo& info) { info.setPrinterName(old); }, "UndoPrintInfoChange");
    m_printerName = name;
    changed(m_needsRebuild);
}

// Keeps m_paperOrientation in step with the size: 842 x 595 gives 1, 595 x 842 gives 0, and a
// square sheet counts as 1.
void PLPrintInfo::storePaperSize(const QSizeF& size)
{
    m_paperSize = size;
    m_paperOrientation = size.width() >= size.height() ? 1 : 0;
}

// The same size under another name is a change, but a name differing only in case is not. Size and
// name change together, so undo goes through undoPaperSize, which restores both in one step.
void PLPrintInfo::setPaperSize(const QSizeF& size, const QString& paperName)
{
    if (!isPaperSize(size) || (sameSize(size, m_paperSize) && paperName.compare(m_paperName, Qt::CaseInsensitive) == 0))
        return;
    const QSizeF oldSize = m_paperSize;
    const QString oldName = m_paperName;
    registerInverse([oldSize, oldName](PLPrintInfo& info) { info.undoPaperSize(oldSize, oldName); },
        "PLUndoActionSetPrintInfoPaperSize");
    storePaperSize(size);
    m_paperName = paperName;
    changed(true);
}

// Leaves m_paperName untouched, so its inverse needs only the size.
void PLPrintInfo::setPaperSize(const QSizeF& size)
{
    if (!isPaperSize(size) || sameSize(size, m_paperSize))
        return;
    const QSizeF old = m_paperSize;
    registerInverse([old](PLPrintInfo& info) { info.setPaperSize(old); }, "PLUndoActionSetPrintInfoPaperSize");
    storePaperSize(size);
    changed(true);
}

// Swaps the stored size and name with the current ones and registers the swap back. It bypasses
// isPaperSize, so whatever was stored before comes back as it was.
void PLPrintInfo::undoPaperSize(const QSizeF& size, const QString& paperName)
{
    const QSizeF currentSize = m_paperSize;
    const QString currentName = m_paperName;
    registerInverse([currentSize, currentName](PLPrintInfo& info) { info.undoPaperSize(currentSize, currentName); },
        "PLUndoActionSetPrintInfoPaperSize");
    storePaperSize(size);
    m_paperName = paperName;
    m_needsRebuild = true;
    postChange();
}

// Accepts only 0 and 1 and rewrites the paper size to match. The size is derived from the natural
// one, so the inverse needs just the old orientation.
void PLPrintInfo::setPaperOrientation(int64_t orientation)
{
    if (orientation == m_paperOrientation || (orientation != 0 && orientation != 1))
        return;
    // Read before either field is written, while m_paperOrientation and m_paperSize still belong
    // together.
    const QSizeF natural = naturalPaperSize();
    const int64_t old = m_paperOrientation;
    registerInverse(
        [old](PLPrintInfo& info) { info.setPaperOrientation(old); }, "PLUndoActionSetPrintInfoPaperOrientation");
    m_paperOrientation = orientation;
    // With a natural size of 595 x 842, orientation 1 stores 842 x 595 and orientation 0 stores
    // 595 x 842.
    m_paperSize = orientation == 1 ? natural.transposed() : natural;
    changed(true);
}

// Common path of the four margins. An invalid length is ignored, not clamped; a changed margin
// asks for a rebuild.
void PLPrintInfo::setMargin(double& margin, double value, void (PLPrintInfo::*setter)(double), const char* actionKey)
{
    if (isLength(value))
        setUndoable(margin, value, setter, actionKey, true);
}

void PLPrintInfo::setMarginTop(double margin)
{
    setMargin(m_marginTop, margin, &PLPrintInfo::setMarginTop, "PLUndoActionSetPrintInfoMarginTop");
}

void PLPrintInfo::setMarginBottom(double margin)
{
    setMargin(m_marginBottom, margin, &PLPrintInfo::setMarginBottom, "PLUndoActionSetPrintInfoMarginBottom");
}

void PLPrintInfo::setMarginLeft(double margin)
{
    setMargin(m_marginLeft, margin, &PLPrintInfo::setMarginLeft, "PLUndoActionSetPrintInfoMarginLeft");
}

void PLPrintInfo::setMarginRight(double margin)
{
    setMargin(m_marginRight, margin, &PLPrintInfo::setMarginRight, "PLUndoActionSetPrintInfoMarginRight");
}

// The type is passed through its stored number so that a value cast from outside the enum's range
// is dropped. The inverse carries the scaling too, because choosing Natural overwrites it.
void PLPrintInfo::setContentScaleType(PLPrintContentScaleType type)
{
    if (type == m_contentScaleType || !enumFromStored<PLPrintContentScaleType>(storedValue(type)))
        return;
    const PLPrintContentScaleType oldType = m_contentScaleType;
    const double oldScaling = m_contentScaling;
    registerInverse([oldType, oldScaling](PLPrintInfo& info) { info.undoContentScaleType(oldType, oldScaling); },
        "PLUndoActionSetPrintInfoContentScaleType");
    m_contentScaleType = type;
    // Going from FitWidth at 0.8 to Natural stores 1.0; undo then brings back both FitWidth and
    // 0.8. Other types keep the current scaling.
    if (type == PLPrintContentScaleType::Natural)
        m_contentScaling = 1.0;
    changed(true);
}

// Writes type and scaling directly. Going through setContentScaleType would force 1.0 for Natural
// and lose a different scaling stored with it.
void PLPrintInfo::undoContentScaleType(PLPrintContentScaleType type, double scaling)
{
    const PLPrintContentScaleType currentType = m_contentScaleType;
    const double currentScaling = m_contentScaling;
    registerInverse(
        [currentType, currentScaling](PLPrintInfo& info) { info.undoContentScaleType(currentType, currentScaling); },
        "PLUndoActionSetPrintInfoContentScaleType");
    m_contentScaleType = type;
    m_contentScaling = scaling;
    m_needsRebuild = true;
    postChange();
}

// Changes the factor only; m_contentScaleType stays as it is.
void PLPrintInfo::setContentScaling(double scaling)
{
    // A scale of zero or less would lay out no page at all.
    if (std::isfinite(scaling) && scaling > 0.0)
        setUndoable(
            m_contentScaling, scaling, &PLPrintInfo::setContentScaling, "PLUndoActionSetPrintInfoContentScaling", true);
}

void PLPrintInfo::setEndlesPaper(bool endless)
{
    setUndoable(m_endlesPaper, endless, &PLPrintInfo::setEndlesPaper, "PLUndoActionSetPrintInfoEndlessPaper", true);
}

// A view setting: it isn't recorded for undo, and it posts its own notification instead of going
// through changed(). The rebuild flag is cleared first, so observers of the zoom change find it
// false.
void PLPrintInfo::setUiScaleFactor(double factor)
{
    if (factor == m_uiScaleFactor || !std::isfinite(factor) || factor <= 0.0)
        return;
    m_uiScaleFactor = factor;
    m_needsRebuild = false;
    if (m_notify)
        PLNotificationCenter::defaultCenter().post(PLPrintInfoZoomLevelDidChange, this);
}

void PLPrintInfo::setDrawsHeader(bool draws)
{
    setUndoable(m_drawsHeader, draws, &PLPrintInfo::setDrawsHeader, "PLUndoActionSetPrintInfoDrawsHeader", true);
}

void PLPrintInfo::setDrawsHeaderBorder(bool draws)
{
    setUndoable(
        m_drawsHeaderBorder, draws, &PLPrintInfo::setDrawsHeaderBorder, "PLUndoActionSetPrintInfoDrawsHeader", true);
}

void PLPrintInfo::setDrawsFooter(bool draws)
{
    setUndoable(m_drawsFooter, draws, &PLPrintInfo::setDrawsFooter, "PLUndoActionSetPrintInfoDrawsFooter", true);
}

void PLPrintInfo::setDrawsFooterBorder(bool draws)
{
    setUndoable(
        m_drawsFooterBorder, draws, &PLPrintInfo::setDrawsFooterBorder, "PLUndoActionSetPrintInfoDrawsFooter", true);
}

void PLPrintInfo::setLegendPrintType(PLLegendPrintType type)
{
    if (enumFromStored<PLLegendPrintType>(storedValue(type)))
        setUndoable(m_legendPrintType, type, &PLPrintInfo::setLegendPrintType,
            "PLUndoActionSetPrintInfoLegendDisplayType", true);
}

void PLPrintInfo::setHeaderHeight(double height)
{
    if (isLength(height))
        setUndoable(
            m_headerHeight, height, &PLPrintInfo::setHeaderHeight, "PLUndoActionSetPrintInfoHeaderHeight", true);
}

void PLPrintInfo::setFooterHeight(double height)
{
    if (isLength(height))
        setUndoable(
            m_footerHeight, height, &PLPrintInfo::setFooterHeight, "PLUndoActionSetPrintInfoFooterHeight", true);
}

void PLPrintInfo::setLegendHeight(double height)
{
    if (isLength(height))
        setUndoable(
            m_legendHeight, height, &PLPrintInfo::setLegendHeight, "PLUndoActionSetPrintInfoLegendHeight", true);
}

// Unlike the legend's height, its text width clears the rebuild flag.
void PLPrintInfo::setLegendTextWidth(double width)
{
    if (isLength(width))
        setUndoable(m_legendTextWidth, width, &PLPrintInfo::setLegendTextWidth,
            "PLUndoActionSetPrintInfoLegendTextWidth", false);
}

void PLPrintInfo::setHeaderColumns(uint64_t columns)
{
    // The print view keeps exactly three column rectangles.
    if (columns >= 1 && columns <= 3)
        setUndoable(m_headerColumns, columns, &PLPrintInfo::setHeaderColumns,
            "PLUndoActionSetPrintInfoHeaderColumnsCount", false);
}

// Same limits as the header: 0 or 4 is ignored and the old count stays.
void PLPrintInfo::setFooterColumns(uint64_t columns)
{
    if (columns >= 1 && columns <= 3)
        setUndoable(m_footerColumns, columns, &PLPrintInfo::setFooterColumns,
            "PLUndoActionSetPrintInfoFooterColumnsCount", false);
}

void PLPrintInfo::setPrintRange(PLPrintRange range)
{
    if (enumFromStored<PLPrintRange>(storedValue(range)))
        setUndoable(m_printRange, range, &PLPrintInfo::setPrintRange, "PLUndoActionSetPrintInfoPrintRange", false);
}

// Turning custom numbers off also resets the start to 1, so the inverse carries both values. With
// a start of 5, switching off stores 1, and undo restores the switch and the 5 together. Turning
// them on keeps the current start.
void PLPrintInfo::setCustomPageNumbers(bool custom)
{
    if (custom == m_customPageNumbers)
        return;
    const bool oldCustom = m_customPageNumbers;
    const uint64_t oldStart = m_customPageNumberStart;
    registerInverse([oldCustom, oldStart](PLPrintInfo& info) { info.undoCustomPageNumbers(oldCustom, oldStart); },
        "PLUndoActionSetPrintInfoUseCustomPageNumbers");
    m_customPageNumbers = custom;
    if (!custom)
        m_customPageNumberStart = 1;
    changed(false);
}

// Sets both values at once; setCustomPageNumbers alone could not bring back the start number it
// had reset.
void PLPrintInfo::undoCustomPageNumbers(bool custom, uint64_t start)
{
    const bool currentCustom = m_customPageNumbers;
    const uint64_t currentStart = m_customPageNumberStart;
    registerInverse(
        [currentCustom, currentStart](PLPrintInfo& info) { info.undoCustomPageNumbers(currentCustom, currentStart); },
        "PLUndoActionSetPrintInfoUseCustomPageNumbers");
    m_customPageNumbers = custom;
    m_customPageNumberStart = start;
    m_needsRebuild = false;
    postChange();
}

// Takes any number, zero included, and also while m_customPageNumbers is off.
void PLPrintInfo::setCustomPageNumberStart(uint64_t start)
{
    setUndoable(m_customPageNumberStart, start, &PLPrintInfo::setCustomPageNumberStart,
        "PLUndoActionSetPrintInfoCustomPageNumberStart", false);
}

void PLPrintInfo::setPrintEmptyPages(bool print)
{
    setUndoable(
        m_printEmptyPages, print, &PLPrintInfo::setPrintEmptyPages, "PLUndoActionSetPrintInfoPrintEmptyPages", true);
}

void PLPrintInfo::setPrintTodayIndicator(bool print)
{
    setUndoable(m_printTodayIndicator, print, &PLPrintInfo::setPrintTodayIndicator,
        "PLUndoActionSetPrintInfoPrintTodayIndicator", true);
}

void PLPrintInfo::setPrintNumberColumn(bool print)
{
    setUndoable(m_printNumberColumn, print, &PLPrintInfo::setPrintNumberColumn,
        "PLUndoActionSetPrintInfoPrintNumberColumn", true);
}

void PLPrintInfo::setPrintBorderType(PLPrintBorderType type)
{
    if (enumFromStored<PLPrintBorderType>(storedValue(type)))
        setUndoable(
            m_printBorderType, type, &PLPrintInfo::setPrintBorderType, "PLUndoActionSetPrintInfoBorderType", true);
}

void PLPrintInfo::setFitTimeline(bool fit)
{
    setUndoable(m_fitTimeline, fit, &PLPrintInfo::setFitTimeline, "PLUndoActionSetPrintInfoFitTimeline", true);
}

void PLPrintInfo::setShowAllColumns(bool show)
{
    setUndoable(
        m_showAllColumns, show, &PLPrintInfo::setShowAllColumns, "PLUndoActionSetPrintInfoShowAllColumns", true);
}

// Counterpart of setUndoable for setters that take a const reference, which its by-value setter
// type doesn't match. The setter parameter also picks the one-argument overload of setHeaderImage
// and its siblings, so undo changes the image and leaves its position alone.
void PLPrintInfo::setImage(
    PLImagePtr& image, const PLImagePtr& value, void (PLPrintInfo::*setter)(const PLImagePtr&), const char* actionKey)
{
    if (image == value)
        return;
    const PLImagePtr old = image;
    registerInverse([old, setter](PLPrintInfo& info) { (info.*setter)(old); }, actionKey);
    image = value;
    changed(false);
}

void PLPrintInfo::setHeaderImage(const PLImagePtr& image)
{
    setImage(m_headerImage, image, &PLPrintInfo::setHeaderImage, "PLUndoActionSetPrintInfoHeaderImage");
}

void PLPrintInfo::setFooterImage(const PLImagePtr& image)
{
    setImage(m_footerImage, image, &PLPrintInfo::setFooterImage, "PLUndoActionSetPrintInfoFooterImage");
}

void PLPrintInfo::setLegendImage(const PLImagePtr& image)
{
    setImage(m_legendImage, image, &PLPrintInfo::setLegendImage, "PLUndoActionSetPrintInfoLegendImage");
}

namespace {

// The order is header, footer, legend, and the index isn't checked: ImageArea must number its
// areas 0, 1 and 2 in that order, and a new area needs a new key here.
const char* imageActionKey(int area)
{
    static const char* keys[] = { "PLUndoActionSetPrintInfoHeaderImage", "PLUndoActionSetPrintInfoFooterImage",
        "PLUndoActionSetPrintInfoLegendImage" };
    return keys[area];
}

} // namespace

// Changes image and position as one undo step. image(area) and imageType(area) give access to the
// area's own fields, so both old values are copied before either is written. Moving from Left to
// None drops the picture; undo brings back the picture and Left.
void PLPrintInfo::setImageWithType(ImageArea area, const PLImagePtr& newImage, PLPrintImagePosition type)
{
    if (!enumFromStored<PLPrintImagePosition>(storedValue(type))
        || (type == imageType(area) && newImage == image(area)))
        return;
    const PLImagePtr oldImage = image(area);
    const PLPrintImagePosition oldType = imageType(area);
    registerInverse([area, oldImage, oldType](PLPrintInfo& info) { info.undoImage(area, oldImage, oldType); },
        imageActionKey(int(area)));
    // No position, no image.
    image(area) = type == PLPrintImagePosition::None ? nullptr : newImage;
    imageType(area) = type;
    changed(false);
}

// Puts the pair back directly and registers the present pair as the opposite step.
void PLPrintInfo::undoImage(ImageArea area, const PLImagePtr& oldImage, PLPrintImagePosition type)
{
    const PLImagePtr currentImage = image(area);
    const PLPrintImagePosition currentType = imageType(area);
    registerInverse(
        [area, currentImage, currentType](PLPrintInfo& info) { info.undoImage(area, currentImage, currentType); },
        imageActionKey(int(area)));
    image(area) = oldImage;
    imageType(area) = type;
    m_needsRebuild = false;
    postChange();
}

void PLPrintInfo::setHeaderImage(const PLImagePtr& image, PLPrintImagePosition type)
{
    setImageWithType(ImageArea::Header, image, type);
}

void PLPrintInfo::setFooterImage(const PLImagePtr& image, PLPrintImagePosition type)
{
    setImageWithType(ImageArea::Footer, image, type);
}

void PLPrintInfo::setLegendImage(const PLImagePtr& image, PLPrintImagePosition type)
{
    setImageWithType(ImageArea::Legend, image, type);
}

// Runs any edit of a column list as one undo step by saving the whole list beforehand. A kind
// without a list is ignored. There is no test for equality, so an edit that alters nothing still
// registers a step and calls changed(). The edit runs before this returns, which is why callers
// can capture their arguments by reference.
void PLPrintInfo::changeRepeatingColumns(PLEntryType kind, const std::function<void(QStringList&)>& change)
{
    QStringList* columns = arrayForEntryType(storedValue(kind));
    if (!columns)
        return;
    // Must be copied before the edit, which works on the list in place.
    const QStringList before = *columns;
    const int64_t stored = storedValue(kind);
    registerInverse([before, stored](PLPrintInfo& info) { info.undoRepeatingColumnsChange(before, stored); },
        "PLUndoActionSetPrintInfoRepeatingColumns");
    change(*columns);
    changed(true);
}

// Finds the list again from the stored kind, so the undo step holds no pointer into this object's
// lists.
void PLPrintInfo::undoRepeatingColumnsChange(const QStringList& columns, int64_t kind)
{
    QStringList* current = arrayForEntryType(kind);
    if (!current)
        return;
    const QStringList before = *current;
    registerInverse([before, kind](PLPrintInfo& info) { info.undoRepeatingColumnsChange(before, kind); },
        "PLUndoActionSetPrintInfoRepeatingColumns");
    current->clear();
    current->append(columns);
    m_needsRebuild = true;
    postChange();
}

// Appends without looking for the identifier, so a duplicate is kept.
void PLPrintInfo::addRepeatingColumn(PLEntryType kind, const QString& identifier)
{
    changeRepeatingColumns(kind, [&identifier](QStringList& columns) { columns.append(identifier); });
}

void PLPrintInfo::removeRepeatingColumnsAtIndexes(PLEntryType kind, const PLIndexSet& indexes)
{
    changeRepeatingColumns(kind, [&indexes](QStringList& columns) {
        // The positions are walked backwards so that a removal doesn't shift those still to come.
        // For 1 and 3 in A B C D, D goes first, then B, leaving A C; forwards, removing B would
        // leave nothing at 3. Positions past the end are skipped.
        const QList<uint64_t> positions = indexes.indexes();
        for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
            if (*it < uint64_t(columns.size()))
                columns.removeAt(qsizetype(*it));
        }
    });
}

// Undo restores the saved list, so no reverse move has to be worked out.
void PLPrintInfo::moveRepeatingColumnsAtIndexes(PLEntryType kind, const PLIndexSet& indexes, qsizetype toIndex)
{
    changeRepeatingColumns(
        kind, [&indexes, toIndex](QStringList& columns) { moveObjectsAtIndexes(columns, indexes, toIndex); });
}

// No value means an unlimited range. Nothing is compared, so setting the same range again still
// registers a step and asks for a rebuild.
void PLPrintInfo::setEntriesPrintRangeProps(const std::optional<PLPrintEntriesRangeProps>& props)
{
    const PLPrintEntriesRangeProps current = m_range;
    registerInverse([current](PLPrintInfo& info) { info.setEntriesPrintRangeProps(current); },
        "PLUndoActionSetPrintInfoPrintRange");
    m_range = props.value_or(PLPrintEntriesRangeProps::unlimited());
    changed(true);
}
