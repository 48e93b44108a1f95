/*
 * Edits the cell styles of a style: a list selects one or more of them, and the pickers beside it
 * show and change their colours, font and shadow. m_styleListData and the list model hold the same
 * rows in the same order, so a selected row number indexes the data directly. The picker handlers
 * write to every selected style and then post one PLCellStyleDidChange, and m_didPostNotification
 * tells the refresh that answers it to keep the list as it is. Column styles are added from a menu
 * and removed through the list. m_inInit marks rebuilds and fills, whose selection changes and
 * picker values must not count as user input.
 */
#include "format/ui/PLStyleEditAdvancedTableController.h"

#include "controls/ui/PLButton.h"
#include "controls/ui/PLColorPicker.h"
#include "controls/ui/PLFilteringMenu.h"
#include "controls/ui/PLFontPicker.h"
#include "controls/ui/PLShadowPicker.h"
#include "format/PLStyleEditRules.h"
#include "format/ui/PLStyleEditPickers.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLFontManager.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

/// The list's selection: never empty while the list has rows (a click on empty space keeps what was
/// selected), headings never in it.
class PLStyleEditAdvancedTableController::SelectionModel : public QItemSelectionModel
{
public:
    // The model listens to its own signal. Qt calls slots in the order they were connected, and
    // this connection is made before the view's and the controller's, so those see a selection
    // that has been corrected already.
    explicit SelectionModel(QAbstractItemModel* model, QObject* parent)
        : QItemSelectionModel(model, parent)
    {
        connect(this, &QItemSelectionModel::selectionChanged, this, [this] { keepSelection(); });
    }

    /// While set, the selection may become empty (the list is being rebuilt).
    bool allowEmpty = false;

private:
    // Takes out the headings, brings back the last selection if nothing is left, and remembers the
    // result. With row 2 selected, a click on empty space clears the selection and this puts row 2
    // back; a range over rows 1 to 4 with a heading at 3 ends as 1, 2 and 4.
    void keepSelection()
    {
        // The select calls below emit selectionChanged again, and the flag keeps this method from
        // entering itself.
        if (m_restoring)
            return;
        m_restoring = true;
        // Headings are drawn as groups and never selected.
        // The ranges, not the selected indexes: those already leave out what cannot be selected.
        QItemSelection headings;
        for (const QItemSelectionRange& range : selection()) {
            for (int row = range.top(); row <= range.bottom(); ++row) {
                // Whole rows are selected, so the item in column 0 speaks for its row.
                const QModelIndex index = model()->index(row, 0);
                if (!(model()->flags(index) & Qt::ItemIsSelectable))
                    headings.select(index, index);
            }
        }
        if (!headings.isEmpty())
            select(headings, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        // A former selection returns only when there is one, the list has rows and no rebuild is
        // running. During a rebuild the remembered rows may no longer exist.
        if (selection().isEmpty() && !allowEmpty && !m_last.isEmpty() && model()->rowCount() > 0)
            select(m_last, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (!selection().isEmpty())
            m_last = selection();
        else if (allowEmpty)
            m_last.clear();
        m_restoring = false;
    }

    QItemSelection m_last;
    bool m_restoring = false;
};

namespace {

// The values 0 to 2 follow the order of the sets in buildColumnsMenu, which counts through them
// with an int. NoColumnKind is compared with a converted PLColumnStyleGroup in fillColumnMenu, so
// the numbers of the two enums have to agree.
enum ColumnKind { TaskColumnKind = 0, ResourceColumnKind = 1, AssignmentColumnKind = 2, NoColumnKind = -1 };

QString localizableText(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key));
}

} // namespace

PLStyleEditAdvancedTableController::PLStyleEditAdvancedTableController(QObject* parent)
    : PLStyleEditAdvancedBaseController(parent)
    , m_standardStyleLabel(localizableText("Standard"))
{
    m_styleListData.reserve(100);
    // Made without a parent, so the destructor has to delete it.
    m_columnsMenu = new PLFilteringMenu;
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(12, 6, 12, 8);
    QLabel* title = plFormatLabel("PLTextStyleTitle");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    stack->addWidget(title);

    auto* body = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    m_listModel = new QStandardItemModel(this);
    m_styleList = new QTableView;
    m_styleList->setModel(m_listModel);
    m_selection = new SelectionModel(m_listModel, this);
    // setModel gives the view a selection model of its own, so this one must be set afterwards or
    // it would be replaced.
    m_styleList->setSelectionModel(m_selection);
    m_styleList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_styleList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_styleList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_styleList->horizontalHeader()->hide();
    m_styleList->horizontalHeader()->setStretchLastSection(true);
    m_styleList->verticalHeader()->hide();
    m_styleList->verticalHeader()->setDefaultSectionSize(20);
    m_styleList->setShowGrid(false);
    m_styleList->setFixedSize(170, 150);
    // Only a change made while the list is attached and no fill is running refills the pickers.
    // Code that selects rows under m_inInit has to see to the filling itself.
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_listAttached && !m_inInit)
            initInputs();
    });
    listColumn->addWidget(m_styleList);
    auto* listButtons = new QHBoxLayout;
    m_btnAddStyle = new PLButton(QStringLiteral("+"));
    m_btnAddStyle->setShowDownArrow(true);
    m_btnAddStyle->setToolTip(PLLocalizedString(
        QStringLiteral("PLPrintPreviewViewStrings"), QStringLiteral("AddRepeatingColumnsButtonTooltip")));
    m_btnAddStyle->setAction([this] { onBtnAddStyleClicked(); });
    m_btnRemoveStyle = new QPushButton(QStringLiteral("\u2212"));
    connect(m_btnRemoveStyle, &QPushButton::clicked, this, [this] { onBtnRemoveStyleClicked(); });
    listButtons->addWidget(m_btnAddStyle);
    listButtons->addWidget(m_btnRemoveStyle);
    listButtons->addStretch(1);
    listColumn->addLayout(listButtons);
    body->addLayout(listColumn);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_textColorPicker = new PLColorPicker;
    m_textColorPicker->setAction([this](int) { onTextColorChanged(); });
    m_backgroundColorPicker = new PLColorPicker;
    m_backgroundColorPicker->setAction([this](int) { onBackgroundColorChanged(); });
    m_fontPicker = new PLFontPicker;
    m_fontPicker->setAction([this](int) { onFontChanged(); });
    // The destructor takes this back, because the picker belongs to the view and can still exist
    // when this controller goes.
    m_fontPicker->setDelegate(this);
    m_shadowPicker = new PLShadowPicker;
    m_shadowPicker->setAction([this](int) { onShadowChanged(); });
    form->addRow(plFormatLabel("PLTextStyleTextColorLabel"), m_textColorPicker);
    form->addRow(plFormatLabel("PLTextStyleBackgroundColorLabel"), m_backgroundColorPicker);
    form->addRow(plFormatLabel("PLTextStyleFontLabel"), m_fontPicker);
    form->addRow(plFormatLabel("PLTextStyleShadowLabel"), m_shadowPicker);
    body->addLayout(form, 1);
    stack->addLayout(body);

    m_btnReset = new QPushButton(plFormatText("PLButtonTitleReset"));
    connect(m_btnReset, &QPushButton::clicked, this, [this] { onResetClicked(); });
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(m_btnReset);
    stack->addLayout(foot);
    setContent(content);
    // This also detaches the list, so the editor starts with no rows until setupView or
    // refreshData supplies a style.
    clearInputs();
}

PLStyleEditAdvancedTableController::~PLStyleEditAdvancedTableController()
{
    // The picker lives in the view, which its window may have taken along already.
    if (view())
        m_fontPicker->setDelegate(nullptr);
    // The submenus were created with this menu as parent and go with it.
    delete m_columnsMenu;
}

// The list.

void PLStyleEditAdvancedTableController::reloadList()
{
    // Rebuilds the model row for row from m_styleListData. Until that is done the selection model
    // must accept an empty selection, else it could try to restore rows that are going away.
    m_selection->allowEmpty = true;
    m_listModel->clear();
    for (const PLCellStyleTableItem& row : std::as_const(m_styleListData)) {
        auto* item = new QStandardItem(row.displayString());
        item->setEditable(false);
        if (row.isGroup()) {
            // The selection model recognises a heading by this flag alone; bold type and colour
            // are only for the eye.
            item->setSelectable(false);
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
            item->setForeground(QApplication::palette().color(QPalette::PlaceholderText));
        }
        m_listModel->appendRow(item);
    }
    m_selection->allowEmpty = false;
}

// The first reload empties the model before new data is fetched, so the list never shows rows
// without data behind them. The selection is lost on the way: callers that want to keep it read
// selectedRows beforehand and select again afterwards.
void PLStyleEditAdvancedTableController::updateStyleListData()
{
    m_styleListData.clear();
    reloadList();
    if (currentStyle())
        m_styleListData = PLCellStyleTableItem::itemsForStyle(*currentStyle());
    reloadList();
}

// The two directions differ: detaching empties the list, while attaching only raises the flag and
// leaves the filling to updateStyleListData.
void PLStyleEditAdvancedTableController::attachList(bool attach)
{
    m_listAttached = attach;
    if (!attach) {
        m_styleListData.clear();
        reloadList();
    }
}

// Headings and rows beyond the data are left out, so each result can index m_styleListData. The
// rows are sorted because Qt promises no order, and callers take first() and last() as the lowest
// and highest row.
QList<int> PLStyleEditAdvancedTableController::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_selection->selectedRows()) {
        const int row = index.row();
        if (row >= 0 && row < m_styleListData.size() && !m_styleListData[row].isGroup())
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Headings and rows out of range are passed over. If none is left, the present selection stays, so
// asking for row 0 in an empty list does nothing.
void PLStyleEditAdvancedTableController::selectRows(const QList<int>& rows)
{
    QItemSelection selection;
    for (const int row : rows) {
        if (row >= 0 && row < m_styleListData.size() && !m_styleListData[row].isGroup())
            selection.select(m_listModel->index(row, 0), m_listModel->index(row, 0));
    }
    if (selection.isEmpty())
        return;
    m_selection->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the current row, where keyboard navigation goes on, without touching the
    // selection just made.
    m_selection->setCurrentIndex(selection.first().topLeft(), QItemSelectionModel::NoUpdate);
}

// Rows without a cell style are skipped, so the result can be shorter than selectedRows and the
// two must not be paired by index.
QList<PLCellStylePtr> PLStyleEditAdvancedTableController::selectedStyles() const
{
    QList<PLCellStylePtr> styles;
    for (const int row : selectedRows()) {
        if (const PLCellStylePtr& style = m_styleListData[row].cellStyle())
            styles.append(style);
    }
    return styles;
}

// Set-up and filling.

void PLStyleEditAdvancedTableController::fillColumnMenu(
    QMenu* menu, const PLGridColumn* columns, bool byPrefix, int kind)
{
    if (!columns)
        return;
    // The first column name settles the kind for the whole set, replacing the one passed in. A set
    // without columns counts as None.
    if (byPrefix) {
        const QStringList names = columns->columnNames();
        const PLColumnStyleGroup group = names.isEmpty() ? PLColumnStyleGroup::None : plColumnStyleGroup(names.first());
        kind = int(group);
    }
    for (const PLColumnDescriptionPtr& column : columns->sortedColumns()) {
        QAction* item = menu->addAction(column->localizedTitle());
        item->setData(column->identifier());
        // Columns of no known kind are listed without action, as the list would not show their style.
        if (kind == NoColumnKind)
            continue;
        // The action keeps its own copy of the identifier, so it does not depend on the column
        // description when it is triggered later.
        const QString identifier = column->identifier();
        connect(item, &QAction::triggered, this, [this, identifier] { addColumnStyle(identifier); });
    }
}

// The add button is switched off first and on again only at the end, so an early return leaves it
// disabled over an empty menu.
void PLStyleEditAdvancedTableController::buildColumnsMenu()
{
    m_btnAddStyle->setEnabled(false);
    m_columnsMenu->clear();
    const PLStylePtr& style = currentStyle();
    const PLProject* project = currentProject();
    if (!style || !project)
        return;
    const auto* grid = dynamic_cast<const PLGridViewDisplayConfig*>(currentConfig().get());
    const PLGridColumn* gridColumns = grid && grid->hasTables() ? grid->gridColumns() : nullptr;
    // A custom style, or a view that offers no grid columns, gets a submenu for each of the
    // project's three column sets. Any other style in a grid gets that grid's columns directly in
    // the menu.
    if (!gridColumns || style->isCustomStyle()) {
        const std::pair<const char*, const PLGridColumn*> sets[] = {
            { "Task Columns", project->taskColumns().get() },
            { "Resource Columns", project->resourceColumns().get() },
            { "Assignment Columns", project->assignmentColumns().get() },
        };
        int kind = TaskColumnKind;
        // kind runs 0, 1, 2 along with the array, so the sets have to stay in the order of the
        // enum: a set moved to another place would be filed under the wrong kind.
        for (const auto& [key, columns] : sets) {
            auto* submenu = new PLFilteringMenu(localizableText(key), m_columnsMenu);
            fillColumnMenu(submenu, columns, false, kind++);
            m_columnsMenu->addMenu(submenu);
        }
    } else {
        fillColumnMenu(m_columnsMenu, gridColumns, true, NoColumnKind);
    }
    m_btnAddStyle->setEnabled(true);
}

// Runs wholly under m_inInit, so selecting the first row does not fill the pickers yet;
// refreshData does that afterwards. The list is filled before a row is selected, since selectRows
// checks against its data.
void PLStyleEditAdvancedTableController::setupView()
{
    PLInitFlagScope scope(m_inInit);
    if (currentStyle()) {
        buildColumnsMenu();
        updateStyleListData();
        attachList(true);
        selectRows({ 0 });
    } else {
        // The entries of the old menu would otherwise stay open to use although there is no style
        // to add a column to.
        m_columnsMenu->clear();
        attachList(false);
    }
}

void PLStyleEditAdvancedTableController::refreshData()
{
    if (m_didPostNotification) {
        // The window answers our own change: the list and the user's selection stay.
        m_didPostNotification = false;
    } else {
        // The selection is kept by row number, not by column. With rows 1 and 4 selected, both
        // return if the new list still has five rows, but only row 1 if it has three. If no
        // selectable row is left, row 0 is tried.
        QList<int> rows = selectedRows();
        {
            PLInitFlagScope scope(m_inInit);
            updateStyleListData();
            if (currentStyle()) {
                attachList(true);
                selectRows(rows);
                if (selectedRows().isEmpty())
                    selectRows({ 0 });
            }
        }
    }
    // Needed in both cases: even when the list stays, the pickers have to show the values just
    // written.
    PLStyleEditAdvancedBaseController::refreshData();
}

void PLStyleEditAdvancedTableController::initInputs()
{
    if (!currentStyle()) {
        clearInputs();
        return;
    }
    PLInitFlagScope scope(m_inInit);
    // The marks for differing values are cleared first, because the branch without a selected
    // style returns before setting them.
    for (PLColorPicker* picker : { m_textColorPicker, m_backgroundColorPicker }) {
        picker->setIsMultiple(false);
        picker->setHasMultipleDefaultColors(false);
    }
    const QList<int> rows = selectedRows();
    const QList<PLCellStylePtr> styles = selectedStyles();
    const bool any = !styles.isEmpty();
    for (QWidget* picker :
        std::initializer_list<QWidget*> { m_textColorPicker, m_backgroundColorPicker, m_fontPicker, m_shadowPicker })
        picker->setEnabled(any);
    // A style can be set while no cell style is selected. The pickers are then emptied and
    // disabled, but the list stays attached, unlike in clearInputs.
    if (!any) {
        plShowColors(m_textColorPicker, nullptr, nullptr);
        plShowColors(m_backgroundColorPicker, nullptr, nullptr);
        m_fontPicker->setDefaultFont(std::nullopt);
        m_fontPicker->setCurrentFont(std::nullopt);
        m_shadowPicker->setDefaultShadow(std::nullopt);
        m_shadowPicker->setCurrentShadow(std::nullopt);
        m_btnRemoveStyle->setEnabled(false);
        return;
    }
    // The selected styles are merged into one set of values for the pickers, with separate marks
    // for differing colours and differing default colours.
    const PLCellStylePickerValues values = plCellStylePickerValues(styles);
    plShowColors(m_textColorPicker, values.defaultFontColor, values.fontColor);
    plShowColors(m_backgroundColorPicker, values.defaultCellColor, values.cellColor);
    m_textColorPicker->setIsMultiple(values.fontColorMultiple);
    m_backgroundColorPicker->setIsMultiple(values.cellColorMultiple);
    m_textColorPicker->setHasMultipleDefaultColors(values.fontColorMultipleDefaults);
    m_backgroundColorPicker->setHasMultipleDefaultColors(values.cellColorMultipleDefaults);
    m_fontPicker->setDefaultFont(plFontOf(values.defaultFont));
    m_fontPicker->setCurrentFont(plFontOf(values.font));
    m_shadowPicker->setDefaultShadow(values.defaultShadow);
    m_shadowPicker->setCurrentShadow(values.shadow);
    // Rows 0 and 1 cannot be removed: row 1 alone leaves the button disabled, row 3 enables it. A
    // multiple selection enables it in any case, and onBtnRemoveStyleClicked then picks out what
    // may go. last() has a row to return here because a style was found.
    m_btnRemoveStyle->setEnabled(styles.size() > 1 || rows.last() >= 2);
}

// Besides emptying the pickers this detaches and empties the list, so both setupView and
// refreshData attach it again when there is a style.
void PLStyleEditAdvancedTableController::clearInputs()
{
    PLInitFlagScope scope(m_inInit);
    m_backgroundColorPicker->parentWindowWillClose();
    for (PLColorPicker* picker : { m_textColorPicker, m_backgroundColorPicker }) {
        picker->setIsMultiple(false);
        picker->setHasMultipleDefaultColors(false);
        plShowColors(picker, nullptr, nullptr);
    }
    m_fontPicker->setDefaultFont(std::nullopt);
    m_fontPicker->setCurrentFont(std::nullopt);
    m_shadowPicker->setDefaultShadow(std::nullopt);
    m_shadowPicker->setCurrentShadow(std::nullopt);
    attachList(false);
}

// Changes of the selected cell styles.

void PLStyleEditAdvancedTableController::postCellStyleDidChange()
{
    // Set before posting, since a listener may call refreshData while postNotification is still
    // running and must find the flag then.
    m_didPostNotification = true;
    if (PLDocumentInterface* document = currentDocument())
        document->postNotification(QStringLiteral("PLCellStyleDidChange"));
}

// Calls write once for each selected style and leaves the comparison to it, because each style has
// its own present value and default. The notification follows once after the loop, also when no
// style needed a change.
void PLStyleEditAdvancedTableController::changeSelectedStyles(const std::function<void(PLCellStyle&)>& write)
{
    for (const PLCellStylePtr& style : selectedStyles()) {
        {
            // The scope is given the style's own undo setting, so quiet writing does not alter
            // whether the change can be undone. It ends before the next style is touched.
            const PLQuietScope quiet(*style, style->registerUndo(), false);
            write(*style);
        }
    }
    postCellStyleDidChange();
}

void PLStyleEditAdvancedTableController::onTextColorChanged()
{
    if (ignoresActions())
        return;
    if (plChoseDefaultEntry(m_textColorPicker)) {
        m_textColorPicker->selectItemAtIndex(2);
        // The default is looked up for each style by itself. If two selected styles have black and
        // grey as their defaults, each returns to its own and not to a common one.
        changeSelectedStyles([](PLCellStyle& style) {
            const PLCellStylePtr defaults = plCellStyleDefaults(style, false);
            // A default without a colour is written as null, so the style ends up without one too.
            if (defaults && !plColorsEqual(defaults->fontColor(), style.fontColor()))
                style.setFontColor(defaults->fontColor() ? defaults->fontColor()->copy() : nullptr);
        });
        return;
    }
    const PLColorPtr color = plPickedColor(m_textColorPicker);
    if (!color) {
        // Texts are always drawn in a colour: no colour is no choice.
        QApplication::beep();
        initInputs();
        return;
    }
    changeSelectedStyles([&color](PLCellStyle& style) {
        // Each style gets a separate copy, so the selected styles do not share one colour object.
        if (!plColorsEqual(color, style.fontColor()))
            style.setFontColor(color->copy());
    });
}

// Works like onTextColorChanged except for an empty pick, which is passed on as null and removes
// the cell colour of each selected style.
void PLStyleEditAdvancedTableController::onBackgroundColorChanged()
{
    if (ignoresActions())
        return;
    if (plChoseDefaultEntry(m_backgroundColorPicker)) {
        m_backgroundColorPicker->selectItemAtIndex(2);
        changeSelectedStyles([](PLCellStyle& style) {
            const PLCellStylePtr defaults = plCellStyleDefaults(style, false);
            if (defaults && !plColorsEqual(defaults->cellColor(), style.cellColor()))
                style.setCellColor(defaults->cellColor() ? defaults->cellColor()->copy() : nullptr);
        });
        return;
    }
    // No colour is a choice here: a cell without background fills nothing.
    const PLColorPtr color = plPickedColor(m_backgroundColorPicker);
    changeSelectedStyles([&color](PLCellStyle& style) {
        if (!plColorsEqual(color, style.cellColor()))
            style.setCellColor(color ? color->copy() : nullptr);
    });
}

void PLStyleEditAdvancedTableController::onFontChanged()
{
    if (ignoresActions())
        return;
    // Read before the picker is moved to its current entry, because after that the choice of the
    // default could no longer be told.
    const bool defaults = plChoseDefaultEntry(m_fontPicker);
    m_fontPicker->selectItemAtIndex(PLFontPicker::currentIndex);
    if (defaults) {
        changeSelectedStyles([](PLCellStyle& style) {
            const PLCellStylePtr fresh = plCellStyleDefaults(style, false);
            // A default without a font leaves the style's font alone, whereas a default without a
            // colour clears the colour in the handlers above.
            if (fresh && fresh->font() && !plFontsEqual(fresh->font(), style.font()))
                style.setFont(fresh->font()->copy());
        });
        return;
    }
    const std::optional<QFont> font = m_fontPicker->currentFont();
    if (!font)
        return;
    const PLFontPtr chosen = PLFont::fontWithFont(*font);
    changeSelectedStyles([&chosen](PLCellStyle& style) {
        // A new font object is made for each style, so none of them shares it with another.
        if (!plFontsEqual(chosen, style.font()))
            style.setFont(PLFont::fontWithFont(chosen->font()));
    });
}

void PLStyleEditAdvancedTableController::onShadowChanged()
{
    if (ignoresActions())
        return;
    const bool defaults = plChoseDefaultEntry(m_shadowPicker);
    m_shadowPicker->selectItemAtIndex(PLShadowPicker::currentIndex);
    const std::optional<PLShadow> chosen = m_shadowPicker->currentShadow();
    changeSelectedStyles([defaults, &chosen](PLCellStyle& style) {
        // An empty optional means no shadow and is a value to write like any other, so there is no
        // early return as in onFontChanged.
        std::optional<PLShadow> shadow = chosen;
        if (defaults) {
            const PLCellStylePtr fresh = plCellStyleDefaults(style, false);
            shadow = fresh ? fresh->shadow() : std::nullopt;
        }
        if (shadow != style.shadow())
            style.setShadow(shadow);
    });
}

void PLStyleEditAdvancedTableController::onResetClicked()
{
    if (ignoresActions())
        return;
    // Sent through changeSelectedStyles, so resetting several rows still leads to a single
    // notification.
    changeSelectedStyles([](PLCellStyle& style) { style.resetStyles(); });
}

// Column styles.

void PLStyleEditAdvancedTableController::onBtnAddStyleClicked()
{
    if (ignoresActions() || m_columnsMenu->isEmpty())
        return;
    const QRect frame = m_btnAddStyle->geometry();
    // geometry is given in the parent's coordinates, so the parent has to map the point to the
    // screen. A button at (12, 156) with a height of 24 opens the menu at (12, 180), right under
    // its left edge.
    const QPoint below(frame.left(), frame.top() + frame.height());
    QWidget* parent = m_btnAddStyle->parentWidget();
    m_columnsMenu->popup(parent ? parent->mapToGlobal(below) : below);
}

// Stores a copy of the style's general cell style under the column's identifier, so later edits of
// the column do not change the general one. The list is then rebuilt and the new row selected,
// ready for the pickers.
void PLStyleEditAdvancedTableController::addColumnStyle(const QString& identifier)
{
    const PLStylePtr style = currentStyle();
    if (ignoresActions() || identifier.isEmpty() || !style->cellStyle())
        return;
    { { const PLQuietScope quiet(*style, style->registerUndo(), false);
    style->setColumnStyle(style->cellStyle()->copy(), identifier);
}
}
{
    PLInitFlagScope scope(m_inInit);
    updateStyleListData();
    const auto found = std::find_if(m_styleListData.cbegin(), m_styleListData.cend(),
        [&identifier](const PLCellStyleTableItem& row) { return row.columnNameKey() == identifier; });
    // A column of no known kind is not listed: nothing is selected anew.
    if (found == m_styleListData.cend())
        return;
    // The position in the data is the row number in the list, since both were just rebuilt
    // together.
    selectRows({ int(found - m_styleListData.cbegin()) });
}
// The selection was made under m_inInit and so filled nothing; the pickers are filled here, after
// that scope has ended.
initInputs();
}

void PLStyleEditAdvancedTableController::onBtnRemoveStyleClicked()
{
    if (ignoresActions())
        return;
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // The rows are sorted, so if even the highest is below 2 there is no column style among them.
    if (rows.last() < 2) {
        QApplication::beep();
        return;
    }
    const PLStylePtr style = currentStyle();
    bool removed = false;
    // Runs from the highest row down and stops at the first one below 2: of the rows 0, 3 and 5 it
    // removes 5, then 3, and leaves 0. Removing a higher row does not move the lower ones.
    for (auto row = rows.crbegin(); row != rows.crend() && *row >= 2; ++row) {
        style->removeCellStyleForColumnWithIdentifier(m_styleListData[*row].columnNameKey());
        removed = true;
    }
    if (!removed)
        return;
    {
        PLInitFlagScope scope(m_inInit);
        updateStyleListData();
        // Works from the lowest row that was selected and the length of the rebuilt list, with a
        // test that tells headings. value returns an empty item for a row out of range, so the
        // test can be asked about any row.
        const int next = plRowAfterColumnStyleRemoval(rows.first(), int(m_styleListData.size()),
            [this](int row) { return m_styleListData.value(row).isGroup(); });
        selectRows({ next });
    }
    initInputs();
    // Posted last, when list and pickers already match the style, because the refresh that answers
    // it leaves the list alone.
    postCellStyleDidChange();
}

// The font panel.

void PLStyleEditAdvancedTableController::changePanelFont(const QFont& panelFont)
{
    // The dialog hands over a whole font: it becomes every selected style's font.
    changePanelFont([panelFont](const QFont&) { return panelFont; });
}

// Works in two passes, first converting and checking all fonts, then writing them, so that a
// refusal comes before the first write. Unlike changeSelectedStyles it posts only if a style
// really changed.
void PLStyleEditAdvancedTableController::changePanelFont(const FontConverter& convert)
{
    if (ignoresActions() || !convert)
        return;
    const QList<PLCellStylePtr> styles = selectedStyles();
    QList<QFont> converted;
    for (const PLCellStylePtr& style : styles) {
        // A style without a font is converted from a plain QFont, so the converter still has
        // something to work on. A result of exactly the largest size is accepted.
        converted.append(convert(plFontOf(style->font()).value_or(QFont())));
        // All or nothing: one font too large leaves every style as it was.
        if (fontSize(converted.last()) > PLFontPicker::largestPanelSize) {
            QApplication::beep();
            return;
        }
    }
    bool changed = false;
    // Both lists were filled from the same styles in the same order, so index i joins each style
    // with its converted font.
    for (qsizetype i = 0; i < styles.size(); ++i) {
        const PLFontPtr font = PLFont::fontWithFont(converted[i]);
        if (plFontsEqual(font, styles[i]->font()))
            continue;
        {
            const PLQuietScope quiet(*styles[i], styles[i]->registerUndo(), false);
            styles[i]->setFont(font);
        }
        changed = true;
    }
    if (changed)
        postCellStyleDidChange();
}

void PLStyleEditAdvancedTableController::changePanelAttributes()
{
    changePanelAttributes(
        [this](const PLTextAttributes& attributes) { return m_fontPicker->convertAttributes(attributes); });
}

// The converter receives each style's own attributes, so switching one trait leaves the other
// differences between the selected styles in place. Styles that come out the same are skipped and
// cause no notification.
void PLStyleEditAdvancedTableController::changePanelAttributes(const AttributesConverter& convert)
{
    if (ignoresActions() || !convert)
        return;
    bool changed = false;
    for (const PLCellStylePtr& style : selectedStyles()) {
        const PLTextAttributes converted = convert(style->textAttributes());
        if (converted == style->textAttributes())
            continue;
        style->setTextAttributes(converted);
        changed = true;
    }
    if (changed)
        postCellStyleDidChange();
}

// Changes the cell colour, not the text colour. Null removes the background, and styles that have
// the given colour already are passed over.
void PLStyleEditAdvancedTableController::changePanelDocumentColor(const PLColorPtr& color)
{
    if (ignoresActions())
        return;
    bool changed = false;
    for (const PLCellStylePtr& style : selectedStyles()) {
        if (plColorsEqual(color, style->cellColor()))
            continue;
        {
            const PLQuietScope quiet(*style, style->registerUndo(), false);
            style->setCellColor(color ? color->copy() : nullptr);
        }
        changed = true;
    }
    if (changed)
        postCellStyleDidChange();
}
