#pragma once

#include "foundation/PLDateTime.h"
#include "model/entries/PLModelTypes.h"
#include "platform/PLCoding.h"
#include "printing/PLPrintEntriesRangeProps.h"
#include "printing/PLPrintTypes.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class PLDocumentInterface;
class PLArchivedObject;
class PLImage;
class PLIndexSet;
class PLUndoManager;
class QTextDocument;
struct PLTextRun;

using PLImagePtr = std::shared_ptr<PLImage>;

// Posted by the print settings (object: the settings).
inline const QString PLPrintInfoDidChange = QStringLiteral("PLPrintInfoDidChange");
inline const QString PLPrintInfoZoomLevelDidChange = QStringLiteral("PLPrintInfoZoomLevelDidChange");

/// How one view of a project is printed: paper, orientation, margins, scaling, the page header, footer and
/// legend (rich texts with print fields, images, heights, columns, borders), the repeating columns of each
/// entry kind, the entry range and the switches of the table and chart printouts.
///
/// Setters compare first and do nothing for an equal value; otherwise they register their inverse on the
/// settings' own undo manager (so that the print preview undoes its edits apart from the document's
/// history), store the value, mark whether the print view needs a full layout, and post
/// PLPrintInfoDidChange. The texts and column lists are edited in place by their users.
class PLPrintInfo : public PLCoding
{
public:
    enum class Text { HeaderLeft, HeaderMiddle, HeaderRight, FooterLeft, FooterMiddle, FooterRight, Legend };
    static constexpr int TextCount = 7;
    /// The version the settings are written in.
    static constexpr int64_t CurrentClassVersion = 60;

    /// Settings with the defaults of the document: its paper, 1 cm margins, landscape.
    explicit PLPrintInfo(PLDocumentInterface* document = nullptr);
    ~PLPrintInfo() override;
    PLPrintInfo(const PLPrintInfo&) = delete;
    PLPrintInfo& operator=(const PLPrintInfo&) = delete;

    static QString className() { return QStringLiteral("PLPrintInfo"); }
    static void registerArchiveClass();
    /// The print-field identifiers, in menu order.
    static const QStringList& printFieldNames();
    /// The identifiers of the insert menu, with "-" between the groups.
    static const QStringList& printFieldNamesForUi();

    /// The points of one centimetre and of one inch.
    static constexpr double CentimetreLengthUnit = 28.3464566929134;
    static constexpr double InchLengthUnit = 72.0;
    /// The unit in which page measures are shown, for the whole process: one centimetre until a project
    /// finds that the locale does not use the metric system.
    static double lengthUnit();
    static void setLengthUnit(double points);

    /// A new object on the same document holding every archived setting of this one.
    std::shared_ptr<PLPrintInfo> copy() const;
    /// Takes every archived setting of the other object, silently (no undo, no notification).
    void updateData(const PLPrintInfo& other);
    /// The same archived settings (texts by characters and formats, images by content).
    bool operator==(const PLPrintInfo& other) const;

    // Plain stores: no undo, no notification.

    PLDocumentInterface* document() const { return m_document; }
    void setDocument(PLDocumentInterface* document) { m_document = document; }
    PLUndoManager* undoManager() const { return m_undoManager.get(); }
    bool registerUndo() const { return m_registerUndo; }
    void setRegisterUndo(bool registerUndo) { m_registerUndo = registerUndo; }
    bool notify() const { return m_notify; }
    void setNotify(bool notify) { m_notify = notify; }
    /// Whether the last change needs a full layout of the print view (else a new tiling); not cleared by
    /// its reader.
    bool needsRebuild() const { return m_needsRebuild; }
    void setNeedsRebuild(bool needsRebuild) { m_needsRebuild = needsRebuild; }
    int64_t classVersion() const { return m_classVersion; }
    uint64_t usedTheme() const { return m_usedTheme; }
    const QString& paperName() const { return m_paperName; }
    void setPaperName(const QString& name) { m_paperName = name; }

    // Paper

    const QString& printerName() const { return m_printerName; }
    void setPrinterName(const QString& name);
    /// The paper size in the current orientation (width across).
    QSizeF paperSize() const { return m_paperSize; }
    /// The portrait form of the paper size.
    QSizeF naturalPaperSize() const;
    void setPaperSize(const QSizeF& size);
    void setPaperSize(const QSizeF& size, const QString& paperName);
    /// 0 portrait, 1 landscape.
    int64_t paperOrientation() const { return m_paperOrientation; }
    void setPaperOrientation(int64_t orientation);
    double marginTop() const { return m_marginTop; }
    double marginBottom() const { return m_marginBottom; }
    double marginLeft() const { return m_marginLeft; }
    double marginRight() const { return m_marginRight; }
    void setMarginTop(double margin);
    void setMarginBottom(double margin);
    void setMarginLeft(double margin);
    void setMarginRight(double margin);

    // Scaling

    PLPrintContentScaleType contentScaleType() const { return m_contentScaleType; }
    /// The natural mode also resets the scaling to 1.
    void setContentScaleType(PLPrintContentScaleType type);
    double contentScaling() const { return m_contentScaling; }
    void setContentScaling(double scaling);
    bool endlesPaper() const { return m_endlesPaper; }
    void setEndlesPaper(bool endless);
    /// The preview's zoom: not archived, not undoable; posts PLPrintInfoZoomLevelDidChange.
    double uiScaleFactor() const { return m_uiScaleFactor; }
    void setUiScaleFactor(double factor);

    // Header, footer and legend

    bool drawsHeader() const { return m_drawsHeader; }
    void setDrawsHeader(bool draws);
    bool drawsFooter() const { return m_drawsFooter; }
    void setDrawsFooter(bool draws);
    bool drawsHeaderBorder() const { return m_drawsHeaderBorder; }
    void setDrawsHeaderBorder(bool draws);
    bool drawsFooterBorder() const { return m_drawsFooterBorder; }
    void setDrawsFooterBorder(bool draws);
    PLLegendPrintType legendPrintType() const { return m_legendPrintType; }
    void setLegendPrintType(PLLegendPrintType type);
    double headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(double height);
    double footerHeight() const { return m_footerHeight; }
    void setFooterHeight(double height);
    double legendHeight() const { return m_legendHeight; }
    void setLegendHeight(double height);
    double legendTextWidth() const { return m_legendTextWidth; }
    void setLegendTextWidth(double width);
    /// Text columns of the header and footer, 1 to 3.
    uint64_t headerColumns() const { return m_headerColumns; }
    void setHeaderColumns(uint64_t columns);
    uint64_t footerColumns() const { return m_footerColumns; }
    void setFooterColumns(uint64_t columns);

    /// The seven texts, edited in place by the header and footer editor.
    QTextDocument* text(Text which) const { return m_texts[size_t(which)].get(); }
    QTextDocument* headerLeftText() const { return text(Text::HeaderLeft); }
    QTextDocument* headerMiddleText() const { return text(Text::HeaderMiddle); }
    QTextDocument* headerRightText() const { return text(Text::HeaderRight); }
    QTextDocument* footerLeftText() const { return text(Text::FooterLeft); }
    QTextDocument* footerMiddleText() const { return text(Text::FooterMiddle); }
    QTextDocument* footerRightText() const { return text(Text::FooterRight); }
    QTextDocument* legendText() const { return text(Text::Legend); }

    const PLImagePtr& headerImage() const { return m_headerImage; }
    const PLImagePtr& footerImage() const { return m_footerImage; }
    const PLImagePtr& legendImage() const { return m_legendImage; }
    void setHeaderImage(const PLImagePtr& image);
    void setFooterImage(const PLImagePtr& image);
    void setLegendImage(const PLImagePtr& image);
    /// Image and position together; position None drops the image.
    void setHeaderImage(const PLImagePtr& image, PLPrintImagePosition type);
    void setFooterImage(const PLImagePtr& image, PLPrintImagePosition type);
    void setLegendImage(const PLImagePtr& image, PLPrintImagePosition type);
    PLPrintImagePosition headerImageType() const { return m_headerImageType; }
    PLPrintImagePosition footerImageType() const { return m_footerImageType; }
    PLPrintImagePosition legendImageType() const { return m_legendImageType; }
    void setHeaderImageType(PLPrintImagePosition type) { m_headerImageType = type; }
    void setFooterImageType(PLPrintImagePosition type) { m_footerImageType = type; }
    void setLegendImageType(PLPrintImagePosition type) { m_legendImageType = type; }

    // Repeating columns: identifiers printed at the left of every horizontal page, per entry kind.

    QStringList& repeatingTaskColumns() { return m_repeatingColumns[0]; }
    QStringList& repeatingResourceColumns() { return m_repeatingColumns[1]; }
    QStringList& repeatingAssignmentsColumns() { return m_repeatingColumns[2]; }
    const QStringList& repeatingColumns(PLEntryType kind) const { return m_repeatingColumns[size_t(kind)]; }
    /// The list of kind 0 task, 1 resource, 2 assignment; null for any other kind.
    QStringList* arrayForEntryType(int64_t kind);
    void addRepeatingColumn(PLEntryType kind, const QString& identifier);
    void removeRepeatingColumnsAtIndexes(PLEntryType kind, const PLIndexSet& indexes);
    void moveRepeatingColumnsAtIndexes(PLEntryType kind, const PLIndexSet& indexes, qsizetype toIndex);
    void addRepeatingTaskColumn(const QString& identifier) { addRepeatingColumn(PLEntryType::Task, identifier); }
    void addRepeatingResourceColumn(const QString& identifier)
    {
        addRepeatingColumn(PLEntryType::Resource, identifier);
    }
    void addRepeatingAssignmentsColumn(const QString& identifier)
    {
        addRepeatingColumn(PLEntryType::Assignment, identifier);
    }
    void removeRepeatingTaskColumnsAtIndexes(const PLIndexSet& indexes)
    {
        removeRepeatingColumnsAtIndexes(PLEntryType::Task, indexes);
    }
    void removeRepeatingResourceColumnsAtIndexes(const PLIndexSet& indexes)
    {
        removeRepeatingColumnsAtIndexes(PLEntryType::Resource, indexes);
    }
    void removeRepeatingAssignmentsColumnsAtIndexes(const PLIndexSet& indexes)
    {
        removeRepeatingColumnsAtIndexes(PLEntryType::Assignment, indexes);
    }
    void moveRepeatingTaskColumnsAtIndexes(const PLIndexSet& indexes, qsizetype toIndex)
    {
        moveRepeatingColumnsAtIndexes(PLEntryType::Task, indexes, toIndex);
    }
    void moveRepeatingResourceColumnsAtIndexes(const PLIndexSet& indexes, qsizetype toIndex)
    {
        moveRepeatingColumnsAtIndexes(PLEntryType::Resource, indexes, toIndex);
    }
    void moveRepeatingAssignmentsColumnsAtIndexes(const PLIndexSet& indexes, qsizetype toIndex)
    {
        moveRepeatingColumnsAtIndexes(PLEntryType::Assignment, indexes, toIndex);
    }

    // Pages and switches

    PLPrintRange printRange() const { return m_printRange; }
    void setPrintRange(PLPrintRange range);
    bool customPageNumbers() const { return m_customPageNumbers; }
    /// Turning custom numbers off resets the start to 1.
    void setCustomPageNumbers(bool custom);
    uint64_t customPageNumberStart() const { return m_customPageNumberStart; }
    void setCustomPageNumberStart(uint64_t start);
    bool printEmptyPages() const { return m_printEmptyPages; }
    void setPrintEmptyPages(bool print);
    bool printTodayIndicator() const { return m_printTodayIndicator; }
    void setPrintTodayIndicator(bool print);
    bool printNumberColumn() const { return m_printNumberColumn; }
    void setPrintNumberColumn(bool print);
    PLPrintBorderType printBorderType() const { return m_printBorderType; }
    void setPrintBorderType(PLPrintBorderType type);
    bool fitTimeline() const { return m_fitTimeline; }
    void setFitTimeline(bool fit);
    bool showAllColumns() const { return m_showAllColumns; }
    void setShowAllColumns(bool show);

    // Entry range

    PLPrintEntryRangeType printEntryRange() const { return m_range.printRange; }
    void setPrintEntryRange(PLPrintEntryRangeType type) { m_range.printRange = type; }
    PLDateTime printRangeDateFrom() const { return m_range.dateFrom; }
    void setPrintRangeDateFrom(PLDateTime date) { m_range.dateFrom = date; }
    PLDateTime printRangeDateTo() const { return m_range.dateTo; }
    void setPrintRangeDateTo(PLDateTime date) { m_range.dateTo = date; }
    uint64_t printRangeIdFrom() const { return m_range.idFrom; }
    void setPrintRangeIdFrom(uint64_t id) { m_range.idFrom = id; }
    uint64_t printRangeIdTo() const { return m_range.idTo; }
    void setPrintRangeIdTo(uint64_t id) { m_range.idTo = id; }
    bool printRangeConstrainTimeline() const { return m_range.constrainTimeline; }
    void setPrintRangeConstrainTimeline(bool constrain) { m_range.constrainTimeline = constrain; }
    PLPrintEntriesRangeProps entriesPrintRangeProps() const { return m_range; }
    /// Takes the six range values, or the unlimited range for none; always undoable, no equality test.
    void setEntriesPrintRangeProps(const std::optional<PLPrintEntriesRangeProps>& props);

    // PLCoding
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    void registerInverse(std::function<void(PLPrintInfo&)> inverse, const char* actionKey);
    void changed(bool needsRebuild);
    void postChange();
    template <class T>
    bool setUndoable(T& field, const T& value, void (PLPrintInfo::*setter)(T), const char* actionKey,
        std::optional<bool> needsRebuild);
    void setMargin(double& margin, double value, void (PLPrintInfo::*setter)(double), const char* actionKey);
    void undoPaperSize(const QSizeF& size, const QString& paperName);
    void storePaperSize(const QSizeF& size);
    void undoContentScaleType(PLPrintContentScaleType type, double scaling);
    void undoCustomPageNumbers(bool custom, uint64_t start);
    void setImage(PLImagePtr& image, const PLImagePtr& value, void (PLPrintInfo::*setter)(const PLImagePtr&),
        const char* actionKey);
    enum class ImageArea { Header, Footer, Legend };
    PLImagePtr& image(ImageArea area);
    PLPrintImagePosition& imageType(ImageArea area);
    void setImageWithType(ImageArea area, const PLImagePtr& image, PLPrintImagePosition type);
    void undoImage(ImageArea area, const PLImagePtr& image, PLPrintImagePosition type);
    void changeRepeatingColumns(PLEntryType kind, const std::function<void(QStringList&)>& change);
    void undoRepeatingColumnsChange(const QStringList& columns, int64_t kind);
    void setDefaultsFromDocument();
    void moveTextsToMainThread();
    void decodeTexts(PLArchiveReader& coder, int64_t version);
    void decodeImages(PLArchiveReader& coder, int64_t version);
    void decodeRange(PLArchiveReader& coder, int64_t version);
    void encodeText(PLArchiveWriter& coder, int which, const QString& key) const;

    PLDocumentInterface* m_document = nullptr;
    int64_t m_classVersion = CurrentClassVersion;
    QString m_printerName;
    QSizeF m_paperSize;
    int64_t m_paperOrientation = 1;
    double m_marginTop = 28.0;
    double m_marginBottom = 28.0;
    double m_marginLeft = 28.0;
    double m_marginRight = 28.0;
    PLPrintContentScaleType m_contentScaleType = PLPrintContentScaleType::Natural;
    bool m_endlesPaper = false;
    double m_contentScaling = 1.0;
    double m_uiScaleFactor = 1.0;
    bool m_drawsHeader = false;
    bool m_drawsFooter = false;
    PLLegendPrintType m_legendPrintType = PLLegendPrintType::None;
    double m_headerHeight = 24.0;
    double m_footerHeight = 24.0;
    double m_legendHeight = 30.0;
    double m_legendTextWidth = 40.0;
    uint64_t m_headerColumns = 3;
    uint64_t m_footerColumns = 3;
    PLImagePtr m_headerImage;
    PLImagePtr m_footerImage;
    PLImagePtr m_legendImage;
    std::array<std::unique_ptr<QTextDocument>, TextCount> m_texts;
    std::array<QStringList, 3> m_repeatingColumns;
    PLPrintRange m_printRange = PLPrintRange::CurrentPage;
    bool m_customPageNumbers = false;
    uint64_t m_customPageNumberStart = 1;
    bool m_printEmptyPages = false;
    bool m_printTodayIndicator = false;
    bool m_printNumberColumn = true;
    PLPrintBorderType m_printBorderType = PLPrintBorderType::None;
    bool m_fitTimeline = true;
    bool m_showAllColumns = true;
    bool m_registerUndo = true;
    bool m_notify = true;
    bool m_needsRebuild = false;
    bool m_drawsHeaderBorder = false;
    bool m_drawsFooterBorder = false;
    std::unique_ptr<PLUndoManager> m_undoManager;
    uint64_t m_usedTheme = 0;
    QString m_paperName;
    PLPrintImagePosition m_headerImageType = PLPrintImagePosition::None;
    PLPrintImagePosition m_footerImageType = PLPrintImagePosition::None;
    PLPrintImagePosition m_legendImageType = PLPrintImagePosition::None;
    PLPrintEntriesRangeProps m_range = PLPrintEntriesRangeProps::unlimited();

    // A text read from a file is written back in its stored form while it reads as it did then, so that
    // attributes this program does not edit survive; an edited text is written from the document.
    struct StoredText
    {
        PLCodingPtr archived;
        std::shared_ptr<const QList<PLTextRun>> runs;
    };
    std::array<StoredText, TextCount> m_storedTexts;
    /// Keys of the archive that these settings do not know, written back as they were read.
    std::shared_ptr<const PLArchivedObject> m_unknownKeys;
};
