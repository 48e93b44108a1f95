/*
 * Collects everything an export needs in one window-modal sheet and hands it on as an option map.
 * The static entry point creates the sheet, tells it what the current view can export, picks a
 * page and opens it; acceptance leads to a file panel, and the chosen path goes with the options
 * to the window's exportTo. Choosing a segment runs installPage, which resets that page to its
 * defaults and then decides which entries may be exported. On the text page the field list's model
 * holds the current order of the fields, m_exportFields and m_availableFields hold the columns,
 * and updateTextButtons brings them into step before either list is changed. The two view setters
 * have to run before selectPage, because a page whose segment is disabled is not installed.
 */
#include "exchange/ui/PLExportPropsController.h"

#include "controls/PLDeletingListKeys.h"
#include "controls/ui/PLErrorPopover.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "exchange/PLExportOptions.h"
#include "exchange/PLTextEncodings.h"
#include "exchange/PLTextLineImport.h"
#include "foundation/PLLocaleDictionary.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridColumn.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString SheetStrings = QStringLiteral("PLExportPropsSheetStrings");
const QString TextImportStrings = QStringLiteral("PLTextImportSheetStrings");

QString sheetText(const char* key)
{
    return PLLocalizedString(SheetStrings, QLatin1String(key));
}

// Texts of the advanced panel come from the second table, so a key such as "OK" or "Cancel" has to
// exist in both tables.
QString advancedText(const char* key)
{
    return PLLocalizedString(TextImportStrings, QLatin1String(key));
}

// Holds the column identifier of a field row. The visible text is a caption, so this is what lets
// a row be traced back to its column after a drag.
constexpr int IdentifierRole = Qt::UserRole + 1;

/// The export extension of each page.
const char* const s_pageExtensions[] = { "xml", "csv", "ics", "opml", nullptr, "pdf" };
// Indexed by page number like s_pageExtensions, so both arrays and the page constants have to keep
// one order. The null extension at index 4 belongs to the image page, whose extension depends on
// the chosen format.
const char* const s_segmentKeys[] = { "XML", "CSV", "ICS", "OPML", "Image", "PDF" };

/// The image formats: title key, tag and extension, in the order of the list.
struct ImageFormat
{
    const char* titleKey;
    // Stored as the item data of the format list and not equal to the row: TIFF is the fifth row
    // but has tag 0, so installPage finds the default with findData(0) instead of using row 0.
    int tag;
    const char* extension;
};
constexpr ImageFormat s_imageFormats[] = { { "PLImageTypeBMP", 1, "bmp" }, { "PLImageTypeGIF", 2, "gif" },
    { "PLImageTypeJPG", 3, "jpg" }, { "PLImageTypePNG", 4, "png" }, { "PLImageTypeTIF", 0, "tiff" } };

/// The field a display-only task column shows, which is what the file holds.
QString exportedFieldIdentifier(const QString& identifier)
{
    if (identifier == QLatin1String("PLTaskNameForDisclosure"))
        return QStringLiteral("PLTaskName");
    if (identifier == QLatin1String("PLTaskDurationString"))
        return QStringLiteral("PLTaskDuration");
    if (identifier == QLatin1String("PLTaskActualDurationString"))
        return QStringLiteral("PLTaskActualDuration");
    if (identifier == QLatin1String("PLTaskRemainingDurationString"))
        return QStringLiteral("PLTaskRemainingDuration");
    // Identifiers not named above are written unchanged.
    return identifier;
}

// Ordering for std::stable_sort. Both pointers are dereferenced, so the sorted list must hold no
// null column.
bool titleLess(const std::shared_ptr<PLColumnDescription>& a, const std::shared_ptr<PLColumnDescription>& b)
{
    return a->compareLocalizedTitle(*b) < 0;
}

// Falls back to day-month-year when the locale dictionary has no order. The number doubles as a
// row of the date order list, and options() compares the chosen row with it.
int32_t localeDateOrder()
{
    const QVariant order = sharedLocaleDictionary()->value(PLDateOrder);
    return order.isValid() ? order.toInt() : int32_t(PLDateOrderDMY);
}

QString localeEntry(const QString& key)
{
    return sharedLocaleDictionary()->value(key).toString();
}

/// The text page's field list: its rows move by dragging inside it, and rows dragged out and let go outside it
/// are handed to its delegate for removal, as the columns tables do.
class ExportFieldListView : public QListView
{
public:
    ExportFieldListView(PLExportPropsController* sheet, QWidget* parent)
        : QListView(parent)
        , m_sheet(sheet)
    { }

protected:
    // The base call runs the whole drag and returns after the drop, when the selection may have
    // changed, so the rows are noted first. They are sorted because selectedRows promises no
    // order. The cursor is then mapped into this list's coordinates, which is what fieldDragEnded
    // compares with the list's rectangle.
    void startDrag(Qt::DropActions supportedActions) override
    {
        QList<int> rows;
        for (const QModelIndex& index : selectionModel()->selectedRows())
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        QListView::startDrag(supportedActions);
        m_sheet->fieldDragEnded(mapFromGlobal(QCursor::pos()), rows);
    }

private:
    // Not owned; the list is a descendant of the sheet.
    PLExportPropsController* m_sheet;
};

} // namespace

// Returns at once, with null if there is no window or project; the outcome arrives later through
// finished. The sheet deletes itself on closing, so callers must not keep the returned pointer
// beyond that.
PLExportPropsController* PLExportPropsController::runModalSheetWithController(
    PLDocumentWindowController* window, int64_t selectedIndex, const PLIndexSet& selectedEntries)
{
    if (!window || !window->window() || !window->project())
        return nullptr;
    auto* sheet = new PLExportPropsController(window->project(), !selectedEntries.isEmpty(), window->window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // These two calls keep this order, since setViewComposesPicture reads the flag that
    // setViewExportsPages stores. Without a current view both get false.
    sheet->setViewExportsPages(window->currentView() && window->currentView()->exportsPages());
    sheet->setViewComposesPicture(window->currentView() && window->currentView()->composesPicture());
    // The caller's index counts from 1, the pages from 0: 3 selects page 2, the calendar page,
    // while 0 or 7 selects no page.
    sheet->selectPage(selectedIndex >= 1 && selectedIndex <= 6 ? int(selectedIndex - 1) : NoPage);
    QPointer<PLDocumentWindow> target = window->window();
    PLDocument* document = window->document();
    // The options are read from the sheet's widgets, which still exist here because deletion on
    // close waits for the event loop. The entries are captured by value, so a later change of
    // selection in the window does not alter this export.
    QObject::connect(sheet, &QDialog::finished, target, [sheet, target, window, document, selectedEntries](int code) {
        if (code != QDialog::Accepted || !target)
            return;
        QVariantMap options = sheet->options();
        // Added here because the sheet itself was told only whether a selection exists, not what
        // it contains.
        options.insert(PLExportOptionSelectedEntries, QVariant::fromValue(selectedEntries));
        const QString extension = options.value(PLExportOptionFileExtension).toString();
        auto* panel = new QFileDialog(target);
        panel->setWindowModality(Qt::WindowModal);
        panel->setAttribute(Qt::WA_DeleteOnClose);
        PLDocumentController::prepareCopyPanel(panel, document, extension);
        // The options are copied into the handler, as the sheet is gone by the time a path is
        // chosen. Cancelling the panel emits no fileSelected, so nothing is written. Using the
        // window as context drops the connection when it is destroyed.
        QObject::connect(panel, &QFileDialog::fileSelected, target, [target, window, options](const QString& path) {
            if (target && !path.isEmpty())
                window->exportTo(path, options);
        });
        panel->open();
    });
    sheet->open();
    return sheet;
}

// Builds all widgets up front and fills in no page values; that is left to installPage. Its
// closing call to installPage touches the OK button, the entry choices and the page stack, so it
// has to stay last.
PLExportPropsController::PLExportPropsController(PLProject* project, bool haveSelection, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
    , m_haveSelection(haveSelection)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(sheetText("PLExportPropsTitleGeneral"));
    auto* layout = new QVBoxLayout(this);
    buildHeader();
    auto* segmentsRow = new QHBoxLayout;
    segmentsRow->setSpacing(0);
    segmentsRow->addStretch();
    for (QAbstractButton* button : m_segments->buttons())
        segmentsRow->addWidget(button);
    segmentsRow->addStretch();
    layout->addLayout(segmentsRow);

    // Index 0 of the stack is an empty widget that installPage shows whenever a page has no entry
    // in m_pages, as for XML, OPML and no page.
    m_container = new QStackedWidget(this);
    m_container->addWidget(new QWidget(m_container)); // pages without options
    m_pages[TextPage] = buildTextPage();
    m_pages[ICalPage] = buildICalPage();
    m_pages[ImagePage] = buildImagePage();
    m_pages[PdfPage] = buildPdfPage();
    for (QWidget* page : m_pages) {
        if (page)
            m_container->addWidget(page);
    }
    layout->addWidget(m_container);

    // The choice of entries: all, visible, selected (written as 0, 1 and 3).
    auto* entriesRow = new QHBoxLayout;
    m_entriesLabel = new QLabel(sheetText("Export"), this);
    entriesRow->addWidget(m_entriesLabel, 0, Qt::AlignTop);
    auto* entriesColumn = new QVBoxLayout;
    m_entries = new QButtonGroup(this);
    const std::pair<const char*, int> choices[] = { { "AllEntries", int(PLExportEntries::All) },
        { "VisibleEntries", int(PLExportEntries::Visible) }, { "SelectedEntries", int(PLExportEntries::Selected) } };
    // The button id is the PLExportEntries value itself, so options() can write checkedId()
    // without translating it.
    for (const auto& [key, id] : choices) {
        auto* radio = new QRadioButton(sheetText(key), this);
        m_entries->addButton(radio, id);
        entriesColumn->addWidget(radio);
    }
    entriesRow->addLayout(entriesColumn);
    entriesRow->addStretch();
    layout->addLayout(entriesRow);

    auto* buttons = new QDialogButtonBox(this);
    m_okButton = buttons->addButton(sheetText("BtnExportTitle"), QDialogButtonBox::AcceptRole);
    m_cancelButton = buttons->addButton(sheetText("Cancel"), QDialogButtonBox::RejectRole);
    // The hand-over to the sibling application does not exist here: its button stays hidden.
    m_shareButton = buttons->addButton(sheetText("BtnShareWithCarrydoc"), QDialogButtonBox::ActionRole);
    m_shareButton->hide();
    m_okButton->setDefault(true);
    layout->addWidget(buttons);
    // Both buttons go through endSheet rather than straight to accept and reject, so that a failed
    // validation can keep the sheet open.
    connect(m_okButton, &QPushButton::clicked, this, [this] { endSheet(true); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { endSheet(false); });

    // Built even if it is not opened: initTextPage resets its fields and options() reads them.
    buildAdvancedPanel();
    buildAddFieldsPanel();

    // A view without entry kind (the report) offers no text, and pictures only when it exports its pages.
    if (!viewShowsEntries()) {
        for (int page : { int(TextPage), int(ImagePage), int(PdfPage) })
            segmentButton(page)->setEnabled(false);
    }
    installPage(NoPage);
}

PLExportPropsController::~PLExportPropsController() = default;

// Adjusts what depends on the view drawing itself as one picture: the image page and the
// single-page PDF layout. Call it after setViewExportsPages, whose flag decides the image segment
// for a view without entries.
void PLExportPropsController::setViewComposesPicture(bool composes)
{
    // Leaves the image page before its segment is disabled, so that no disabled page stays on
    // show.
    if (!composes && m_page == ImagePage)
        selectPage(NoPage);
    segmentButton(ImagePage)->setEnabled(composes && (viewShowsEntries() || m_viewExportsPages));
    // A single page needs the picture; without one the layout falls back to the print settings.
    m_singlePageLayout->setEnabled(composes);
    if (!composes)
        m_printSettingsLayout->setChecked(true);
}

// Enables PDF for a view that shows entries or exports its pages. It neither leaves the current
// page nor updates the image segment, so call it before setViewComposesPicture and before a page
// is chosen.
void PLExportPropsController::setViewExportsPages(bool exportsPages)
{
    m_viewExportsPages = exportsPages;
    segmentButton(PdfPage)->setEnabled(exportsPages || viewShowsEntries());
}

// Creates the segments with the page number as button id; the constructor lays them out
// afterwards.
void PLExportPropsController::buildHeader()
{
    m_segments = new QButtonGroup(this);
    m_segments->setExclusive(true);
    for (int page = 0; page < 6; ++page) {
        auto* button = new QToolButton(this);
        button->setText(sheetText(s_segmentKeys[page]));
        button->setCheckable(true);
        button->setAutoRaise(false);
        m_segments->addButton(button, page);
    }
    // idClicked answers to clicks and not to setChecked, which is why selectPage calls installPage
    // itself. Clicking the segment that is already checked installs its page again and so resets
    // it.
    connect(m_segments, &QButtonGroup::idClicked, this, [this](int page) { installPage(page); });
}

// The cast holds because buildHeader puts nothing but tool buttons into the group. A number
// outside 0 to 5 gives null, so callers check the range first.
QToolButton* PLExportPropsController::segmentButton(int page) const
{
    return static_cast<QToolButton*>(m_segments->button(page));
}

// Takes a PLExportEntries value, not a position: the ids are 0, 1 and 3, so 2 yields null.
QRadioButton* PLExportPropsController::entriesButton(int exportType) const
{
    return static_cast<QRadioButton*>(m_entries->button(exportType));
}

// Read afresh from the project's current configuration on each call. The code here treats 1 as
// tasks, 2 as resources and 0 as a view without entry kind, which is also the answer without a
// project or configuration.
int PLExportPropsController::viewFilterType() const
{
    const PLContentViewDisplayConfig* config = m_project ? m_project->currentConfig() : nullptr;
    return config ? config->filterType() : 0;
}

// Creates the widgets and their connections; the values are set by initTextPage whenever the page
// is installed.
QWidget* PLExportPropsController::buildTextPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    m_includeHeader = new QCheckBox(sheetText("IncludesHeader"), page);
    form->addRow(QString(), m_includeHeader);

    auto* delimiterRow = new QHBoxLayout;
    m_delimiterList = new QComboBox(page);
    // The row number has a meaning: textDelimiterOfPopupItem translates it, row 2 is the default
    // set by initTextPage, and row 4 opens the free field. Inserting or moving a row means
    // changing those places too.
    m_delimiterList->addItems({ sheetText("FieldDelimiterTab"), sheetText("FieldDelimiterSpace"), QStringLiteral(";"),
        QStringLiteral(","), sheetText("FieldDelimiterOther") });
    m_otherDelimiter = new QLineEdit(page);
    m_otherDelimiter->setMaximumWidth(60);
    delimiterRow->addWidget(m_delimiterList);
    delimiterRow->addWidget(m_otherDelimiter);
    delimiterRow->addStretch();
    form->addRow(sheetText("FieldDelimiter"), delimiterRow);
    // activated reports choices made by the user, so setting the default row in code does not run
    // delimiterDidChange.
    connect(m_delimiterList, &QComboBox::activated, this, [this](int item) { delimiterDidChange(item); });
    // Whatever is typed in the other-delimiter field is the delimiter.
    connect(m_otherDelimiter, &QLineEdit::textEdited, this, [this](const QString& text) { m_fieldDelimiter = text; });

    m_encodingList = new QComboBox(page);
    form->addRow(sheetText("FileEncoding"), m_encodingList);

    m_fieldModel = new QStandardItemModel(this);
    m_fieldList = new ExportFieldListView(this, page);
    m_fieldList->setModel(m_fieldModel);
    m_fieldList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_fieldList->setDragDropMode(QAbstractItemView::InternalMove);
    m_fieldList->setDefaultDropAction(Qt::MoveAction);
    // A dropped row is inserted between others instead of replacing the one under it.
    m_fieldList->setDragDropOverwriteMode(false);
    m_fieldList->setMinimumHeight(160);
    // Has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(
        m_fieldList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateTextButtons(); });
    // A move inside the list reorders the exported fields: the model's order is theirs.
    connect(m_fieldModel, &QAbstractItemModel::rowsMoved, this, [this] { updateTextButtons(); });
    // A move can also reach the model as an insertion followed by a removal. The removal is then
    // the moment at which the rows stand in their final order.
    connect(m_fieldModel, &QAbstractItemModel::rowsRemoved, this, [this] { updateTextButtons(); });

    auto* fieldButtons = new QHBoxLayout;
    m_addButton = new QPushButton(QStringLiteral("+"), page);
    m_addButton->setToolTip(sheetText("AddField"));
    m_removeButton = new QPushButton(QStringLiteral("−"), page);
    m_removeButton->setToolTip(sheetText("RemovesSelectedFields"));
    m_advancedButton = new QPushButton(sheetText("Advanced"), page);
    fieldButtons->addWidget(m_addButton);
    fieldButtons->addWidget(m_removeButton);
    fieldButtons->addStretch();
    fieldButtons->addWidget(m_advancedButton);
    auto* fieldsColumn = new QVBoxLayout;
    fieldsColumn->addWidget(m_fieldList);
    fieldsColumn->addLayout(fieldButtons);
    form->addRow(sheetText("ExportedFields"), fieldsColumn);
    connect(m_addButton, &QPushButton::clicked, this, [this] { showAddFieldsPanel(); });
    connect(m_removeButton, &QPushButton::clicked, this, [this] { removeSelectedFields(); });
    connect(m_advancedButton, &QPushButton::clicked, this, [this] { showAdvancedPanel(); });
    return page;
}

QWidget* PLExportPropsController::buildICalPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    m_eventKindList = new QComboBox(page);
    // The row is written as the calendar task option: 0 automatic, 1 standard events, 2 all-day
    // events.
    m_eventKindList->addItems(
        { sheetText("ICSTasksAutomatically"), sheetText("ICSTasksStandardEvents"), sheetText("ICSTasksAllDayEvents") });
    m_eventKindList->setToolTip(sheetText("EventTypeTooltip"));
    m_resourceList = new QComboBox(page);
    m_resourceList->setToolTip(sheetText("EventsForTooltip"));
    form->addRow(sheetText("EventType"), m_eventKindList);
    form->addRow(sheetText("EventsFor"), m_resourceList);
    return page;
}

QWidget* PLExportPropsController::buildImagePage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    m_imageFormatList = new QComboBox(page);
    for (const ImageFormat& format : s_imageFormats)
        m_imageFormatList->addItem(sheetText(format.titleKey), format.tag);
    form->addRow(sheetText("Format"), m_imageFormatList);
    return page;
}

QWidget* PLExportPropsController::buildPdfPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    // Radio buttons with the same parent exclude each other, so checking one here unchecks the
    // other without a button group.
    m_printSettingsLayout = new QRadioButton(sheetText("UsePrintSettings"), page);
    m_singlePageLayout = new QRadioButton(sheetText("UseSinglePage"), page);
    auto* column = new QVBoxLayout;
    column->addWidget(m_printSettingsLayout);
    column->addWidget(m_singlePageLayout);
    form->addRow(sheetText("PageLayout"), column);
    return page;
}

// The placeholders for date, time and decimal symbols show the locale's own values. A text field
// left empty here adds no option at all.
void PLExportPropsController::buildAdvancedPanel()
{
    m_advancedPanel = new QDialog(this);
    m_advancedPanel->setWindowModality(Qt::WindowModal);
    m_advancedPanel->setWindowTitle(advancedText("AdvancedSettingsSheetTitle"));
    auto* form = new QFormLayout(m_advancedPanel);
    m_qualifierField = new QLineEdit(m_advancedPanel);
    m_qualifierField->setPlaceholderText(advancedText("TextQualifierPlaceholder"));
    m_dateOrderList = new QComboBox(m_advancedPanel);
    // The row is the date order value itself, 0 for MDY, 1 for DMY and 2 for YMD, since
    // initTextPage sets it from localeDateOrder and options() writes it back.
    for (const char* key : { "MDY", "DMY", "YMD" })
        m_dateOrderList->addItem(advancedText(key), QLatin1String(key));
    m_dateDelimiterField = new QLineEdit(m_advancedPanel);
    m_dateDelimiterField->setPlaceholderText(localeEntry(PLDateSeparator));
    m_fourDigitYear = new QCheckBox(advancedText("FourDigitYear"), m_advancedPanel);
    m_leadingZeros = new QCheckBox(advancedText("LeadingZerosInDates"), m_advancedPanel);
    m_timeDelimiterField = new QLineEdit(m_advancedPanel);
    m_timeDelimiterField->setPlaceholderText(localeEntry(PLTimeSeparator));
    m_decimalSymbolField = new QLineEdit(m_advancedPanel);
    m_decimalSymbolField->setPlaceholderText(QLocale().decimalPoint());
    form->addRow(advancedText("TextQualifier"), m_qualifierField);
    form->addRow(advancedText("DateOrder"), m_dateOrderList);
    form->addRow(advancedText("DateDelimiter"), m_dateDelimiterField);
    form->addRow(QString(), m_fourDigitYear);
    form->addRow(QString(), m_leadingZeros);
    form->addRow(advancedText("TimeDelimiter"), m_timeDelimiterField);
    form->addRow(advancedText("DecimalSymbol"), m_decimalSymbolField);
    auto* buttons = new QDialogButtonBox(m_advancedPanel);
    buttons->addButton(advancedText("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(advancedText("Cancel"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    // OK and Cancel only close it: its fields are read when the options are made.
    connect(buttons, &QDialogButtonBox::accepted, m_advancedPanel, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, m_advancedPanel, &QDialog::reject);
}

void PLExportPropsController::buildAddFieldsPanel()
{
    m_addFieldsPanel = new QDialog(this);
    m_addFieldsPanel->setWindowModality(Qt::WindowModal);
    m_addFieldsPanel->setWindowTitle(sheetText("PLAddColumnsSheetTitle"));
    auto* layout = new QVBoxLayout(m_addFieldsPanel);
    m_addFieldsList = new QListWidget(m_addFieldsPanel);
    m_addFieldsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_addFieldsList);
    auto* buttons = new QDialogButtonBox(m_addFieldsPanel);
    m_addFieldsOK = buttons->addButton(sheetText("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(sheetText("Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(m_addFieldsList, &QListWidget::itemSelectionChanged, this,
        [this] { m_addFieldsOK->setEnabled(!m_addFieldsList->selectedItems().isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, m_addFieldsPanel, [this] {
        // The rows serve as indexes into m_availableFields. That works because showAddFieldsPanel
        // fills the list in the same order just before the panel opens.
        QList<int> rows;
        for (const QModelIndex& index : m_addFieldsList->selectionModel()->selectedRows())
            rows.append(index.row());
        m_addFieldsPanel->accept();
        addAvailableFieldsAtRows(rows);
    });
    connect(buttons, &QDialogButtonBox::rejected, m_addFieldsPanel, &QDialog::reject);
}

// Chooses a page from code, as a click on its segment would. A page whose segment is disabled
// turns into no page.
void PLExportPropsController::selectPage(int page)
{
    if (page >= 0 && page < 6 && !segmentButton(page)->isEnabled())
        page = NoPage;
    if (page == NoPage) {
        // An exclusive group keeps one button checked: let go of it to show none.
        m_segments->setExclusive(false);
        for (QAbstractButton* button : m_segments->buttons())
            button->setChecked(false);
        m_segments->setExclusive(true);
    } else {
        segmentButton(page)->setChecked(true);
    }
    installPage(page);
}

// Puts a page on show and resets it to its defaults, so settings made on a page are lost when the
// user leaves it and comes back.
void PLExportPropsController::installPage(int page)
{
    // Set before the page is initialised: initTextPage ends in updateTextButtons, which does
    // nothing unless the text page is current, and the OK button would keep its former state.
    m_page = page;
    QWidget* options = page >= 0 && page < 6 ? m_pages[page] : nullptr;
    if (page == TextPage)
        initTextPage();
    else if (page == ICalPage)
        initICalPage();
    else if (page == ImagePage)
        m_imageFormatList->setCurrentIndex(m_imageFormatList->findData(0));
    else if (page == PdfPage)
        m_printSettingsLayout->setChecked(true);
    m_container->setCurrentWidget(options ? options : m_container->widget(0));
    // Only the page on show takes room.
    for (int i = 0; i < m_container->count(); ++i) {
        QWidget* child = m_container->widget(i);
        // The stack's size hint is the largest among its pages but passes over those with an
        // ignored policy.
        child->setSizePolicy(QSizePolicy::Preferred,
            child == m_container->currentWidget() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    // No page chosen writes nothing: OK waits for a format.
    if (page != TextPage)
        m_okButton->setEnabled(page != NoPage);
    updateEntriesChoice();
    // Comes after the policies are set, so that the sheet shrinks or grows to the page now on
    // show.
    adjustSize();
}

// Decides title, enabled entry choices and default for the current page. A text export of a task
// view with a selection offers all three choices; a calendar export of a resource view offers just
// all entries; images and PDF offer just the visible ones; XML and OPML just all. An earlier
// choice is replaced by the default.
void PLExportPropsController::updateEntriesChoice()
{
    const int filter = viewFilterType();
    const bool entries = filter != 0;
    bool all = true;
    bool visible = false;
    bool selected = false;
    const char* title = "PLExportPropsTitleProject";
    PLExportEntries chosen = PLExportEntries::All;
    switch (m_page) {
    case TextPage:
        title = filter == 1 ? "PLExportPropsTitleTasks" : "PLExportPropsTitleResources";
        visible = entries;
        selected = entries && m_haveSelection;
        break;
    // A calendar is made from tasks, so visible and selected entries make sense only while the
    // view lists tasks.
    case ICalPage:
        title = "PLExportPropsTitleTasks";
        visible = filter == 1;
        selected = filter == 1 && m_haveSelection;
        break;
    case OPMLPage:
        title = "PLExportPropsTitleTasks";
        break;
    case ImagePage:
    case PdfPage:
        title = "PLExportPropsTitleView";
        all = false;
        visible = true;
        chosen = PLExportEntries::Visible;
        break;
    default:
        break;
    }
    setWindowTitle(sheetText(title));
    entriesButton(int(PLExportEntries::All))->setEnabled(all);
    entriesButton(int(PLExportEntries::Visible))->setEnabled(visible);
    entriesButton(int(PLExportEntries::Selected))->setEnabled(selected);
    entriesButton(int(chosen))->setChecked(true);
}

// Resets the text page and the advanced panel. The exported fields start as the columns of the
// table on show, and the rest of the catalogue becomes available for adding.
void PLExportPropsController::initTextPage()
{
    m_includeHeader->setChecked(true);
    // Row 2 is the semicolon. The member is set alongside because a change of row from code does
    // not reach delimiterDidChange.
    m_delimiterList->setCurrentIndex(2);
    m_fieldDelimiter = QStringLiteral(";");
    m_otherDelimiter->clear();
    m_otherDelimiter->setEnabled(false);

    m_encodingList->clear();
    // Encoding number 4 heads the list as the default, above a separator. The loop leaves it out
    // so that it is not listed twice, and skips numbers without a name.
    m_encodingList->addItem(textEncodingName(4), 4);
    m_encodingList->insertSeparator(1);
    for (const int64_t number : textEncodingNumbers()) {
        const QString name = textEncodingName(number);
        if (number != 4 && !name.isEmpty())
            m_encodingList->addItem(name, QVariant::fromValue(number));
    }
    m_encodingList->setCurrentIndex(0);

    m_exportFields.clear();
    m_availableFields.clear();
    const PLContentViewDisplayConfig* config = m_project ? m_project->currentConfig() : nullptr;
    const auto* gridConfig = dynamic_cast<const PLGridViewDisplayConfig*>(config);
    if (gridConfig && gridConfig->hasTables()) {
        m_exportFields = gridConfig->columnsForTableWithName(gridConfig->currentTableName());
        if (const PLGridColumn* catalogue = gridConfig->gridColumns()) {
            // What the table already shows is not offered again, so a column starts in one of the
            // two lists and not in both.
            for (const Column& column : catalogue->sortedColumns()) {
                if (!m_exportFields.contains(column))
                    m_availableFields.append(column);
            }
        }
    } else if (m_project && viewFilterType() != 0) {
        // A view without tables (network diagram, Kanban board) exports every field of its entry kind.
        const PLGridColumn* catalogue = viewFilterType() == 1
            ? static_cast<const PLGridColumn*>(m_project->taskColumns().get())
            : static_cast<const PLGridColumn*>(m_project->resourceColumns().get());
        if (catalogue)
            m_exportFields = catalogue->sortedColumns();
    }
    // Later steps dereference each exported column without a check, so nulls have to go before the
    // list is loaded.
    m_exportFields.removeAll(nullptr);

    m_qualifierField->clear();
    m_dateDelimiterField->clear();
    m_timeDelimiterField->clear();
    m_decimalSymbolField->clear();
    // The locale's number is clamped to the three rows of the list.
    m_dateOrderList->setCurrentIndex(std::clamp(localeDateOrder(), 0, 2));
    m_fourDigitYear->setChecked(true);
    m_leadingZeros->setChecked(true);
    // Comes last, since it also sets the add, remove and OK buttons from the two field lists
    // filled above.
    reloadFieldList();
}

// Fills the resource list anew from the project. Its item data is what options() writes: -1 for
// all resources, otherwise the resource's ID.
void PLExportPropsController::initICalPage()
{
    m_eventKindList->setCurrentIndex(0);
    m_resourceList->clear();
    m_resourceList->addItem(sheetText("ICSResourcesAll"), -1);
    m_resourceList->insertSeparator(1);
    if (m_project) {
        for (const auto& resource : m_project->resourcesSortedByName()) {
            // Material or other kinds of resource, and work resources without assignments, are not
            // offered.
            if (resource->type() == PLResourceType::Work && !resource->assignments().isEmpty())
                m_resourceList->addItem(resource->name(), QVariant::fromValue(int64_t(resource->ID())));
        }
    }
    m_resourceList->setCurrentIndex(0);
}

// Takes the fixed delimiter of the chosen row. A row that has none keeps the former delimiter and
// shows it as the starting text: after a comma, choosing the free entry shows a comma to edit.
void PLExportPropsController::delimiterDidChange(int item)
{
    m_otherDelimiter->clear();
    m_otherDelimiter->setEnabled(item == 4);
    const QString chosen = textDelimiterOfPopupItem(item);
    if (!chosen.isEmpty()) {
        m_fieldDelimiter = chosen;
        return;
    }
    // setText does not emit textEdited, so filling the field leaves m_fieldDelimiter untouched.
    m_otherDelimiter->setText(m_fieldDelimiter);
    m_otherDelimiter->setFocus(Qt::OtherFocusReason);
}

// Rebuilds the rows from m_exportFields, so an order changed by dragging must have been taken back
// with updateTextButtons before this is called.
void PLExportPropsController::reloadFieldList(const QList<int>& selectRows)
{
    // clear() reports a model reset, not removed rows. updateTextButtons therefore does not run on
    // the empty list, where it would wipe the m_exportFields the loop below reads.
    m_fieldModel->clear();
    for (const Column& column : m_exportFields) {
        auto* item = new QStandardItem(column->caption());
        item->setData(column->identifier(), IdentifierRole);
        item->setEditable(false);
        // Rows refuse drops onto themselves, so a dragged row lands between two others.
        item->setDropEnabled(false);
        m_fieldModel->appendRow(item);
    }
    for (const int row : selectRows)
        m_fieldList->selectionModel()->select(m_fieldModel->index(row, 0), QItemSelectionModel::Select);
    updateTextButtons();
}

QStringList PLExportPropsController::exportFieldIdentifiers() const
{
    // The list's order, which drags inside it change.
    QStringList identifiers;
    for (int row = 0; row < m_fieldModel->rowCount(); ++row)
        identifiers.append(m_fieldModel->item(row)->data(IdentifierRole).toString());
    return identifiers;
}

QStringList PLExportPropsController::availableFieldIdentifiers() const
{
    QStringList identifiers;
    for (const Column& column : m_availableFields)
        identifiers.append(column->identifier());
    return identifiers;
}

// Rebuilds m_exportFields in the order of the rows, then sets the buttons to match. With fields A,
// B, C and C dragged to the top, the rows read C, A, B and the list becomes the same. On other
// pages it returns at once and leaves the OK button to installPage.
void PLExportPropsController::updateTextButtons()
{
    if (m_page != TextPage)
        return;
    // Take the list's order back before the fields change.
    const QStringList order = exportFieldIdentifiers();
    QList<Column> reordered;
    for (const QString& identifier : order) {
        const auto it = std::find_if(m_exportFields.begin(), m_exportFields.end(),
            [&](const Column& column) { return column->identifier() == identifier; });
        // A row the list took out and put back while moving it may have left the fields in between.
        Column column = it != m_exportFields.end() ? *it : catalogueColumn(identifier);
        // During a move the same identifier may stand in two rows; the first one counts. An
        // identifier that resolves to no column is skipped.
        if (column && !reordered.contains(column))
            reordered.append(column);
    }
    m_exportFields = reordered;
    // A text file without fields is not offered, so removing the last field disables OK.
    m_okButton->setEnabled(!m_exportFields.isEmpty());
    m_addButton->setEnabled(!m_availableFields.isEmpty());
    m_removeButton->setEnabled(m_fieldList->selectionModel()->hasSelection());
}

// Moves available fields to the end of the exported ones. Rows may come unsorted, repeated or out
// of range: from A, B, C, D the rows 2, 0, 2 become 0, 2, so A and C are appended and B and D
// remain.
void PLExportPropsController::addAvailableFieldsAtRows(const QList<int>& rows)
{
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // The columns are gathered before anything is removed, because each removal shifts the rows
    // behind it.
    QList<Column> moving;
    for (const int row : sorted) {
        if (row >= 0 && row < m_availableFields.size())
            moving.append(m_availableFields[row]);
    }
    if (moving.isEmpty())
        return;
    // Takes over an order changed by dragging, which the reload below would otherwise overwrite
    // with the older one.
    updateTextButtons();
    for (const Column& column : moving) {
        m_availableFields.removeOne(column);
        m_exportFields.append(column);
    }
    reloadFieldList();
}

// Moves exported fields back to the available ones. Columns are gathered first and removed by
// value: with A, B, C and rows 0 and 2, removing by index would find nothing at row 2 once A had
// gone.
void PLExportPropsController::removeExportFieldsAtRows(const QList<int>& rows)
{
    // Makes m_exportFields follow the visible order, so that the row numbers point at the fields
    // the user sees.
    updateTextButtons();
    QList<Column> leaving;
    for (const int row : rows) {
        if (row >= 0 && row < m_exportFields.size())
            leaving.append(m_exportFields[row]);
    }
    if (leaving.isEmpty())
        return;
    for (const Column& column : leaving) {
        m_exportFields.removeOne(column);
        m_availableFields.append(column);
    }
    // Returned fields were appended at the end; sorting puts them among the others by title for
    // the add panel.
    sortAvailableFields();
    reloadFieldList();
}

// Looks in the resource columns for a resource view and in the task columns otherwise; null means
// no catalogue or no such column. It needs a project, which its caller has whenever the list holds
// rows, since those come from a project's columns.
PLExportPropsController::Column PLExportPropsController::catalogueColumn(const QString& identifier) const
{
    const PLGridColumn* catalogue = viewFilterType() == 2
        ? static_cast<const PLGridColumn*>(m_project->resourceColumns().get())
        : m_project->taskColumns().get();
    return catalogue ? catalogue->columnWithIdentifier(identifier) : nullptr;
}

// Expects the end point in the field list's coordinates. Returns true if the drag ended in a
// removal and false for a drag without rows or one that does not count as leaving the list.
bool PLExportPropsController::fieldDragEnded(const QPoint& endPoint, const QList<int>& rows)
{
    if (rows.isEmpty() || !PLDeletingListKeys::dragEndRemovesRows(endPoint, m_fieldList->rect()))
        return false;
    return shouldDeleteItemsAtIndexes(m_fieldList, rows);
}

// Answers for the field list alone; any other table is refused and nothing changes.
bool PLExportPropsController::shouldDeleteItemsAtIndexes(QAbstractItemView* table, const QList<int>& rows)
{
    if (table != m_fieldList)
        return false;
    removeExportFieldsAtRows(rows);
    return true;
}

void PLExportPropsController::removeSelectedFields()
{
    QList<int> rows;
    for (const QModelIndex& index : m_fieldList->selectionModel()->selectedRows())
        rows.append(index.row());
    removeExportFieldsAtRows(rows);
}

void PLExportPropsController::sortAvailableFields()
{
    // A stable sort keeps fields with equal titles in their former order.
    std::stable_sort(m_availableFields.begin(), m_availableFields.end(), titleLess);
}

// Refills the list on each opening, as fields move between the two lists in the meantime. Its rows
// must match m_availableFields one to one.
void PLExportPropsController::showAddFieldsPanel()
{
    m_addFieldsList->clear();
    for (const Column& column : m_availableFields)
        m_addFieldsList->addItem(column->caption());
    m_addFieldsList->clearSelection();
    // Set by hand, because a list that had no selection may not report a change when it is
    // cleared.
    m_addFieldsOK->setEnabled(false);
    m_addFieldsPanel->open();
}

void PLExportPropsController::showAdvancedPanel()
{
    // Shows the fields as they were left; they are reset when the text page is installed again,
    // not here.
    m_advancedPanel->open();
}

// The text page without fields is the one case that fails; it beeps and points a message at the
// field list. Success closes the shared popover, so an earlier message does not linger.
bool PLExportPropsController::validateProps()
{
    if (m_page == TextPage && exportFieldIdentifiers().isEmpty()) {
        QApplication::beep();
        PLErrorPopover::showRelativeToRect(
            QRectF(QPointF(0, 0), QSizeF(m_fieldList->size())), m_fieldList, sheetText("NoFieldsToExport"));
        return false;
    }
    PLErrorPopover::sharedPopover()->closePopover();
    return true;
}

// Accepting without a page or with failed validation returns early and leaves the sheet open.
// Otherwise accept or reject emits finished, on which runModalSheetWithController carries on.
void PLExportPropsController::endSheet(bool accepted)
{
    if (accepted) {
        if (m_page == NoPage || !validateProps())
            return;
        accept();
        return;
    }
    PLErrorPopover::sharedPopover()->closePopover();
    reject();
}

// Reads the widgets at the moment of the call and writes just the keys that matter to the current
// page, besides the export type, entry type and file extension. The selected entries themselves
// are added by runModalSheetWithController.
QVariantMap PLExportPropsController::options() const
{
    QVariantMap options;
    // checkedId() is negative when no button is checked; 0, all entries, is written then.
    options.insert(PLExportOptionExportType, m_entries->checkedId() < 0 ? 0 : m_entries->checkedId());
    // A default that the text page replaces with 1 for a resource view, as inserting an existing
    // key overwrites its value.
    options.insert(PLExportOptionEntryType, 0);
    switch (m_page) {
    case XMLPage:
        options.insert(PLExportOptionFileFormat, 0);
        break;
    case TextPage: {
        if (viewFilterType() == 2)
            options.insert(PLExportOptionEntryType, 1);
        options.insert(PLTextOptionIncludeHeader, m_includeHeader->isChecked());
        // For the free entry the field's present text is taken, even if it is empty.
        options.insert(
            PLTextOptionDelimiter, m_delimiterList->currentIndex() == 4 ? m_otherDelimiter->text() : m_fieldDelimiter);
        options.insert(PLTextOptionTextEncoding, m_encodingList->currentData().toLongLong());
        QStringList mappings;
        // Follows the row order and swaps display-only columns for the fields behind them, so
        // PLTaskDurationString is written as PLTaskDuration.
        for (const QString& identifier : exportFieldIdentifiers())
            mappings.append(exportedFieldIdentifier(identifier));
        options.insert(PLTextOptionFieldMappings, mappings);
        if (!m_qualifierField->text().isEmpty())
            options.insert(PLTextOptionQualifier, m_qualifierField->text());
        // Written only when it differs from the locale's order; a missing key means that the user
        // kept it.
        if (m_dateOrderList->currentIndex() != localeDateOrder())
            options.insert(PLTextOptionDateOrder, m_dateOrderList->currentIndex());
        if (!m_dateDelimiterField->text().isEmpty())
            options.insert(PLTextOptionDateDelimiter, m_dateDelimiterField->text());
        options.insert(PLTextOptionFourDigitYear, m_fourDigitYear->isChecked());
        options.insert(PLTextOptionLeadingZeros, m_leadingZeros->isChecked());
        if (!m_timeDelimiterField->text().isEmpty())
            options.insert(PLTextOptionTimeDelimiter, m_timeDelimiterField->text());
        if (!m_decimalSymbolField->text().isEmpty())
            options.insert(PLTextOptionDecimalSymbol, m_decimalSymbolField->text());
        break;
    }
    case ICalPage:
        options.insert(PLExportOptionICalTasks, m_eventKindList->currentIndex());
        options.insert(PLExportOptionICalResources, m_resourceList->currentData().toLongLong());
        break;
    case ImagePage: {
        const int tag = m_imageFormatList->currentData().toInt();
        // Starting value in case no format matches the tag. With tag 4 the loop replaces it with
        // "png".
        QString extension = QStringLiteral("tiff");
        for (const ImageFormat& format : s_imageFormats) {
            if (format.tag == tag)
                extension = QLatin1String(format.extension);
        }
        options.insert(PLExportOptionFileExtension, extension);
        break;
    }
    case PdfPage:
        options.insert(PLExportOptionPdfPageLayout,
            int(m_printSettingsLayout->isChecked() ? PLExportPdfLayout::PrintSettings : PLExportPdfLayout::SinglePage));
        break;
    default:
        break;
    }
    // The image page has a null entry here, so the extension set in its case above stays. Without
    // a page the extension is "mpp"; endSheet does not accept that state, so it concerns direct
    // callers of options().
    if (m_page >= 0 && m_page < 6 && s_pageExtensions[m_page])
        options.insert(PLExportOptionFileExtension, QLatin1String(s_pageExtensions[m_page]));
    else if (m_page == NoPage)
        options.insert(PLExportOptionFileExtension, QStringLiteral("mpp"));
    return options;
}
