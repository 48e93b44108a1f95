/*
 * Holds the settings of a printout: paper, margins, header, footer and legend with their images
 * and texts, and the entry range. A new object fills itself with defaults from the page set-up and
 * the project; copy then overwrites those defaults through updateData. The texts are live
 * QTextDocuments, so they are copied and compared by content and are tied to a thread. The unit
 * for lengths is the exception: it is one value shared by the whole process.
 */
#include "printing/PLPrintInfo.h"

#include "foundation/PLImage.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchivedObject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLPageSetup.h"
#include "platform/PLUndoManager.h"
#include "printing/PLAttributedText.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleTypes.h"

#include <QCoreApplication>
#include <QRect>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include <atomic>

namespace {

std::unique_ptr<QTextDocument> newTextDocument()
{
    auto document = std::make_unique<QTextDocument>();
    // The settings keep their own undo manager; the preview's editor undoes through it.
    document->setUndoRedoEnabled(false);
    return document;
}

// Two missing images are equal, one missing is not. The shared-object test comes before the pixel
// comparison because converting both pictures is costly.
bool sameImage(const PLImagePtr& a, const PLImagePtr& b)
{
    if (!a || !b)
        return !a && !b;
    if (a == b)
        return true;
    const QImage& first = a->image();
    const QImage& second = b->image();
    // Pictures read back from their stored form may come in another pixel format.
    return first.size() == second.size()
        && first.convertToFormat(QImage::Format_ARGB32) == second.convertToFormat(QImage::Format_ARGB32);
}

PLImagePtr imageCopy(const PLImagePtr& image)
{
    return image ? image->copy() : nullptr;
}

} // namespace

PLPrintInfo::PLPrintInfo(PLDocumentInterface* document)
    : m_document(document)
    , m_undoManager(std::make_unique<PLUndoManager>())
{
    m_undoManager->setLevelsOfUndo(0);
    // The text documents have to exist before the defaults are set, as those write the legend's
    // text.
    for (auto& text : m_texts)
        text = newTextDocument();
    setDefaultsFromDocument();
}

void PLPrintInfo::moveTextsToMainThread()
{
    // Files are read on workers; the preview edits the texts on the main thread.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    for (auto& text : m_texts) {
        // Qt lets an object be pushed to another thread only from the thread it lives in, so this
        // has to run on the worker that created the texts, before the main thread uses them. Texts
        // already there are left alone.
        if (text->thread() != application->thread())
            text->moveToThread(application->thread());
    }
}

PLPrintInfo::~PLPrintInfo()
{
    // Undo actions that point at this object are dropped while it is still whole, so none can
    // outlive it and call into it.
    m_undoManager->removeAllActionsWithTarget(this);
}

void PLPrintInfo::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLPrintInfo>(className());
}

const QStringList& PLPrintInfo::printFieldNames()
{
    // These spellings are the canonical identifiers: a field read from an archive is matched
    // against this list and takes the name found here, and one that is missing from it stays a
    // plain attachment.
    static const QStringList names { QStringLiteral("PLPrintPageNumber"), QStringLiteral("PLPrintPageCount"),
        QStringLiteral("PLPrintSystemDate"), QStringLiteral("PLPrintSystemTime"),
        QStringLiteral("PLPrintProjectStartDate"), QStringLiteral("PLPrintProjectFinishDate"),
        QStringLiteral("PLPrintProjectDuration"), QStringLiteral("PLPrintProjectWorkBudget"),
        QStringLiteral("PLPrintProjectCostBudget"), QStringLiteral("PLPrintFilename"), QStringLiteral("PLPrintTitle"),
        QStringLiteral("PLPrintSubject"), QStringLiteral("PLPrintAuthor"), QStringLiteral("PLPrintManager"),
        QStringLiteral("PLPrintCompany"), QStringLiteral("PLPrintCreated") };
    return names;
}

const QStringList& PLPrintInfo::printFieldNamesForUi()
{
    static const QStringList names = [] {
        QStringList result;
        for (const QString& name : printFieldNames()) {
            result.append(name);
            // A "-" entry follows each of two names and splits the 16 names into groups of 4, 5
            // and 7. It is no identifier, so users of this list must not insert it as a field.
            if (name == QLatin1String("PLPrintSystemTime") || name == QLatin1String("PLPrintProjectCostBudget"))
                result.append(QStringLiteral("-"));
        }
        return result;
    }();
    return names;
}

void PLPrintInfo::setDefaultsFromDocument()
{
    // Paper and name come from the application's page set-up, stored in the landscape form that the
    // default orientation describes.
    const QPageLayout layout = PLPageSetup::shared().pageLayout();
    const QSizeF size = layout.fullRectPoints().size();
    // A portrait page of 595 by 842 points is turned to 842 by 595, which gives orientation 1. A
    // square page also counts as 1.
    m_paperSize = layout.orientation() == QPageLayout::Landscape ? size : size.transposed();
    m_paperOrientation = m_paperSize.width() >= m_paperSize.height() ? 1 : 0;
    m_paperName = layout.pageSize().isValid() ? layout.pageSize().name() : QString(QLatin1String(""));

    // Without a document or project the interface font is used, and without a default header style
    // the legend word is inserted with an empty format.
    const QString family
        = m_document && m_document->project() ? m_document->project()->fontFamily() : interfaceFontFamily();
    QTextCharFormat format;
    if (const PLCellStylePtr style
        = PLCellStyle::defaultStyleForEntryType(PLHeaderStyleType, QStringLiteral("PLThemeLight"), family))
        format = style->textAttributes().character;
    QTextCursor cursor(legendText());
    cursor.insertText(PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), QStringLiteral("Legend")), format);
}

std::shared_ptr<PLPrintInfo> PLPrintInfo::copy() const
{
    // The constructor has already put a legend word into the new object; updateData replaces it,
    // since copying a text clears the target first. The copy has an undo manager of its own and
    // takes over no history.
    auto result = std::make_shared<PLPrintInfo>(m_document);
    result->updateData(*this);
    return result;
}

// Takes over the other object's settings while keeping this object's own text documents and undo
// manager.
void PLPrintInfo::updateData(const PLPrintInfo& other)
{
    if (&other == this)
        return;
    // Both flags stay off while the setters below run and are turned on again at the end. A return
    // added in between would leave them off.
    m_notify = false;
    m_registerUndo = false;
    m_document = other.m_document;
    m_usedTheme = other.m_usedTheme;
    m_printerName = other.m_printerName;
    setPaperSize(other.m_paperSize);
    m_paperName = other.m_paperName;
    m_marginTop = other.m_marginTop;
    m_marginBottom = other.m_marginBottom;
    m_marginLeft = other.m_marginLeft;
    m_marginRight = other.m_marginRight;
    m_paperOrientation = other.m_paperOrientation;
    m_contentScaleType = other.m_contentScaleType;
    m_endlesPaper = other.m_endlesPaper;
    m_contentScaling = other.m_contentScaling;
    m_drawsHeader = other.m_drawsHeader;
    m_drawsFooter = other.m_drawsFooter;
    m_legendPrintType = other.m_legendPrintType;
    m_headerHeight = other.m_headerHeight;
    m_footerHeight = other.m_footerHeight;
    m_legendHeight = other.m_legendHeight;
    m_legendTextWidth = other.m_legendTextWidth;
    m_headerColumns = other.m_headerColumns;
    m_footerColumns = other.m_footerColumns;
    // Each image is duplicated, so the two objects do not share a picture object.
    setHeaderImage(imageCopy(other.m_headerImage));
    setFooterImage(imageCopy(other.m_footerImage));
    setLegendImage(imageCopy(other.m_legendImage));
    m_headerImageType = other.m_headerImageType;
    m_footerImageType = other.m_footerImageType;
    m_legendImageType = other.m_legendImageType;
    m_drawsHeaderBorder = other.m_drawsHeaderBorder;
    m_drawsFooterBorder = other.m_drawsFooterBorder;
    for (size_t i = 0; i < m_texts.size(); ++i)
        copyText(*other.m_texts[i], *m_texts[i]);
    m_storedTexts = other.m_storedTexts;
    m_unknownKeys = other.m_unknownKeys;
    // The lists are refilled in place, so a pointer handed out by arrayForEntryType sees the new
    // content.
    for (size_t i = 0; i < m_repeatingColumns.size(); ++i) {
        m_repeatingColumns[i].clear();
        m_repeatingColumns[i].append(other.m_repeatingColumns[i]);
    }
    m_printRange = other.m_printRange;
    m_customPageNumbers = other.m_customPageNumbers;
    m_customPageNumberStart = other.m_customPageNumberStart;
    m_printEmptyPages = other.m_printEmptyPages;
    m_printTodayIndicator = other.m_printTodayIndicator;
    m_printNumberColumn = other.m_printNumberColumn;
    m_printBorderType = other.m_printBorderType;
    m_fitTimeline = other.m_fitTimeline;
    m_showAllColumns = other.m_showAllColumns;
    m_range = other.m_range;
    m_notify = true;
    m_registerUndo = true;
}

// Compares settings by value, cheapest first: plain members, then image pixels, then texts as they
// would be stored. The document, the undo manager, the stored texts and the unknown keys are left
// out, though updateData copies the last two. A new setting has to be added both here and there.
bool PLPrintInfo::operator==(const PLPrintInfo& other) const
{
    const auto values = [](const PLPrintInfo& p) {
        return std::tie(p.m_usedTheme, p.m_printerName, p.m_paperSize, p.m_paperName, p.m_paperOrientation,
            p.m_marginTop, p.m_marginBottom, p.m_marginLeft, p.m_marginRight, p.m_contentScaleType, p.m_endlesPaper,
            p.m_contentScaling, p.m_drawsHeader, p.m_drawsFooter, p.m_legendPrintType, p.m_headerHeight,
            p.m_footerHeight, p.m_legendHeight, p.m_legendTextWidth, p.m_headerColumns, p.m_footerColumns,
            p.m_headerImageType, p.m_footerImageType, p.m_legendImageType, p.m_drawsHeaderBorder, p.m_drawsFooterBorder,
            p.m_repeatingColumns, p.m_printRange, p.m_customPageNumbers, p.m_customPageNumberStart, p.m_printEmptyPages,
            p.m_printTodayIndicator, p.m_printNumberColumn, p.m_printBorderType, p.m_fitTimeline, p.m_showAllColumns,
            p.m_range);
    };
    if (values(*this) != values(other))
        return false;
    if (!sameImage(m_headerImage, other.m_headerImage) || !sameImage(m_footerImage, other.m_footerImage)
        || !sameImage(m_legendImage, other.m_legendImage))
        return false;
    for (size_t i = 0; i < m_texts.size(); ++i) {
        if (!sameText(*m_texts[i], *other.m_texts[i]))
            return false;
    }
    return true;
}

QSizeF PLPrintInfo::naturalPaperSize() const
{
    // With orientation 1 the stored size is the turned one, so it is turned back: 842 by 595 gives
    // 595 by 842.
    return m_paperOrientation == 1 ? m_paperSize.transposed() : m_paperSize;
}

QStringList* PLPrintInfo::arrayForEntryType(int64_t kind)
{
    // A kind outside the array gives null, which callers must check. Otherwise the pointer leads
    // to the member itself and is valid as long as this object lives.
    if (kind < 0 || kind >= int64_t(m_repeatingColumns.size()))
        return nullptr;
    return &m_repeatingColumns[size_t(kind)];
}

PLImagePtr& PLPrintInfo::image(ImageArea area)
{
    // Returns the member by reference, so that one piece of code can read or replace the image of
    // any area. Header leaves the switch and shares the final return, which also gives a value
    // outside the enum a valid reference.
    switch (area) {
    case ImageArea::Footer:
        return m_footerImage;
    case ImageArea::Legend:
        return m_legendImage;
    case ImageArea::Header:
        break;
    }
    return m_headerImage;
}

PLPrintImagePosition& PLPrintInfo::imageType(ImageArea area)
{
    switch (area) {
    case ImageArea::Footer:
        return m_footerImageType;
    case ImageArea::Legend:
        return m_legendImageType;
    case ImageArea::Header:
        break;
    }
    return m_headerImageType;
}

namespace {
// Shared by all print settings and atomic because it can be read on one thread while another sets
// it. Relaxed order is enough, as no other data is published along with the number.
std::atomic<double> printInfoLengthUnit { PLPrintInfo::CentimetreLengthUnit };
} // namespace

double PLPrintInfo::lengthUnit()
{
    return printInfoLengthUnit.load(std::memory_order_relaxed);
}

void PLPrintInfo::setLengthUnit(double points)
{
    printInfoLengthUnit.store(points, std::memory_order_relaxed);
}
