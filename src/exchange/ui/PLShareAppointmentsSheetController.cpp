/*
 * Asks for calendar access, then shows a window-modal sheet that collects which tasks or resources
 * to export, into which calendar and with what event title, and runs the export on a worker
 * thread. The controls are filled from the project's stored options; ok() writes them back and may
 * ask before clearing, then startRun() hands the worker a job made from the project. runFinished()
 * applies the outcome on the main thread. m_titleTokens holds the title layout, and the title
 * field is rebuilt from it after a change. m_writing bars a second run and turns closing into a
 * stop request.
 */
#include "exchange/ui/PLShareAppointmentsSheetController.h"

#include "controls/PLTokenItemRepresentedObject.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLTokenField.h"
#include "document/PLDocument.h"
#include "exchange/PLFolderCalendarStore.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "model/project/PLShareAppointmentsOptions.h"
#include "model/project/PLShareAppointmentsToken.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDrag>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString SheetStrings = QStringLiteral("PLShareAppointmentsSheetStrings");

QString sheetText(const char* key)
{
    return PLLocalizedString(SheetStrings, QLatin1String(key));
}

// Items of the resource list: the three choices, the headings and the resources (their project index).
constexpr qlonglong ChoiceItem = -1;
constexpr qlonglong HeadingItem = -2;
// The calendar list: automatically, a separator, then the store's calendars.
constexpr int FirstCalendarItem = 2;
constexpr int FirstResourceItem = 4;

QPointer<PLShareAppointmentsSheetController> s_currentSheet;
/// Set while a store is asked for access for a sheet that does not exist yet.
bool s_sheetPending = false;

void setItemEnabled(QComboBox* list, int index, bool enabled)
{
    if (auto* model = qobject_cast<QStandardItemModel*>(list->model())) {
        if (QStandardItem* item = model->item(index))
            item->setEnabled(enabled);
    }
}

bool itemEnabled(QComboBox* list, int index)
{
    auto* model = qobject_cast<QStandardItemModel*>(list->model());
    QStandardItem* item = model ? model->item(index) : nullptr;
    return item && item->isEnabled();
}

} // namespace

/// A token of the sheet as the token field shows it.
class PLShareAppointmentsSheetController::TokenObject : public PLTokenItemRepresentedObject
{
public:
    explicit TokenObject(std::shared_ptr<PLShareAppointmentsToken> token)
        : token(std::move(token))
    { }
    QString tokenTitle() const override { return token->caption(); }
    QImage tokenImage() const override { return {}; }

    std::shared_ptr<PLShareAppointmentsToken> token;
};

void PLShareAppointmentsSheetController::runModalSheetWithController(
    PLDocumentWindowController* window, const PLIndexSet& selectedEntries)
{
    if (!window || !window->window() || !window->project())
        return;
    // Both tests are needed: s_currentSheet covers an open sheet, s_sheetPending the time between
    // the request and its answer, when a second call would otherwise lead to two sheets.
    if (s_currentSheet || s_sheetPending) {
        QApplication::beep();
        return;
    }
    s_sheetPending = true;
    std::shared_ptr<PLCalendarStore> store(storeFactory ? storeFactory() : std::make_unique<PLFolderCalendarStore>());
    QPointer<PLDocumentWindow> target = window->window();
    // The answer may come on another thread: the sheet is made on the main thread.
    store->requestAccess([store, target, selectedEntries](bool granted, const QString&) {
        // Queued even when the answer comes at once on the main thread. The lambda holds the
        // store, which keeps it alive until the sheet takes it over.
        QMetaObject::invokeMethod(
            qApp,
            [store, target, selectedEntries, granted]() mutable {
                // Cleared before any return below; left set, it would make each later call beep
                // and stop.
                s_sheetPending = false;
                // The controller and its project are looked up anew, since either may be gone by
                // now. Refused access ends here without a message.
                PLDocumentWindowController* controller = target ? target->controller() : nullptr;
                if (!granted || !controller || !controller->project())
                    return;
                // Read before the store is moved into the sheet, which leaves the pointer here
                // null.
                const QList<PLCalendarStoreCalendar> calendars = store->eventCalendars();
                auto* sheet = new PLShareAppointmentsSheetController(controller->project(), controller->document(),
                    selectedEntries, std::move(store), calendars, target);
                sheet->setAttribute(Qt::WA_DeleteOnClose);
                sheet->open();
            },
            Qt::QueuedConnection);
    });
}

PLShareAppointmentsSheetController* PLShareAppointmentsSheetController::currentSheet()
{
    return s_currentSheet.data();
}

// Builds the controls first, since the fill methods write into them, then takes over the stored
// options. Without stored options, notes are included and the default title fields are used.
PLShareAppointmentsSheetController::PLShareAppointmentsSheetController(PLProject* project, PLDocument* document,
    const PLIndexSet& selectedResources, std::shared_ptr<PLCalendarStore> store,
    const QList<PLCalendarStoreCalendar>& calendars, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
    , m_document(document)
    , m_selectedResources(selectedResources)
    , m_store(std::move(store))
    , m_calendars(calendars)
{
    s_currentSheet = this;
    setWindowModality(Qt::WindowModal);
    setWindowTitle(sheetText("SheetTitle"));
    m_watcher = new QFutureWatcher<PLShareEventsOutcome>(this);
    connect(m_watcher, &QFutureWatcher<PLShareEventsOutcome>::finished, this, [this] { runFinished(); });
    buildControls();
    fillEventKinds();
    fillResources();
    fillCalendars();
    fillPalettes();
    const auto& options = m_project->shareAppointmentOptions();
    m_includeNotes->setChecked(options ? options->includeNotes() : true);
    // The stored value is not taken over: clearing has to be ticked anew each time the sheet
    // opens.
    m_clearCalendar->setChecked(false);
    setTitleTokens(PLShareAppointmentsToken::tokensWithTitleFields(
        options ? options->titleFields() : PLShareAppointmentsOptions::defaultTitleFields(),
        m_project->taskColumns().get()));
    // The sheet can only grow in width.
    m_separator->hide();
    m_optionsBox->hide();
    setSheetHeight(CollapsedHeight);
}

PLShareAppointmentsSheetController::~PLShareAppointmentsSheetController()
{
    // A run still writing is stopped and waited for: the store must outlive it. Its outcome is dropped, as
    // nothing of it was committed after the stop.
    if (m_watcher && m_watcher->isRunning()) {
        // Set before the wait, so that the worker can stop early. The wait also protects
        // m_cancelExport itself, which the worker reads through a plain pointer into this object.
        m_cancelExport = true;
        m_watcher->waitForFinished();
    }
    if (s_currentSheet == this)
        s_currentSheet = nullptr;
}

// Lays out two boxes that take turns: m_contentBox with the choices and m_progressBox with the
// busy bar, of which showWriting() shows one at a time. The button row stands outside both, so
// Cancel stays within reach during a run.
void PLShareAppointmentsSheetController::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    m_contentBox = new QWidget(this);
    auto* content = new QVBoxLayout(m_contentBox);
    content->setContentsMargins(0, 0, 0, 0);
    auto* introduction = new QLabel(sheetText("Introduction"), m_contentBox);
    introduction->setWordWrap(true);
    content->addWidget(introduction);
    auto* form = new QFormLayout;
    m_eventKinds = new QComboBox(m_contentBox);
    m_resources = new QComboBox(m_contentBox);
    m_calendarList = new QComboBox(m_contentBox);
    form->addRow(sheetText("Events"), m_eventKinds);
    form->addRow(sheetText("Resource"), m_resources);
    form->addRow(sheetText("Calendar"), m_calendarList);
    content->addLayout(form);

    auto* disclosureRow = new QHBoxLayout;
    m_optionsButton = new QToolButton(m_contentBox);
    m_optionsButton->setCheckable(true);
    m_optionsButton->setArrowType(Qt::RightArrow);
    m_optionsButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_optionsButton->setText(sheetText("Options"));
    m_optionsButton->setAutoRaise(true);
    disclosureRow->addWidget(m_optionsButton);
    m_separator = new QFrame(m_contentBox);
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Sunken);
    disclosureRow->addWidget(m_separator, 1);
    content->addLayout(disclosureRow);
    connect(m_optionsButton, &QToolButton::clicked, this, [this] { toggleOptions(); });

    m_optionsBox = new QWidget(m_contentBox);
    auto* options = new QVBoxLayout(m_optionsBox);
    options->setContentsMargins(0, 0, 0, 0);
    options->addWidget(new QLabel(sheetText("FieldElements"), m_optionsBox));
    const auto makeField = [this](QWidget* parent) {
        auto* field = new PLTokenField(parent);
        field->setDelegate(this);
        return field;
    };
    auto* palettes = new QHBoxLayout;
    palettes->addWidget(
        new QLabel(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Task")), m_optionsBox));
    m_taskPalette = makeField(m_optionsBox);
    palettes->addWidget(m_taskPalette, 1);
    palettes->addWidget(new QLabel(
        PLLocalizedString(QStringLiteral("PLEntryTypesStrings"), QStringLiteral("PLTaskTypeSummary")), m_optionsBox));
    m_summaryPalette = makeField(m_optionsBox);
    palettes->addWidget(m_summaryPalette, 1);
    options->addLayout(palettes);
    m_titleField = makeField(m_optionsBox);
    m_titleField->setAcceptedPBoardType(PLShareAppointmentsToken::pasteboardType());
    m_titleField->setMinimumHeight(44);
    options->addWidget(m_titleField);
    m_typedText = new QLineEdit(m_optionsBox);
    m_typedText->setPlaceholderText(sheetText("TypedTextPlaceholder"));
    connect(m_typedText, &QLineEdit::returnPressed, this, [this] { addTypedText(); });
    options->addWidget(m_typedText);
    m_includeNotes = new QCheckBox(sheetText("IncludeNotes"), m_optionsBox);
    m_clearCalendar = new QCheckBox(sheetText("ClearCalendar"), m_optionsBox);
    options->addWidget(m_includeNotes);
    options->addWidget(m_clearCalendar);
    content->addWidget(m_optionsBox);
    content->addStretch();
    layout->addWidget(m_contentBox, 1);

    m_progressBox = new QWidget(this);
    auto* progress = new QHBoxLayout(m_progressBox);
    m_spinner = new QProgressBar(m_progressBox);
    m_spinner->setRange(0, 1);
    m_spinner->setTextVisible(false);
    m_progressText
        = new QLabel(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Export")), m_progressBox);
    progress->addWidget(m_spinner, 1);
    progress->addWidget(m_progressText);
    m_progressBox->hide();
    layout->addWidget(m_progressBox, 1);

    auto* buttons = new QHBoxLayout;
    m_helpButton = new QPushButton(QStringLiteral("?"), this);
    // No help pages exist to open.
    m_helpButton->hide();
    buttons->addWidget(m_helpButton);
    buttons->addStretch();
    m_cancelButton = new QPushButton(sheetText("Cancel"), this);
    m_okButton = new QPushButton(sheetText("OK"), this);
    m_okButton->setDefault(true);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    layout->addLayout(buttons);
    connect(m_okButton, &QPushButton::clicked, this, [this] { ok(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

// The row number is what gets stored and what setEventType receives, so the order of the keys must
// stay: 0 automatic, 1 standard, 2 all day. A stored 3 or more falls back to 0.
void PLShareAppointmentsSheetController::fillEventKinds()
{
    for (const char* key : { "EventsAutomatically", "EventsStandard", "EventsAllDay" })
        m_eventKinds->addItem(sheetText(key));
    const auto& options = m_project->shareAppointmentOptions();
    const uint64_t stored = options ? options->eventIndex() : 0;
    m_eventKinds->setCurrentIndex(stored < 3 ? int(stored) : 0);
}

// Rows 0 to 2 are the fixed choices, 3 is a separator, and the groups follow. With two work
// resources and one material resource, row 4 is the work heading, 5 and 6 its resources, 7 the
// material heading and 8 its resource. An empty group adds no heading, so with material resources
// alone their heading takes row 4.
void PLShareAppointmentsSheetController::fillResources()
{
    QList<std::shared_ptr<PLResource>> work;
    QList<std::shared_ptr<PLResource>> material;
    for (const auto& resource : m_project->resourcesSortedByName()) {
        // Resources without assignments get no row of their own, though the choice of all
        // resources in generateEventsOption() still includes them.
        if (resource->assignments().isEmpty())
            continue;
        if (resource->type() == PLResourceType::Work)
            work.append(resource);
        else if (resource->type() == PLResourceType::Material)
            material.append(resource);
    }
    m_resources->addItem(sheetText("NoResources"), ChoiceItem);
    m_resources->addItem(sheetText("AllResources"), ChoiceItem);
    m_resources->addItem(sheetText("SelectedResources"), ChoiceItem);
    setItemEnabled(m_resources, 1, !work.isEmpty() || !material.isEmpty());
    setItemEnabled(m_resources, 2, !m_selectedResources.isEmpty());
    m_resources->insertSeparator(3);
    const auto addGroup = [this](const char* heading, const QList<std::shared_ptr<PLResource>>& resources) {
        if (resources.isEmpty())
            return;
        m_resources->addItem(sheetText(heading), HeadingItem);
        setItemEnabled(m_resources, m_resources->count() - 1, false);
        // The rows are sorted by name, so the index in the project is kept as the row's data;
        // generateEventsOption() looks the resource up by it.
        for (const auto& resource : resources)
            m_resources->addItem(resource->name(), qlonglong(m_project->indexOfResource(resource.get())));
    };
    addGroup("WorkResources", work);
    addGroup("MaterialResources", material);

    const auto& options = m_project->shareAppointmentOptions();
    const uint64_t stored = options ? options->resourceIndex() : 0;
    // A stored row beyond the end of the list gives way to the selected resources if there are
    // some, else to tasks. With 9 rows, a stored 12 becomes 2 or 0; a stored 5 stays 5.
    int selected = stored < uint64_t(m_resources->count()) ? int(stored) : (m_selectedResources.isEmpty() ? 0 : 2);
    // A disabled choice, the separator or a heading falls back to tasks.
    if (!itemEnabled(m_resources, selected) || m_resources->itemData(selected).toLongLong() == HeadingItem
        || selected == 3)
        selected = 0;
    m_resources->setCurrentIndex(selected);
}

// Row 0 is the automatic choice, row 1 the separator, and calendar n of m_calendars, counted from
// 0, stands at row n + 2; generateEventsOption() subtracts FirstCalendarItem again.
void PLShareAppointmentsSheetController::fillCalendars()
{
    m_calendarList->addItem(sheetText("CalendarAutomatically"));
    m_calendarList->insertSeparator(1);
    for (const PLCalendarStoreCalendar& calendar : m_calendars)
        m_calendarList->addItem(calendar.title);
    const auto& options = m_project->shareAppointmentOptions();
    const uint64_t stored = options ? options->calendarIndex() : 0;
    // The stored value is a row, not a calendar's identity. Row 1 is the separator and cannot be
    // chosen; a row past the end, as when the store now has fewer calendars, falls back to
    // automatic.
    const bool usable = stored < uint64_t(m_calendarList->count()) && stored != 1;
    m_calendarList->setCurrentIndex(usable ? int(stored) : 0);
}

// Each palette holds one token, and the two differ just in their type, task or summary; column and
// caption are the same. The members own the wrapper objects, as the fields are given plain
// pointers.
void PLShareAppointmentsSheetController::fillPalettes()
{
    const auto column = m_project->taskColumns()->columnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    const QString caption = column ? column->caption() : QString();
    m_taskToken = std::make_unique<TokenObject>(
        PLShareAppointmentsToken::tokenWithTitle(caption, PLShareAppointmentsToken::TaskField, column));
    m_summaryToken = std::make_unique<TokenObject>(
        PLShareAppointmentsToken::tokenWithTitle(caption, PLShareAppointmentsToken::SummaryField, column));
    m_taskPalette->setObjectValue({ m_taskToken.get() });
    m_summaryPalette->setObjectValue({ m_summaryToken.get() });
}

// Equal minimum and maximum heights pin the sheet to this height, while its width may still change
// up to LargestWidth.
void PLShareAppointmentsSheetController::setSheetHeight(int height)
{
    setMinimumSize(0, height);
    setMaximumSize(LargestWidth, height);
    resize(width(), height);
}

void PLShareAppointmentsSheetController::toggleOptions()
{
    // The height tells the state, since setSheetHeight() allows just the one it was given. The
    // button has already switched itself on the click, so it is set to match.
    const bool grow = height() < ExpandedHeight;
    m_optionsButton->setChecked(grow);
    m_optionsButton->setArrowType(grow ? Qt::DownArrow : Qt::RightArrow);
    m_separator->setVisible(grow);
    m_optionsBox->setVisible(grow);
    setSheetHeight(grow ? ExpandedHeight : CollapsedHeight);
}

// The title layout.

void PLShareAppointmentsSheetController::setTitleTokens(const QList<std::shared_ptr<PLShareAppointmentsToken>>& tokens)
{
    m_titleTokens = tokens;
    titleTokensDidChange();
}

void PLShareAppointmentsSheetController::appendTitleTokens(
    const QList<std::shared_ptr<PLShareAppointmentsToken>>& tokens)
{
    // Null tokens, as tokenOfObject() returns for a foreign object, are skipped, and so are field
    // tokens without a column. The refresh runs even when nothing was added.
    for (const auto& token : tokens) {
        // A copy: the palette keeps its own token, and a dropped token is the layout's alone.
        if (token && (token->tokenType() == PLShareAppointmentsToken::Text || token->representedObject()))
            m_titleTokens.append(std::make_shared<PLShareAppointmentsToken>(*token));
    }
    titleTokensDidChange();
}

void PLShareAppointmentsSheetController::addTypedText()
{
    // The text is not trimmed, so a lone space or " - " can serve as a separator between two
    // fields.
    const QString text = m_typedText->text();
    if (text.isEmpty())
        return;
    m_typedText->clear();
    appendTitleTokens({ PLShareAppointmentsToken::tokenWithTitle(text, PLShareAppointmentsToken::Text, nullptr) });
}

// Rebuilds the field's objects from m_titleTokens, the list that decides the title. A method that
// changes the list or a token in it must call this, or the field shows the old layout. An open
// error popover is closed too, since a complaint about an empty layout may no longer hold.
void PLShareAppointmentsSheetController::titleTokensDidChange()
{
    std::vector<std::unique_ptr<TokenObject>> objects;
    QList<PLTokenItemRepresentedObject*> value;
    for (const auto& token : std::as_const(m_titleTokens)) {
        objects.push_back(std::make_unique<TokenObject>(token));
        value.append(objects.back().get());
    }
    // The field gets the new objects while the old ones still exist. The next line destroys the
    // old ones, so the other order would leave the field with dangling pointers for a moment.
    m_titleField->setObjectValue(value);
    m_titleObjects = std::move(objects);
    PLErrorPopover::sharedPopover()->closePopover();
}

void PLShareAppointmentsSheetController::setColumnOfToken(
    const std::shared_ptr<PLShareAppointmentsToken>& token, const QString& columnIdentifier)
{
    const auto column = m_project->taskColumns()->columnWithIdentifier(columnIdentifier);
    if (!token || !column)
        return;
    // The token is changed in place, so it keeps its position in the layout.
    token->setRepresentedObject(column);
    token->setTitle(column->caption());
    titleTokensDidChange();
}

std::shared_ptr<PLShareAppointmentsToken> PLShareAppointmentsSheetController::tokenOfObject(
    PLTokenField* field, PLTokenItemRepresentedObject* object) const
{
    Q_UNUSED(field);
    if (auto* token = dynamic_cast<TokenObject*>(object))
        return token->token;
    return nullptr;
}

// Typed text has no column to switch, and palette tokens keep theirs, so neither gets a menu.
bool PLShareAppointmentsSheetController::tokenFieldHasMenuForRepresentedObject(
    PLTokenField* field, PLTokenItemRepresentedObject* object)
{
    const auto token = tokenOfObject(field, object);
    return field == m_titleField && token && token->tokenType() != PLShareAppointmentsToken::Text;
}

QMenu* PLShareAppointmentsSheetController::tokenFieldMenuForRepresentedObject(
    PLTokenField* field, PLTokenItemRepresentedObject* object)
{
    const auto token = tokenOfObject(field, object);
    if (!tokenFieldHasMenuForRepresentedObject(field, object))
        return nullptr;
    auto* menu = new QMenu(this);
    for (const auto& column : m_project->taskColumns()->sortedColumns()) {
        QAction* item = menu->addAction(column->caption());
        item->setCheckable(true);
        item->setChecked(column == token->representedObject());
        // The entry keeps the identifier and a shared hold on the token: the token stays valid
        // while the menu is open, and the column is looked up when the entry is chosen.
        const QString identifier = column->identifier();
        connect(item, &QAction::triggered, this, [this, token, identifier] { setColumnOfToken(token, identifier); });
    }
    return menu;
}

void PLShareAppointmentsSheetController::tokenFieldDeleteRepresentedObjects(
    PLTokenField* field, const QList<PLTokenItemRepresentedObject*>& objects)
{
    if (field != m_titleField)
        return;
    // Tokens are compared by pointer. As each token added by appendTitleTokens() is a copy of its
    // own, deleting one of two equal fields leaves the other.
    for (PLTokenItemRepresentedObject* object : objects) {
        if (const auto token = tokenOfObject(field, object))
            m_titleTokens.removeAll(token);
    }
    // Comes after the loop, as it destroys the title field's current objects, which the passed
    // list points to.
    titleTokensDidChange();
}

bool PLShareAppointmentsSheetController::tokenFieldDidDblClickItem(
    PLTokenField* field, PLTokenItemRepresentedObject* object)
{
    if (field != m_taskPalette && field != m_summaryPalette)
        return false;
    appendTitleTokens({ tokenOfObject(field, object) });
    return true;
}

// A palette gives the token under the pointer, the title field its selected tokens. They travel as
// MIME data, and the drop side reads its own tokens from that.
bool PLShareAppointmentsSheetController::tokenFieldBeginDragWithEvent(
    PLTokenField* field, QMouseEvent* event, QPointF point)
{
    Q_UNUSED(event);
    QList<std::shared_ptr<PLShareAppointmentsToken>> tokens;
    if (field == m_taskPalette || field == m_summaryPalette) {
        PLTokenItem* item = field->itemAtPoint(point);
        if (item)
            tokens.append(tokenOfObject(field, item->representedObject()));
    } else {
        for (PLTokenItemRepresentedObject* object : field->selectedRepresentedObjects())
            tokens.append(tokenOfObject(field, object));
    }
    auto* data = new QMimeData;
    // The data belongs to this method until the drag takes it, so it is deleted here when nothing
    // could be written.
    if (!PLShareAppointmentsToken::writeTokensToMimeData(tokens, *data)) {
        delete data;
        return false;
    }
    auto* drag = new QDrag(field);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(field->dragImage()));
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    return true;
}

bool PLShareAppointmentsSheetController::tokenFieldAcceptDragOperation(PLTokenField* field, const QMimeData* data)
{
    return field == m_titleField && data && data->hasFormat(PLShareAppointmentsToken::pasteboardType());
}

void PLShareAppointmentsSheetController::tokenFieldDidPerformDragOperation(PLTokenField* field, const QMimeData* data)
{
    if (!tokenFieldAcceptDragOperation(field, data))
        return;
    // The columns are resolved against this project's own. The new tokens go to the end of the
    // layout, wherever the drop landed.
    appendTitleTokens(PLShareAppointmentsToken::readTokensFromMimeData(*data, m_project->taskColumns().get()));
}

// OK and Cancel.

PLGenerateEventsOption PLShareAppointmentsSheetController::generateEventsOption() const
{
    PLGenerateEventsOption option;
    option.calendars() = m_calendars;
    option.setIncludeNotes(m_includeNotes->isChecked());
    option.setClearCalendar(m_clearCalendar->isChecked());
    const int calendarItem = m_calendarList->currentIndex();
    // Row 2 gives calendar 0, row 4 calendar 2. Row 0, automatic, leaves the calendar unset for
    // now.
    if (calendarItem >= FirstCalendarItem && calendarItem - FirstCalendarItem < m_calendars.size())
        option.setCalendar(m_calendars[calendarItem - FirstCalendarItem]);
    const int resourceItem = m_resources->currentIndex();
    if (resourceItem <= 0) {
        option.setEntryType(PLGenerateEventsOption::Tasks);
        for (const auto& task : m_project->tasks())
            option.entries().append(std::shared_ptr<PLEntry>(task));
        // For tasks, the automatic choice is settled here by the project's title; for resources
        // the calendar stays unset, and calendarNamesToClear() then gives one name for each
        // resource.
        if (!option.calendar())
            option.setCalendar(calendarTitled(m_calendars, m_project->title()));
    } else {
        option.setEntryType(PLGenerateEventsOption::Resources);
        const auto& resources = m_project->resources();
        if (resourceItem == 1) {
            for (const auto& resource : m_project->resourcesSortedByName())
                option.entries().append(std::shared_ptr<PLEntry>(resource));
        } else if (resourceItem == 2) {
            for (const uint64_t index : m_selectedResources.indexes()) {
                if (index < uint64_t(resources.size()))
                    option.entries().append(std::shared_ptr<PLEntry>(resources[qsizetype(index)]));
            }
        } else {
            // The row's data is the project index. The range test also turns away the negative
            // values of choices and headings, which leaves the entries empty.
            const int64_t index = m_resources->itemData(resourceItem).toLongLong();
            if (index >= 0 && index < resources.size())
                option.entries().append(std::shared_ptr<PLEntry>(resources[qsizetype(index)]));
        }
    }
    option.setEventType(m_eventKinds->currentIndex());
    return option;
}

// Writes the controls back into the project's options and marks the document as changed only if a
// value differs. Returns whether one did; without options it does nothing and returns false.
bool PLShareAppointmentsSheetController::storeChoices()
{
    auto options = m_project->shareAppointmentOptions();
    if (!options)
        return false;
    bool changed = false;
    // A chosen row of -1 is taken as 0, since the cast to an unsigned type would make it a huge
    // number.
    const auto store = [&changed](uint64_t current, int chosen, auto setter) {
        const uint64_t value = uint64_t(std::max(chosen, 0));
        if (current != value) {
            setter(value);
            changed = true;
        }
    };
    store(options->eventIndex(), m_eventKinds->currentIndex(), [&](uint64_t v) { options->setEventIndex(v); });
    store(options->resourceIndex(), m_resources->currentIndex(), [&](uint64_t v) { options->setResourceIndex(v); });
    store(options->calendarIndex(), m_calendarList->currentIndex(), [&](uint64_t v) { options->setCalendarIndex(v); });
    const QStringList fields = PLShareAppointmentsToken::titleFieldsWithTokens(m_titleTokens);
    if (options->titleFields() != fields) {
        options->titleFields().clear();
        options->titleFields().append(fields);
        changed = true;
    }
    if (options->includeNotes() != m_includeNotes->isChecked()) {
        options->setIncludeNotes(m_includeNotes->isChecked());
        changed = true;
    }
    if (options->clearCalendar() != m_clearCalendar->isChecked()) {
        options->setClearCalendar(m_clearCalendar->isChecked());
        changed = true;
    }
    if (changed && m_document)
        m_document->updateChangeCount(PLDocumentChangeType::Done);
    return changed;
}

// Gives the chosen calendar's title, else the project's title for tasks, else one name for each
// resource: a project "Bridge" with "Crane" and "Crew" gives "Bridge | Crane, Bridge | Crew".
QString PLShareAppointmentsSheetController::calendarNamesToClear() const
{
    const PLGenerateEventsOption option = generateEventsOption();
    if (option.calendar())
        return option.calendar()->title;
    if (option.entryType() == PLGenerateEventsOption::Tasks)
        return m_project->title();
    QStringList names;
    for (const auto& entry : option.entries())
        names.append(QStringLiteral("%1 | %2").arg(m_project->title(), static_cast<const PLResource&>(*entry).name()));
    return names.join(QStringLiteral(", "));
}

void PLShareAppointmentsSheetController::ok()
{
    if (m_writing)
        return;
    // Text still in the input line counts as part of the title, so it is added before the layout
    // is tested for being empty.
    addTypedText();
    if (m_titleTokens.isEmpty()) {
        QApplication::beep();
        PLErrorPopover::showRelativeToRect(QRectF(QPointF(0, 0), QSizeF(m_titleField->size())), m_titleField,
            PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotEmpty")));
        return;
    }
    // Stored before the question, so the choices stay in the project even if the clearing is then
    // refused.
    storeChoices();
    if (!m_clearCalendar->isChecked()) {
        startRun();
        return;
    }
    // Clearing removes every event of the calendar over years, series included: only on the user's word.
    auto* question = new QMessageBox(QMessageBox::Warning, sheetText("ClearCalendarTitle"),
        sheetText("ClearCalendarQuestion").arg(calendarNamesToClear()), QMessageBox::NoButton, this);
    QPushButton* clear = question->addButton(sheetText("ClearCalendarConfirm"), QMessageBox::DestructiveRole);
    question->addButton(sheetText("Cancel"), QMessageBox::RejectRole);
    question->setWindowModality(Qt::WindowModal);
    question->setAttribute(Qt::WA_DeleteOnClose);
    connect(question, &QMessageBox::buttonClicked, this, [this, clear](QAbstractButton* button) {
        if (button == clear)
            startRun();
    });
    question->open();
}

// Switches the sheet between editing and running. m_writing is the flag that ok(), startRun(),
// cancel() and closeEvent() test, so it has to change together with the visible state.
void PLShareAppointmentsSheetController::showWriting(bool writing)
{
    m_writing = writing;
    m_okButton->setEnabled(!writing);
    m_optionsButton->setEnabled(!writing);
    m_contentBox->setVisible(!writing);
    m_progressBox->setVisible(writing);
    // A busy bar while writing, still otherwise.
    m_spinner->setRange(0, writing ? 0 : 1);
}

void PLShareAppointmentsSheetController::startRun()
{
    if (m_writing)
        return;
    // A stop left over from an earlier run would otherwise apply to this one.
    m_cancelExport = false;
    showWriting(true);
    // Everything the run reads is taken here, on the main thread; the worker touches only the job and the store.
    PLShareEventsJob job = shareEventsJob(*m_project, generateEventsOption());
    // The worker gets its own hold on the store. The cancel flag is passed as a plain pointer,
    // which stays valid because the destructor waits for the run.
    std::shared_ptr<PLCalendarStore> store = m_store;
    std::atomic<bool>* cancel = &m_cancelExport;
    m_watcher->setFuture(
        QtConcurrent::run([store, job = std::move(job), cancel]() { return generateEvents(*store, job, *cancel); }));
}

// Runs on the main thread once the worker is done, whether the run was completed, stopped or
// failed to commit. The outcome is applied in all three cases, as some entries may have been
// committed before the end.
void PLShareAppointmentsSheetController::runFinished()
{
    const PLShareEventsOutcome outcome = m_watcher->result();
    applyShareEventsOutcome(*m_project, outcome);
    showWriting(false);
    const bool committedAny = std::any_of(outcome.entries.begin(), outcome.entries.end(),
        [](const PLShareEventsOutcome::EntryOutcome& entry) { return entry.committed; });
    if ((committedAny || !outcome.deletedIdentifiers.isEmpty()) && m_document)
        m_document->updateChangeCount(PLDocumentChangeType::Done);
    // Called before the tests below, so it hears of stopped and failed runs too.
    if (onRunFinished)
        onRunFinished(outcome);
    // A stopped run leaves the sheet open with its controls back, ready for another try or for
    // Cancel.
    if (!outcome.completed)
        return;
    if (outcome.commitFailed) {
        // The events did not reach the calendar: the sheet stays for another try.
        auto* alert = new QMessageBox(
            QMessageBox::Warning, sheetText("ShareFailed"), sheetText("ShareFailed"), QMessageBox::Ok, this);
        alert->setInformativeText(outcome.commitError);
        alert->setWindowModality(Qt::WindowModal);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
        return;
    }
    PLErrorPopover::sharedPopover()->closePopover();
    // The sheet goes; its window says how many events went into which calendar, and where that is kept.
    const PLShareEventsReport report = shareEventsReport(outcome, *m_store);
    // The report and the window are fetched while the sheet is still up, because accept() closes
    // it and it is set to be deleted on close.
    PLDocumentWindowControllerInterface* window = m_project->controller();
    accept();
    if (window)
        window->showAlert(report.text, report.informative, PLAlertStyle::Informational);
}

// During a run this only asks the worker to stop; the sheet stays until runFinished() has dealt
// with the outcome.
void PLShareAppointmentsSheetController::cancel()
{
    if (m_writing) {
        m_cancelExport = true;
        return;
    }
    PLErrorPopover::sharedPopover()->closePopover();
    // The base method is named outright: this class's reject() calls cancel(), so a plain call
    // would never end.
    QDialog::reject();
}

void PLShareAppointmentsSheetController::reject()
{
    // Escape acts as Cancel.
    cancel();
}

void PLShareAppointmentsSheetController::closeEvent(QCloseEvent* event)
{
    // Closing the window during a run counts as Cancel. The event is ignored, as the sheet must
    // stay to receive the outcome.
    if (m_writing) {
        m_cancelExport = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
