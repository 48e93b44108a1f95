/*
 * Lets the user match the fields of a delimited text, from a file or the clipboard, to task or
 * resource columns before it is imported or pasted. A static runner creates the sheet and hands it
 * the project, the kind of entries and the text, in that order. The decoded head and first line
 * feed initFileFields, which fills the mapping; updatePreviewMarks then tries the head with the
 * current options to show what would stay empty. Changed controls go back through these two. The
 * sheet stores nothing in the project: on return code 1 the runner's callback passes options() on
 * with the path or text.
 */
#include "exchange/ui/PLTextImportSheetController.h"

#include "controls/ui/PLErrorPopover.h"
#include "exchange/PLCSVParser.h"
#include "exchange/PLTextEncodings.h"
#include "exchange/PLTextLineImport.h"
#include "exchange/ui/PLFieldmappingSourceTableCellView.h"
#include "exchange/ui/PLFieldmappingTargetTableCellView.h"
#include "foundation/PLLocaleDictionary.h"
#include "foundation/PLStringExtensions.h"
#include "grid/ui/PLGridView.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLDocumentWindowController.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QStringDecoder>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString sheetStrings = QStringLiteral("PLTextImportSheetStrings");

QString sheetText(const char* key)
{
    return PLLocalizedString(sheetStrings, QLatin1String(key));
}

/// The encodings the sheet offers after UTF-8, in this order.
constexpr int64_t s_offeredEncodings[] = { 30, 12, 5, 1, 15, 9, 11, 13, 14, 10, 0x90000100, 0x94000100, 3, 8, 21 };

/// The list of available model columns: a press on a row and a move start the drag of its column (rows are
/// not selected, so the drag is the table's own).
class ColumnSourceTable : public QTableView
{
public:
    // `beginDrag` gets the view's row number, which beginColumnDrag uses as an index into the
    // mapping's list of available columns.
    ColumnSourceTable(QWidget* parent, std::function<void(int row)> beginDrag)
        : QTableView(parent)
        , m_beginDrag(std::move(beginDrag))
    { }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // A press beside the rows gives an invalid index, whose row is -1, so it disarms the drag
        // just as another mouse button does.
        m_pressRow = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()).row() : -1;
        m_pressPoint = event->position().toPoint();
        QTableView::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Small movements stay clicks. With a start distance of 10, a move from (20, 20) to (26,
        // 25) counts 6 + 5 = 11 and starts the drag. The button test matters because a release
        // does not reset m_pressRow.
        if (m_pressRow >= 0 && (event->buttons() & Qt::LeftButton)
            && (event->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            const int row = m_pressRow;
            // Disarmed before the callback, since QDrag::exec runs its own event loop: one press
            // must start no more than one drag.
            m_pressRow = -1;
            m_beginDrag(row);
            return;
        }
        QTableView::mouseMoveEvent(event);
    }

private:
    std::function<void(int row)> m_beginDrag;
    // The row of a left press that may still become a drag, or -1 when there is none.
    int m_pressRow = -1;
    QPoint m_pressPoint;
};

/// The fields of the file: a dragged column is taken on a row (not between rows), from the source list only.
class FieldTargetTable : public QTableView
{
public:
    // `drop` is asked to map the column on the row and answers whether it did; its answer decides
    // if the drop event is accepted.
    FieldTargetTable(QWidget* parent, const QWidget* source, std::function<bool(const QString&, int row)> drop)
        : QTableView(parent)
        , m_source(source)
        , m_drop(std::move(drop))
    {
        setAcceptDrops(true);
        // An item view receives its drag events through the viewport, so that widget has to accept
        // drops too.
        viewport()->setAcceptDrops(true);
        setDropIndicatorShown(true);
    }

protected:
    // The test shared by move and drop: the drag comes from this sheet's own source list, carries
    // a column identifier, and the pointer is over a row. A drag from another application has a
    // null source and fails.
    bool takes(QDropEvent* event) const
    {
        return event->source() == m_source && event->mimeData()->hasFormat(PLColumnDescriptionPBoardType)
            && indexAt(event->position().toPoint()).isValid();
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // The row is not tested here. The pointer may well enter beside the rows, and a drag
        // ignored on entry would get no move events, so it could never reach a row.
        if (event->source() == m_source && event->mimeData()->hasFormat(PLColumnDescriptionPBoardType))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (takes(event)) {
            // beginColumnDrag offers the link action and no other, so the target has to answer
            // with that one for the drop to be allowed.
            event->setDropAction(Qt::LinkAction);
            event->accept();
        } else {
            event->ignore();
        }
    }
    void dropEvent(QDropEvent* event) override
    {
        // The base class is not called in this method, so Qt does not insert the dragged data into
        // the model; the tables change through the mapping and reloadTables instead.
        if (!takes(event)) {
            event->ignore();
            return;
        }
        const int row = indexAt(event->position().toPoint()).row();
        const QString identifier = QString::fromUtf8(event->mimeData()->data(PLColumnDescriptionPBoardType));
        if (m_drop(identifier, row)) {
            event->setDropAction(Qt::LinkAction);
            event->accept();
        } else {
            event->ignore();
        }
    }

private:
    // Compared with the event's source and not used otherwise.
    const QWidget* m_source;
    std::function<bool(const QString&, int row)> m_drop;
};

void setUpTable(QTableView* table)
{
    // Neither table selects, edits or takes the focus: mappings change by dragging a column or by
    // the remove button of a mapped row.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setFocusPolicy(Qt::NoFocus);
}

/// The head of the bytes decoded in the encoding: empty optional when they are not valid in it. The cut at
/// the end may fall inside a character; the decoder keeps such a tail as pending, which is no error.
std::optional<QString> decodedHead(const QByteArray& head, int64_t encoding)
{
    // An encoding number without a known name, or with a name Qt has no decoder for, gives the
    // same empty result as invalid bytes, so the caller has a single failure to handle.
    const QString name = textEncodingName(encoding);
    if (name.isEmpty())
        return std::nullopt;
    QStringDecoder decoder(name.toLatin1().constData());
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(head);
    if (decoder.hasError())
        return std::nullopt;
    // A byte order mark left in the text would become the first character of the first field's
    // name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

/// The first records of the text, at most `records` of them.
QString headRecords(const QString& text, int64_t records, const QString& qualifier)
{
    // getNextCSVLine moves `position` past the record it returns, so after the loop it is the
    // length of the head. The qualifier is passed along because a qualified field may contain line
    // ends, which makes a record longer than a line.
    qsizetype position = 0;
    for (int64_t i = 0; i < records; ++i) {
        // A null record means the text ended before `records` were read, so the whole text is the
        // head.
        if (getNextCSVLine(text, position, qualifier).isNull())
            return text;
    }
    return text.left(position);
}

// Does nothing when the window has gone while the sheet was open. The box is created on the heap
// and deletes itself on closing, because open() returns at once.
void showImportError(QWidget* window, const PLError& error)
{
    if (!window)
        return;
    auto* box = new QMessageBox(
        QMessageBox::Warning, error.localizedDescription(), error.localizedDescription(), QMessageBox::Ok, window);
    box->setInformativeText(error.localizedFailureReason());
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

/// The lines of the problems that a summary lists before it only counts the rest.
constexpr qsizetype s_listedProblems = 12;

/// The number of distinct lines among the problems.
qsizetype problemLineCount(const QList<PLTextFieldProblem>& problems)
{
    QSet<int64_t> lines;
    for (const PLTextFieldProblem& problem : problems)
        lines.insert(problem.line);
    return lines.size();
}

/// Tells the user which fields the import left empty, then calls `then` (at once when none was).
void showImportSummary(QWidget* window, const QString& headline, const QString& details, std::function<void()> then)
{
    // A window that has gone cannot carry the box, but `then` still runs, so the caller's last
    // step is not lost.
    if (!window || headline.isEmpty()) {
        if (then)
            then();
        return;
    }
    auto* box = new QMessageBox(
        QMessageBox::Information, sheetText("PLTextImportSummaryTitle"), headline, QMessageBox::Ok, window);
    box->setInformativeText(details);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The signal comes however the box is dismissed, so `then` follows on closing it as well as on
    // OK.
    if (then)
        QObject::connect(box, &QMessageBox::finished, box, [then] { then(); });
    box->open();
}

} // namespace

PLTextImportSheetController::PLTextImportSheetController(QWidget* onWindow)
    : PLSheet(onWindow)
{
    // The main controls come first, then the advanced panel; both must exist before any text is
    // set, since options() reads controls of both.
    buildControls();
    buildAdvancedPanel();
    adjustSize();
    // Measured while the preview is hidden. onButtonTogglePreview uses it as the height to return
    // to.
    m_initialHeight = height();
}

PLTextImportSheetController::~PLTextImportSheetController() = default;

void PLTextImportSheetController::buildControls()
{
    m_lblPanelTitle = new QLabel(sheetText("ImportTasksTitle"), this);
    QFont titleFont = m_lblPanelTitle->font();
    titleFont.setBold(true);
    m_lblPanelTitle->setFont(titleFont);
    auto* lblIncludesHeader = new QLabel(sheetText("IncludesHeader"), this);
    m_cbHasHeader = new QCheckBox(this);
    m_cbHasHeader->setChecked(true);
    auto* lblFieldDelimiter = new QLabel(sheetText("FieldDelimiter"), this);
    m_pbFieldDelimiter = new QComboBox(this);
    // The order of these items is relied on elsewhere by number: setPboardData selects item 0 for
    // the tab, and onFieldDelimiterChanged treats item 4 as the free entry.
    m_pbFieldDelimiter->addItems({ sheetText("FieldDelimiterTab"), sheetText("FieldDelimiterSpace"),
        sheetText("FieldDelimiterSemicolon"), sheetText("FieldDelimiterComma"), sheetText("FieldDelimiterOther") });
    // Starts on the semicolon; setFileURL replaces it when the file turns out to use another
    // delimiter.
    m_pbFieldDelimiter->setCurrentIndex(2);
    m_edtFieldDelimiter = new QLineEdit(this);
    m_edtFieldDelimiter->setEnabled(false);
    m_edtFieldDelimiter->setMaximumWidth(60);
    auto* lblFileEncoding = new QLabel(sheetText("FileEncoding"), this);
    m_pbFileEncoding = new QComboBox(this);
    // Each encoding item carries its number as item data, which onFileEncodingChanged and
    // options() read back. The position in the list does not matter to them.
    m_pbFileEncoding->addItem(sheetText("Encoding4"), QVariant::fromValue<qlonglong>(4));
    m_pbFileEncoding->insertSeparator(1);
    for (const int64_t encoding : s_offeredEncodings) {
        const QString name = textEncodingName(encoding);
        const QString title = PLLocalizedString(sheetStrings, QStringLiteral("Encoding%1").arg(encoding));
        // An encoding is offered when it has a name, a Qt decoder for that name and a translated
        // title. The others are left out, so the list can be shorter than the table of numbers.
        if (name.isEmpty() || !QStringDecoder(name.toLatin1().constData()).isValid() || title.isEmpty())
            continue;
        m_pbFileEncoding->addItem(title, QVariant::fromValue<qlonglong>(encoding));
    }
    m_pbFileEncoding->setCurrentIndex(0);

    auto* lblFieldMapping = new QLabel(sheetText("FieldMapping"), this);
    lblFieldMapping->setFont(titleFont);
    auto* lblFileFields = new QLabel(sheetText("FieldsIncludedInTheFile"), this);
    auto* lblPlenkoFields = new QLabel(sheetText("FieldsInPlenko"), this);
    m_lblMappingDescription = new QLabel(sheetText("MappingHelpText"), this);
    m_lblMappingDescription->setWordWrap(true);

    // The source list is made before the table of file fields, which needs its pointer to
    // recognise drags from it.
    m_tvPlenkoFields = new ColumnSourceTable(this, [this](int row) { beginColumnDrag({ row }); });
    m_tvFileFields = new FieldTargetTable(this, m_tvPlenkoFields,
        [this](const QString& identifier, int row) { return acceptDropOfColumn(identifier, row); });
    m_fileFieldsModel = new QStandardItemModel(0, 2, this);
    m_fileFieldsModel->setHorizontalHeaderLabels({ sheetText("FieldsIncludedInTheFile"), sheetText("FieldsInPlenko") });
    m_plenkoFieldsModel = new QStandardItemModel(0, 1, this);
    m_plenkoFieldsModel->setHorizontalHeaderLabels({ sheetText("FieldsInPlenko") });
    m_tvFileFields->setModel(m_fileFieldsModel);
    m_tvPlenkoFields->setModel(m_plenkoFieldsModel);
    setUpTable(m_tvFileFields);
    setUpTable(m_tvPlenkoFields);
    m_tvPlenkoFields->horizontalHeader()->hide();
    m_tvFileFields->horizontalHeader()->hide();
    m_tvPlenkoFields->setItemDelegate(new PLFieldmappingSourceTableCellView(m_tvPlenkoFields));
    auto* target = new PLFieldmappingTargetTableCellView(m_tvFileFields);
    target->onRemoveClicked = [this](int row) { onButtonRemoveMappingClicked(row); };
    // Just the second column, which shows the mapped column, gets the delegate with the remove
    // button; the field names keep the default drawing.
    m_tvFileFields->setItemDelegateForColumn(1, target);
    m_tvFileFields->setColumnWidth(0, 180);
    m_tvFileFields->setMinimumSize(380, 220);
    m_tvPlenkoFields->setMinimumSize(220, 220);

    m_btnAdvancedSettings = new QPushButton(sheetText("Advanced"), this);
    m_btnTogglePreview = new QPushButton(sheetText("ShowPreview"), this);
    m_tvDataPreview = new QPlainTextEdit(this);
    m_tvDataPreview->setReadOnly(true);
    m_tvDataPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_tvDataPreview->setFont(QApplication::font("QSmallFont"));
    m_tvDataPreview->setFixedHeight(160);
    // Hidden before the constructor calls adjustSize(), so the initial height does not include the
    // preview.
    m_tvDataPreview->hide();
    // The line keeps its room when empty, so that the sheet does not squeeze the tables when it fills.
    m_lblPreviewProblems = new QLabel(this);
    m_lblPreviewProblems->setWordWrap(true);
    m_lblPreviewProblems->setMinimumHeight(2 * m_lblPreviewProblems->fontMetrics().lineSpacing());
    m_lblPreviewProblems->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblPreviewIsoDates = new QLabel(this);
    m_lblPreviewIsoDates->setWordWrap(true);
    m_lblPreviewIsoDates->hide();
    m_btnOk = new QPushButton(sheetText("OK"), this);
    m_btnCancel = new QPushButton(sheetText("Cancel"), this);
    m_btnOk->setDefault(true);
    // Stays disabled until initFileFields or a drop has produced at least one mapping.
    m_btnOk->setEnabled(false);

    auto* options = new QGridLayout;
    options->addWidget(lblIncludesHeader, 0, 0);
    options->addWidget(m_cbHasHeader, 0, 1);
    options->addWidget(lblFieldDelimiter, 1, 0);
    auto* delimiterRow = new QHBoxLayout;
    delimiterRow->addWidget(m_pbFieldDelimiter);
    delimiterRow->addWidget(m_edtFieldDelimiter);
    delimiterRow->addStretch();
    options->addLayout(delimiterRow, 1, 1);
    options->addWidget(lblFileEncoding, 2, 0);
    options->addWidget(m_pbFileEncoding, 2, 1, Qt::AlignLeft);
    auto* tables = new QGridLayout;
    tables->addWidget(lblFileFields, 0, 0);
    tables->addWidget(lblPlenkoFields, 0, 1);
    tables->addWidget(m_tvFileFields, 1, 0);
    tables->addWidget(m_tvPlenkoFields, 1, 1);
    tables->setColumnStretch(0, 3);
    tables->setColumnStretch(1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnAdvancedSettings);
    buttons->addWidget(m_btnTogglePreview);
    buttons->addStretch();
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblPanelTitle);
    layout->addLayout(options);
    layout->addWidget(lblFieldMapping);
    layout->addWidget(m_lblMappingDescription);
    layout->addLayout(tables, 1);
    layout->addWidget(m_lblPreviewProblems);
    layout->addWidget(m_lblPreviewIsoDates);
    layout->addLayout(buttons);
    layout->addWidget(m_tvDataPreview);
    // Frees the sheet from the layout's size limits, so that onButtonTogglePreview can set the
    // height itself.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    // Connected after the initial values are set, so that building the controls does not start a
    // mapping. The lists use `activated`, which answers to the user and not to setCurrentIndex;
    // code that selects an item must therefore update the related field or call the handler
    // itself.
    connect(m_cbHasHeader, &QCheckBox::toggled, this, [this] { onIncludesHeaderChanged(); });
    connect(m_pbFieldDelimiter, &QComboBox::activated, this, [this](int item) { onFieldDelimiterChanged(item); });
    connect(m_edtFieldDelimiter, &QLineEdit::textEdited, this,
        [this](const QString& text) { onEditFieldDelimiterChanged(text); });
    connect(m_pbFileEncoding, &QComboBox::activated, this, [this](int item) { onFileEncodingChanged(item); });
    connect(m_btnAdvancedSettings, &QPushButton::clicked, this, [this] { onButtonAdvancedClicked(); });
    connect(m_btnTogglePreview, &QPushButton::clicked, this, [this] { onButtonTogglePreview(); });
    connect(m_btnOk, &QPushButton::clicked, this, [this] { onButtonOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { onButtonCancelClicked(); });
}

void PLTextImportSheetController::buildAdvancedPanel()
{
    // The panel is kept for the sheet's life: its controls are read when the options are built.
    m_panelAdvanced = new QDialog(this);
    // Modal to the sheet it belongs to, so the mapping cannot change while the panel is open.
    m_panelAdvanced->setWindowModality(Qt::WindowModal);
    m_panelAdvanced->setWindowTitle(sheetText("AdvancedSettingsSheetTitle"));
    const std::shared_ptr<const PLLocaleDictionary> locale = sharedLocaleDictionary();
    auto* title = new QLabel(sheetText("AdvancedSettingsSheetTitle"), m_panelAdvanced);
    m_edtTextQualifier = new QLineEdit(m_panelAdvanced);
    m_edtTextQualifier->setPlaceholderText(sheetText("TextQualifierPlaceholder"));
    m_pbDateOrder = new QComboBox(m_panelAdvanced);
    // The index of an item is the date order's number, 0 for MDY, 1 for DMY and 2 for YMD, and has
    // to match the numbering of PLDateOrder: options() compares the two.
    for (const char* order : { "MDY", "DMY", "YMD" })
        m_pbDateOrder->addItem(sheetText(order), QString::fromLatin1(order));
    // The clamp keeps a locale value outside 0 to 2 from leaving the list without a selection.
    m_pbDateOrder->setCurrentIndex(std::clamp(locale->value(PLDateOrder).toInt(), 0, 2));
    m_edtDateDelimiter = new QLineEdit(m_panelAdvanced);
    // The locale's separator is shown as a placeholder and not as text, so an untouched field
    // stays empty and options() leaves its key out. The time delimiter and the decimal symbol work
    // the same way.
    m_edtDateDelimiter->setPlaceholderText(locale->value(PLDateSeparator).toString());
    m_cbFourDigitYears = new QCheckBox(m_panelAdvanced);
    m_cbFourDigitYears->setChecked(true);
    m_cbLeadingZeros = new QCheckBox(m_panelAdvanced);
    m_cbLeadingZeros->setChecked(true);
    m_edtTimeDelimiter = new QLineEdit(m_panelAdvanced);
    m_edtTimeDelimiter->setPlaceholderText(locale->value(PLTimeSeparator).toString());
    m_edtDecimalSymbol = new QLineEdit(m_panelAdvanced);
    m_edtDecimalSymbol->setPlaceholderText(QString(QLocale().decimalPoint()));
    auto* ok = new QPushButton(sheetText("OK"), m_panelAdvanced);
    auto* cancel = new QPushButton(sheetText("Cancel"), m_panelAdvanced);
    ok->setDefault(true);

    auto* grid = new QGridLayout;
    const std::pair<const char*, QWidget*> rows[] = {
        { "TextQualifier", m_edtTextQualifier },
        { "DateOrder", m_pbDateOrder },
        { "DateDelimiter", m_edtDateDelimiter },
        { "FourDigitYear", m_cbFourDigitYears },
        { "LeadingZerosInDates", m_cbLeadingZeros },
        { "TimeDelimiter", m_edtTimeDelimiter },
        { "DecimalSymbol", m_edtDecimalSymbol },
    };
    int row = 0;
    for (const auto& [key, control] : rows) {
        grid->addWidget(new QLabel(sheetText(key), m_panelAdvanced), row, 0);
        grid->addWidget(control, row++, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(m_panelAdvanced);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { onButtonAdvancedOKClicked(); });
    connect(cancel, &QPushButton::clicked, this, [this] { onButtonAdvancedCancelClicked(); });
}

// The roads.

PLTextImportSheetController* PLTextImportSheetController::begin(
    PLTextImportSheetController* sheet, std::function<void(PLTextImportSheetController&, int)> done)
{
    // The callback holds a guarded pointer, since the sheet may be destroyed before the callback
    // runs; `done` is then skipped.
    QPointer<PLTextImportSheetController> guard(sheet);
    sheet->beginSheet([guard, done](int returnCode) {
        // An open error popover is closed for either return code, before the import can show boxes
        // of its own.
        if (PLErrorPopover* popover = PLErrorPopover::sharedPopover())
            popover->closePopover();
        if (guard)
            done(*guard, returnCode);
    });
    return sheet;
}

PLTextImportSheetController* PLTextImportSheetController::runTaskImportSheetForURL(
    const QString& path, PLProject* project, uint64_t rowIndex, QWidget* window)
{
    // Without a project there are no columns to map to, and without a window there is nothing to
    // attach the sheet to. The caller gets null and no callback will run.
    if (!project || !window)
        return nullptr;
    auto* sheet = new PLTextImportSheetController(window);
    // The order matters: the kind of entries takes its columns from the project, and reading the
    // file maps its fields to those columns.
    sheet->setProject(project);
    sheet->setEntriesToImport(Tasks);
    sheet->setFileURL(path);
    QPointer<QWidget> onWindow(window);
    // The window is held by a guarded pointer because it may close before the callback; the boxes
    // then stay away, but the import itself does not depend on it.
    return begin(sheet, [path, rowIndex, onWindow](PLTextImportSheetController& done, int returnCode) {
        if (returnCode != 1 || !done.project())
            return;
        PLProject* target = done.project();
        PLError error;
        QList<PLTextFieldProblem> problems;
        // The load is given the path and not the preview, which holds just the head of the file.
        // Problems in later records therefore first appear in the summary.
        if (!loadTasksFromUrl(*target, path, done.options(), rowIndex, &error, &problems))
            showImportError(onWindow, error);
        else
            showImportSummary(onWindow, done.problemsHeadline(problems), done.problemsText(problems), nullptr);
    });
}

QVariantMap PLTextImportSheetController::taskImportOptionsForURL(const QString& path, PLProject* project)
{
    // Works without user interaction: the sheet is never shown, and its options are the controls'
    // defaults plus the encoding and delimiter found by setFileURL.
    PLTextImportSheetController sheet(nullptr);
    sheet.setProject(project);
    sheet.setEntriesToImport(Tasks);
    sheet.setFileURL(path);
    // An empty map tells the caller that no field of the file could be matched to a column.
    return sheet.m_mapping.hasMapping() ? sheet.options() : QVariantMap();
}

PLTextImportSheetController* PLTextImportSheetController::runResourceImportSheetForURL(
    const QString& path, PLProject* project, uint64_t rowIndex, QWidget* window, ResourcesOffer offer)
{
    if (!project || !window)
        return nullptr;
    auto* sheet = new PLTextImportSheetController(window);
    sheet->setProject(project);
    sheet->setEntriesToImport(Resources);
    sheet->setFileURL(path);
    QPointer<QWidget> onWindow(window);
    return begin(sheet, [path, rowIndex, onWindow, offer](PLTextImportSheetController& done, int returnCode) {
        if (returnCode != 1 || !done.project())
            return;
        PLError error;
        PLImportedResources imported = loadResourcesFromUrl(*done.project(), path, done.options(), rowIndex, &error);
        // The error decides about failure, not the list: a load without error may still bring no
        // resources, which is answered with a beep below.
        if (!error.isNull()) {
            showImportError(onWindow, error);
            return;
        }
        if (imported.resources.isEmpty()) {
            QApplication::beep();
            return;
        }
        // The resources are offered once the user has read what was left empty.
        const QString headline = done.problemsHeadline(imported.problems);
        // Both texts are made now, before `imported` is moved from and while the sheet, whose
        // mapping supplies the column captions, is still there.
        const QString details = done.problemsText(imported.problems);
        // std::function needs a copyable callable, so the result sits behind a shared pointer.
        // `offer` moves it out, which is fine because the callback runs once.
        auto kept = std::make_shared<PLImportedResources>(std::move(imported));
        showImportSummary(onWindow, headline, details, [kept, offer] {
            if (offer)
                offer(std::move(*kept));
        });
    });
}

namespace {

PLTextImportSheetController* runPasteSheet(
    const QString& text, PLProject* project, PLGridView* gridView, PLTextImportSheetController::EntriesKind kind)
{
    // The sheet belongs to the window that holds the grid view; a missing view leads to the same
    // null result as a missing window.
    QWidget* window = gridView ? gridView->window() : nullptr;
    if (!project || !window)
        return nullptr;
    auto* sheet = new PLTextImportSheetController(window);
    sheet->setProject(project);
    // Set before the text, since initFileFields asks the view for its selected columns to help the
    // mapping.
    sheet->setGridView(gridView);
    sheet->setEntriesToImport(kind);
    sheet->setPboardData(text);
    QPointer<PLTextImportSheetController> guard(sheet);
    sheet->beginSheet([guard, text](int returnCode) {
        if (PLErrorPopover* popover = PLErrorPopover::sharedPopover())
            popover->closePopover();
        // The grid view performs the paste, so nothing happens when it has gone in the meantime,
        // even after OK.
        if (!guard || returnCode != 1 || !guard->gridView())
            return;
        QVariantMap options = guard->options();
        // Added here because options() builds the same map for files and pastes and cannot tell
        // them apart.
        options.insert(PLTextOptionIsPaste, true);
        // The view gets the complete text, while the sheet's preview was limited to the first
        // records.
        guard->gridView()->peformPasteOfTabularData(text, options);
    });
    return sheet;
}

} // namespace

PLTextImportSheetController* PLTextImportSheetController::runTaskPasteSheetForData(
    const QString& text, PLProject* project, PLGridView* gridView)
{
    return runPasteSheet(text, project, gridView, Tasks);
}

PLTextImportSheetController* PLTextImportSheetController::runResourcePasteSheetForData(
    const QString& text, PLProject* project, PLGridView* gridView)
{
    return runPasteSheet(text, project, gridView, Resources);
}

void PLTextImportSheetController::install()
{
    // Registers the sheets in the function hooks of the window and grid classes, so that those can
    // open them without including this class. Until install() has run, the hooks do not lead here.
    PLDocumentWindowController::runTextImportSheet
        = [](const QString& path, PLProject* project, uint64_t row, QWidget* window) {
              runTaskImportSheetForURL(path, project, row, window);
          };
    PLGridView::runTextPasteSheet = [](const QString& text, PLProject* project, PLGridView* view, bool resources) {
        if (resources)
            runResourcePasteSheetForData(text, project, view);
        else
            runTaskPasteSheetForData(text, project, view);
    };
}

// Set-up.

void PLTextImportSheetController::setGridView(PLGridView* gridView)
{
    m_gridView = gridView;
}

PLGridView* PLTextImportSheetController::gridView() const
{
    // setGridView takes a PLGridView, which is what makes this static_cast correct.
    return static_cast<PLGridView*>(m_gridView.data());
}

void PLTextImportSheetController::setEntriesToImport(int64_t entries)
{
    // Also read by updatePreviewMarks to choose between a resource and a task trial. A value other
    // than Resources counts as tasks.
    m_entriesToImport = entries;
    if (entries == Resources)
        initResourceFields();
    else
        initTaskFields();
}

void PLTextImportSheetController::initTaskFields()
{
    m_lblPanelTitle->setText(sheetText("ImportTasksTitle"));
    setWindowTitle(m_lblPanelTitle->text());
    // Without a project the list of columns is empty, so nothing can be mapped and OK stays
    // disabled.
    m_mapping.setAvailableColumns(
        m_project ? PLTextImportFieldMapping::taskImportColumns(*m_project) : QList<PLColumnDescriptionPtr>());
    reloadTables();
}

void PLTextImportSheetController::initResourceFields()
{
    m_lblPanelTitle->setText(sheetText("ImportResourcesTitle"));
    setWindowTitle(m_lblPanelTitle->text());
    m_mapping.setAvailableColumns(
        m_project ? PLTextImportFieldMapping::resourceImportColumns(*m_project) : QList<PLColumnDescriptionPtr>());
    reloadTables();
}

// Reading the text.

void PLTextImportSheetController::setFileURL(const QString& path)
{
    m_fileURL = path;
    updatePreviewData();
    // A null preview means that the file could not be read or decoded, as opposed to empty. One
    // more attempt follows with encoding 30, and the list is moved along because options() takes
    // the encoding from it. If that fails too, the preview stays null.
    if (m_previewDataString.isNull()) {
        m_fileEncoding = 30;
        m_pbFileEncoding->setCurrentIndex(std::max(0, m_pbFileEncoding->findData(QVariant::fromValue<qlonglong>(30))));
        updatePreviewData();
    }
    // The sheet starts with the delimiter the file uses.
    const QString detected = detectedTextDelimiter(m_previewDataString, qualifierText());
    for (int item = 0; !detected.isEmpty() && item < m_pbFieldDelimiter->count(); ++item) {
        // Once an item is chosen, m_fieldDelimiter equals the detected delimiter and the condition
        // is false for the rest. If commas are detected while the semicolon is set, item 3 is
        // selected and the fields are split again; if both agree, the mapping from
        // updatePreviewData stands.
        if (textDelimiterOfPopupItem(item) == detected && detected != m_fieldDelimiter) {
            m_pbFieldDelimiter->setCurrentIndex(item);
            onFieldDelimiterChanged(item);
        }
    }
}

void PLTextImportSheetController::updatePreviewData()
{
    // Reset first, so that a failed read leaves a null preview and no fields instead of those of
    // an earlier encoding.
    m_previewDataString = QString();
    m_firstLine.clear();
    m_tvDataPreview->clear();
    QFile file(m_fileURL);
    if (!m_fileURL.isEmpty() && file.open(QIODevice::ReadOnly)) {
        // Limited to a number of bytes, so a large file does not delay the sheet; the cut may fall
        // within a record.
        const QByteArray head = file.read(MaximumPreviewBytes);
        if (std::optional<QString> text = decodedHead(head, m_fileEncoding)) {
            const QString qualifier = qualifierText();
            m_previewDataString = headRecords(*text, MaximumPreviewRecords, qualifier);
            // Null is reserved for failure. A readable file without text must give an empty string
            // that is not null, or setFileURL would try another encoding.
            if (m_previewDataString.isNull())
                m_previewDataString = QStringLiteral("");
            showPreviewText(m_previewDataString);
            qsizetype position = 0;
            m_firstLine = getNextCSVLine(m_previewDataString, position, qualifier);
        }
    }
    // Runs after failure too: an empty first line clears the old fields from the tables and
    // updates the OK button.
    initFileFields();
}

void PLTextImportSheetController::setPboardData(const QString& text)
{
    m_pboardData = text;
    // The blocker keeps `toggled` from starting initFileFields now, when the first line and the
    // delimiter do not yet belong to the pasted text.
    const QSignalBlocker blocker(m_cbHasHeader);
    m_cbHasHeader->setChecked(false);
    m_pbFieldDelimiter->setCurrentIndex(0);
    // Set by hand, because selecting the item in code does not call onFieldDelimiterChanged.
    m_fieldDelimiter = QStringLiteral("\t");
    updatePasteboardData();
}

void PLTextImportSheetController::updatePasteboardData()
{
    m_previewDataString = headRecords(m_pboardData, MaximumPreviewRecords, qualifierText());
    showPreviewText(m_previewDataString);
    qsizetype position = 0;
    // Taken from the full text; the preview is needed just for display and for the trial.
    m_firstLine = getNextCSVLine(m_pboardData, position, qualifierText());
    initFileFields();
}

void PLTextImportSheetController::showPreviewText(const QString& text)
{
    m_tvDataPreview->setPlainText(text);
}

QString PLTextImportSheetController::qualifierText() const
{
    return m_edtTextQualifier ? m_edtTextQualifier->text() : QString();
}

void PLTextImportSheetController::initFileFields()
{
    // Stays empty for a file import, where no grid view is set.
    QList<PLColumnDescriptionPtr> selected;
    if (PLGridView* view = gridView())
        selected = view->selectedColumnDescs();
    const int64_t mapped = m_mapping.initFileFields(
        m_firstLine, m_fieldDelimiter, qualifierText(), m_cbHasHeader->isChecked(), selected);
    reloadTables();
    // Importing without a mapped field would bring in nothing, so OK follows the number of
    // mappings found.
    m_btnOk->setEnabled(mapped > 0);
    updatePreviewMarks();
}

// The fields that would be left empty.

void PLTextImportSheetController::updatePreviewMarks()
{
    // Cleared before the test below, so that without a project, a mapping or text the old marks,
    // headline and tooltip disappear as well.
    m_previewProblems.clear();
    m_previewIsoDateFields.clear();
    if (m_project && m_mapping.hasMapping() && !m_previewDataString.isEmpty()) {
        // Reads the preview with the options the import would get, and as resources or tasks
        // accordingly, so the marks reflect the current delimiter, mapping and date settings.
        m_previewProblems = PLCSVParser(m_project).trialProblems(m_previewDataString, options(),
            m_entriesToImport == Resources, MaximumPreviewRecords, &m_previewIsoDateFields);
    }
    updatePreviewIsoDates();
    // The problems count the characters of the file's text, where a CR LF pair is two; the preview shows
    // every line end as one character.
    QList<qsizetype> pairEnds;
    for (qsizetype i = 1; i < m_previewDataString.size(); ++i) {
        if (m_previewDataString.at(i) == u'\n' && m_previewDataString.at(i - 1) == u'\r')
            pairEnds.append(i);
    }
    // characterCount() includes the document's final paragraph separator, so the last position a
    // cursor can take is one less. Setting a cursor beyond it would fail.
    const int lastPosition = std::max(0, m_tvDataPreview->document()->characterCount() - 1);
    const auto previewPosition = [&pairEnds, lastPosition](qsizetype offset) {
        // The LFs of CR LF pairs before the offset are what the preview lacks. In "a\r\nb\r\nc"
        // they sit at 2 and 5; the "b" at offset 3 has one before it and is at 2 in the preview,
        // and the "c" at 6 has two and is at 4.
        const auto before = std::lower_bound(pairEnds.cbegin(), pairEnds.cend(), offset) - pairEnds.cbegin();
        return int(std::clamp<qsizetype>(offset - before, 0, lastPosition));
    };
    QList<QTextEdit::ExtraSelection> marks;
    const auto mark = [&](qsizetype start, qsizetype length, const QColor& color, bool wholeLine) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(m_tvDataPreview->document());
        selection.cursor.setPosition(previewPosition(start));
        // KeepAnchor extends the selection from the start set above; a length of 0 leaves a bare
        // cursor.
        selection.cursor.setPosition(previewPosition(start + length), QTextCursor::KeepAnchor);
        selection.format.setBackground(color);
        // With a bare cursor this colours the full width of its line, which is how a row is
        // marked.
        selection.format.setProperty(QTextFormat::FullWidthSelection, wholeLine);
        marks.append(selection);
    };
    // The rows first, then their fields over them.
    for (const PLTextFieldProblem& problem : std::as_const(m_previewProblems))
        mark(problem.recordStart, 0, QColor(255, 236, 200), true);
    for (const PLTextFieldProblem& problem : std::as_const(m_previewProblems)) {
        // A negative field index means that the problem concerns the whole record, so the record's
        // range is marked instead of one field's.
        if (problem.field >= 0)
            mark(problem.fieldStart, problem.fieldLength, QColor(255, 160, 150), false);
        else
            mark(problem.recordStart, problem.recordLength, QColor(255, 200, 190), false);
    }
    m_tvDataPreview->setExtraSelections(marks);
    m_lblPreviewProblems->setText(problemsHeadline(m_previewProblems, true));
    m_lblPreviewProblems->setToolTip(problemsText(m_previewProblems));
}

void PLTextImportSheetController::updatePreviewIsoDates()
{
    QStringList columns;
    for (const qsizetype field : std::as_const(m_previewIsoDateFields)) {
        // The indexes come from the trial, so they are checked against the mapping before use.
        // Fields without a mapped column are passed over.
        if (field >= 0 && field < m_mapping.fileFields().size()) {
            if (const PLColumnDescriptionPtr& mapped = m_mapping.fileFields().at(field).mappedField)
                columns.append(mapped->caption());
        }
    }
    m_lblPreviewIsoDates->setText(
        columns.isEmpty() ? QString() : sheetText("PLTextImportISODates").arg(columns.join(QStringLiteral(", "))));
    // Hidden when empty, unlike the problems line, which keeps its room.
    m_lblPreviewIsoDates->setVisible(!columns.isEmpty());
}

QString PLTextImportSheetController::problemText(const PLTextFieldProblem& problem) const
{
    const QString line = QString::number(problem.line);
    if (problem.field < 0)
        return sheetText("PLTextImportRecordProblem").arg(line);
    // The problem's own column name serves as the fallback; a mapped column's caption takes its
    // place, so the message uses the name shown in the table.
    QString column = problem.column;
    if (problem.field < m_mapping.fileFields().size()) {
        if (const PLColumnDescriptionPtr& mapped = m_mapping.fileFields().at(problem.field).mappedField)
            column = mapped->caption();
    }
    // The three values go in with a single arg() call. Chained calls would also replace a "%1" or
    // "%2" that happens to stand in the file's text.
    return sheetText("PLTextImportFieldProblem").arg(line, column, problem.text);
}

QString PLTextImportSheetController::problemsHeadline(const QList<PLTextFieldProblem>& problems, bool preview) const
{
    // An empty headline has a meaning for showImportSummary: it skips the box.
    if (problems.isEmpty())
        return QString();
    return sheetText(preview ? "PLTextImportPreviewProblems" : "PLTextImportSummary")
        .arg(QString::number(problems.size()), QString::number(problemLineCount(problems)));
}

QString PLTextImportSheetController::problemsText(const QList<PLTextFieldProblem>& problems) const
{
    QStringList lines;
    for (qsizetype i = 0; i < problems.size() && i < s_listedProblems; ++i)
        lines.append(problemText(problems.at(i)));
    // With 15 problems, 12 are listed and a last line counts the other 3.
    if (problems.size() > s_listedProblems)
        lines.append(sheetText("PLTextImportSummaryMore").arg(QString::number(problems.size() - s_listedProblems)));
    return lines.join(QLatin1Char('\n'));
}

// The tables.

void PLTextImportSheetController::reloadTables()
{
    // Both models are rebuilt from the mapping in its order, because row numbers serve as indexes
    // into its lists when a column is dragged, dropped or removed.
    m_plenkoFieldsModel->setRowCount(0);
    for (const PLColumnDescriptionPtr& column : m_mapping.plenkoFields()) {
        auto* item = new QStandardItem(column->caption());
        item->setData(column->identifier(), Qt::UserRole);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
        m_plenkoFieldsModel->appendRow(item);
    }
    m_fileFieldsModel->setRowCount(0);
    for (qsizetype row = 0; row < m_mapping.fileFields().size(); ++row) {
        // The items must exist before reloadFileFieldRow, which fills them but does not create
        // them.
        m_fileFieldsModel->appendRow({ new QStandardItem, new QStandardItem });
        reloadFileFieldRow(row);
    }
}

void PLTextImportSheetController::reloadFileFieldRow(qsizetype row)
{
    if (row < 0 || row >= m_mapping.fileFields().size() || row >= m_fileFieldsModel->rowCount())
        return;
    const PLFieldMappingEntry& entry = m_mapping.fileFields().at(row);
    QStandardItem* name = m_fileFieldsModel->item(int(row), 0);
    QStandardItem* mapped = m_fileFieldsModel->item(int(row), 1);
    name->setText(entry.fieldName);
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
    // An unmapped field gets an empty caption and an invalid QVariant as its identifier, which
    // removes what an earlier mapping left in the row.
    mapped->setText(entry.mappedField ? entry.mappedField->caption() : QString());
    mapped->setData(entry.mappedField ? QVariant(entry.mappedField->identifier()) : QVariant(), Qt::UserRole);
    mapped->setFlags(Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
}

void PLTextImportSheetController::beginColumnDrag(const QList<qsizetype>& rows)
{
    // The columns are remembered next to the mime data, so that acceptDropOfColumn can use the
    // dragged column itself and not just its identifier.
    m_currentDragColumns.clear();
    QStringList identifiers;
    for (const qsizetype row : rows) {
        if (row >= 0 && row < m_mapping.plenkoFields().size()) {
            m_currentDragColumns.append(m_mapping.plenkoFields().at(row));
            identifiers.append(m_mapping.plenkoFields().at(row)->identifier());
        }
    }
    // With the list hidden no drag starts, but the remembered columns remain for a following
    // acceptDropOfColumn.
    if (identifiers.isEmpty() || !m_tvPlenkoFields->isVisible())
        return;
    auto* data = new QMimeData;
    // One drag carries one column: the first identifier is used, even when several rows were
    // passed.
    data->setData(PLColumnDescriptionPBoardType, identifiers.constFirst().toUtf8());
    data->setText(identifiers.constFirst());
    auto* drag = new QDrag(m_tvPlenkoFields);
    // The drag takes ownership of the mime data, and Qt deletes the drag when it has ended.
    drag->setMimeData(data);
    const QRect rect = m_tvPlenkoFields->visualRect(m_plenkoFieldsModel->index(int(rows.constFirst()), 0));
    drag->setPixmap(m_tvPlenkoFields->viewport()->grab(rect));
    // Returns when the drag is over, so acceptDropOfColumn has by then already run within this
    // call.
    drag->exec(Qt::LinkAction);
}

bool PLTextImportSheetController::acceptDropOfColumn(const QString& identifier, qsizetype row)
{
    // The column of the drag in progress; a drop without one (from outside) names its column by identifier.
    PLColumnDescriptionPtr column = m_currentDragColumns.isEmpty() ? nullptr : m_currentDragColumns.constFirst();
    m_currentDragColumns.clear();
    // A column left over from a cancelled drag has another identifier than the dropped one, and is
    // then replaced by a search among the available columns.
    if (!column || column->identifier() != identifier) {
        column = nullptr;
        for (const PLColumnDescriptionPtr& available : m_mapping.plenkoFields()) {
            if (available->identifier() == identifier)
                column = available;
        }
    }
    // `column` is null here when the identifier is unknown. On refusal the tables and the OK
    // button stay as they were, and the drop event is ignored.
    if (!m_mapping.mapField(row, column))
        return false;
    reloadTables();
    m_btnOk->setEnabled(true);
    updatePreviewMarks();
    return true;
}

void PLTextImportSheetController::onButtonRemoveMappingClicked(qsizetype row)
{
    if (!m_mapping.removeMapping(row))
        return;
    reloadTables();
    // Other mappings may remain, so this is asked anew, whereas a successful drop can simply
    // enable the button.
    m_btnOk->setEnabled(m_mapping.hasMapping());
    updatePreviewMarks();
}

// The controls.

void PLTextImportSheetController::onIncludesHeaderChanged()
{
    // The first line changes between names and data, so the fields are set up again from it; the
    // text itself need not be reread.
    initFileFields();
}

void PLTextImportSheetController::onFieldDelimiterChanged(int item)
{
    // Neither clear() nor setText() emits `textEdited`, so these changes do not run
    // onEditFieldDelimiterChanged.
    m_edtFieldDelimiter->clear();
    m_edtFieldDelimiter->setEnabled(item == 4);
    const QString chosen = textDelimiterOfPopupItem(item);
    if (!chosen.isEmpty()) {
        // A listed delimiter takes effect at once. For the free entry the current one is put into
        // the edit field, selected, so that typing replaces it.
        m_fieldDelimiter = chosen;
    } else if (item == 4) {
        // The delimiter stays until a character is typed.
        m_edtFieldDelimiter->setText(m_fieldDelimiter);
        m_edtFieldDelimiter->setFocus();
        m_edtFieldDelimiter->selectAll();
    }
    initFileFields();
}

void PLTextImportSheetController::onEditFieldDelimiterChanged(const QString& text)
{
    // An emptied field would split nothing: the delimiter stays until a character is there.
    if (text.isEmpty())
        return;
    // The whole text is the delimiter, which may be more than one character, and the fields are
    // split anew with each edit.
    m_fieldDelimiter = text;
    initFileFields();
}

void PLTextImportSheetController::onFileEncodingChanged(int item)
{
    const QVariant tag = m_pbFileEncoding->itemData(item);
    // The separator line has no encoding number.
    if (!tag.isValid())
        return;
    m_fileEncoding = tag.toLongLong();
    // Pasted text is already decoded, so a new encoding rereads the preview just for a file.
    if (m_pboardData.isNull())
        updatePreviewData();
}

void PLTextImportSheetController::onButtonAdvancedClicked()
{
    // Returns at once; the panel's buttons continue in the two methods below.
    m_panelAdvanced->open();
}

void PLTextImportSheetController::onButtonAdvancedOKClicked()
{
    m_panelAdvanced->done(1);
    // Dates and numbers may read otherwise now.
    updatePreviewMarks();
}

void PLTextImportSheetController::onButtonAdvancedCancelClicked()
{
    // The panel's controls are read when the options are built: Cancel keeps what was typed.
    m_panelAdvanced->done(0);
    updatePreviewMarks();
}

void PLTextImportSheetController::onButtonTogglePreview()
{
    m_previewVisible = !m_previewVisible;
    m_tvDataPreview->setVisible(m_previewVisible);
    m_btnTogglePreview->setText(sheetText(m_previewVisible ? "HidePreview" : "ShowPreview"));
    // Computed from the initial height, so repeated toggling does not add up: a height of 600
    // becomes 770 and then 600 again. The 170 hold the preview's fixed 160 and 10 more. A height
    // the user has set by dragging is not kept.
    resize(width(), m_initialHeight + (m_previewVisible ? 170 : 0));
}

void PLTextImportSheetController::onButtonOKClicked()
{
    // The method can also be called without the button, so it checks for itself that a mapping
    // exists. Code 1 is the one that makes the runners' callbacks import or paste.
    if (m_btnOk->isEnabled())
        endSheet(1);
}

void PLTextImportSheetController::onButtonCancelClicked()
{
    // On 0 the callbacks close the popover and leave the project alone.
    endSheet(0);
}

QVariantMap PLTextImportSheetController::options() const
{
    QVariantMap options;
    options.insert(PLTextOptionIncludeHeader, m_cbHasHeader->isChecked());
    options.insert(PLTextOptionDelimiter, m_fieldDelimiter);
    const QVariant encoding = m_pbFileEncoding->currentData();
    // The selected item decides; m_fileEncoding steps in when that item carries no number.
    options.insert(PLTextOptionTextEncoding, encoding.isValid() ? encoding.toLongLong() : m_fileEncoding);
    const auto putText = [&options](const QString& key, const QLineEdit* field) {
        // An empty field is left out of the map and not stored as empty text, so a reader can tell
        // "not given" by the missing key.
        if (!field->text().isEmpty())
            options.insert(key, field->text());
    };
    putText(PLTextOptionQualifier, m_edtTextQualifier);
    const int dateOrder = m_pbDateOrder->currentIndex();
    // Stored just when it differs from the locale: with a locale order of 1, choosing 2 adds the
    // key with 2, and leaving it at 1 adds none.
    if (dateOrder != sharedLocaleDictionary()->value(PLDateOrder).toInt())
        options.insert(PLTextOptionDateOrder, dateOrder);
    putText(PLTextOptionDateDelimiter, m_edtDateDelimiter);
    options.insert(PLTextOptionFourDigitYear, m_cbFourDigitYears->isChecked());
    options.insert(PLTextOptionLeadingZeros, m_cbLeadingZeros->isChecked());
    putText(PLTextOptionTimeDelimiter, m_edtTimeDelimiter);
    putText(PLTextOptionDecimalSymbol, m_edtDecimalSymbol);
    options.insert(PLTextOptionFieldMappings, m_mapping.fieldMappings());
    return options;
}
