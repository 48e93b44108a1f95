/*
 * Runs a pop-up menu that can be searched by typing. m_allItems owns the items, while m_itemArray
 * points at those shown and is what the list model reads. Changes to the items, the font or the
 * search text end in tile, which resets the model, measures the rows and resizes window, header
 * and list; between the start of an update and endUpdate it does nothing. Keys come in through
 * keyDown, which moves the highlight, runs the chosen item, closes the menu or opens the search
 * strip.
 */
#include "controls/ui/PLMenu.h"

#include "controls/PLMenuLayout.h"
#include "controls/ui/PLMenuItem.h"
#include "controls/ui/PLMenuItemTextFieldCell.h"
#include "controls/ui/PLMenuScrollView.h"
#include "controls/ui/PLMenuTableView.h"
#include "controls/ui/PLMenuWindow.h"
#include "controls/ui/PLMenuWindowBackgroundView.h"
#include "controls/ui/PLSearchField.h"
#include "platform/PLKeys.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QScreen>

#include <algorithm>

// What a user types into a task or resource list is theirs: the search text is logged only when this
// category is switched on for debugging.
Q_LOGGING_CATEGORY(plMenuSearchLog, "plenko.menu.search", QtInfoMsg)

namespace {

constexpr double menuItemPaddingLeft = 15.0;

/// The shown items as rows of the list.
class PLMenuItemListModel : public QAbstractListModel
{
public:
    // Keeps a reference to the menu's m_itemArray, not a copy, so the vector must outlive the
    // model, and the view learns of a change only through reset().
    explicit PLMenuItemListModel(const std::vector<PLMenuItem*>& items)
        : m_items(items)
    { }

    void reset()
    {
        // The vector has already changed when this runs; the pair makes the view drop what it
        // knows and ask for the rows again.
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_items.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The upper bound covers a view that still asks for a row from before the vector shrank.
        if (!index.isValid() || index.row() >= int(m_items.size()))
            return {};
        const PLMenuItem* item = m_items[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return item->isSeparatorItem() ? QString() : item->title();
        case Qt::DecorationRole:
            return item->image().isNull() ? QVariant() : QVariant(item->image());
        case PLImageAndTextCell::SeparatorRole:
            return item->isSeparatorItem();
        case PLMenuItemTextFieldCell::EnabledRole:
            return item->isEnabled();
        case PLMenuItemTextFieldCell::RowHeightRole:
            return int(item->rowHeight());
        default:
            return {};
        }
    }

private:
    const std::vector<PLMenuItem*>& m_items;
};

} // namespace

PLMenu::PLMenu()
    : m_window(new PLMenuWindow)
    , m_font(QApplication::font())
    , m_fontMetrics(m_font)
{
    m_window->setController(this);
    PLMenuWindowBackgroundView* frame = m_window->frameView();

    m_headerView = new QWidget(frame);
    m_headerSearchField = new PLSearchField(m_headerView);
    m_headerSearchField->setGeometry(2, 2, 96, 22);
    m_headerSearchField->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_headerView->setGeometry(0, 0, 100, m_headerSearchField->height() + 4);
    m_headerView->hide();
    QObject::connect(m_headerSearchField, &QLineEdit::textChanged, m_headerSearchField, [this] {
        // clearSearch empties the field with the flag set, so that this does not filter and lay
        // out in the middle of an insertion or removal.
        if (!m_settingSearchText)
            onSearchFieldChanged();
    });
    // The search field's navigation keys drive the list.
    m_headerSearchField->installEventFilter(m_window);

    m_itemsTable = new PLMenuTableView;
    m_itemsTable->setController(this);
    m_model = std::make_unique<PLMenuItemListModel>(m_itemArray);
    // A view does not own its model, so m_model keeps it alive.
    m_itemsTable->setModel(m_model.get());
    m_cell = new PLMenuItemTextFieldCell(m_itemsTable);
    m_itemsTable->setItemDelegate(m_cell);
    m_itemsTable->setFont(m_font);
    m_scrollView = new PLMenuScrollView(m_itemsTable, frame);
    m_scrollView->setGeometry(0, int(PLMenuLayout::menuMargin), 100, int(20 - 2 * PLMenuLayout::menuMargin));
}

PLMenu::~PLMenu()
{
    QObject::disconnect(m_applicationStateConnection);
    // The window lets go of its controller before it is deleted, so that its closing cannot call
    // back into a menu being destroyed. Deleting it also destroys its child widgets, among them
    // the header and the list.
    m_window->setController(nullptr);
    delete m_window;
}

void PLMenu::setFont(const QFont& font)
{
    m_font = font;
    m_fontMetrics = QFontMetricsF(font);
    // Item widths are stored under a font generation, so a new number makes widthOfItem measure
    // again. The cached character advances belong to the old font and go too.
    ++m_fontGeneration;
    m_characterAdvances.clear();
    m_itemsTable->setFont(font);
    tile();
}

PLMenuItem* PLMenu::itemAtIndex(int index) const
{
    return index >= 0 && index < int(m_itemArray.size()) ? m_itemArray[size_t(index)] : nullptr;
}

// Leaves m_itemArray as the search filtered it; a caller has to rebuild the shown rows afterwards,
// as the insert and remove methods do.
void PLMenu::clearSearch()
{
    if (m_headerSearchField->text().isEmpty())
        return;
    m_settingSearchText = true;
    m_headerSearchField->clear();
    m_settingSearchText = false;
}

void PLMenu::showAllItems()
{
    m_itemArray.clear();
    m_itemArray.reserve(m_allItems.size());
    for (const auto& item : m_allItems)
        m_itemArray.push_back(item.get());
}

void PLMenu::insertItem(PLMenuItem* item, int index)
{
    if (item == nullptr)
        return;
    clearSearch();
    item->setMenu(this);
    // The menu owns the item from here on. Positions out of range are moved to the nearest end: in
    // a menu of 3 items, -1 inserts first and 99 inserts last.
    index = std::clamp(index, 0, int(m_allItems.size()));
    // Worked out before the insertion changes the sizes. Equal sizes mean that no search hides an
    // item, so during an update an append can push one pointer. Rebuilding the list for each of
    // 1,000 appended items would copy some 500,000 pointers.
    const bool appendingToAll = index == int(m_allItems.size()) && m_itemArray.size() == m_allItems.size();
    m_allItems.insert(m_allItems.begin() + index, std::unique_ptr<PLMenuItem>(item));
    // Measured once now, not at every layout.
    widthOfItem(item);
    if (m_inUpdate && appendingToAll)
        m_itemArray.push_back(item);
    else
        showAllItems();
    tile();
}

void PLMenu::addItem(PLMenuItem* item)
{
    insertItem(item, int(m_allItems.size()));
}

PLMenuItem* PLMenu::addItemWithTitle(const QString& title, Action action)
{
    auto* item = new PLMenuItem(title, std::move(action));
    addItem(item);
    return item;
}

PLMenuItem* PLMenu::insertItemWithTitle(const QString& title, Action action, int index)
{
    auto* item = new PLMenuItem(title, std::move(action));
    insertItem(item, index);
    return item;
}

void PLMenu::addSeparatorItem()
{
    addItem(PLMenuItem::separatorItem());
}

void PLMenu::removeItem(PLMenuItem* item)
{
    // Compares addresses only, so null or an item of another menu is ignored without being
    // dereferenced.
    const auto found
        = std::find_if(m_allItems.begin(), m_allItems.end(), [item](const auto& owned) { return owned.get() == item; });
    if (found == m_allItems.end())
        return;
    removeItemAtIndex(int(found - m_allItems.begin()));
}

void PLMenu::removeItemAtIndex(int index)
{
    if (index < 0 || index >= int(m_allItems.size()))
        return;
    clearSearch();
    // The list must let go of the item before it is destroyed.
    m_itemArray.clear();
    // Called directly because tile skips its own reset during an update, and the view would then
    // keep rows whose items are gone.
    static_cast<PLMenuItemListModel*>(m_model.get())->reset();
    m_allItems.erase(m_allItems.begin() + index);
    showAllItems();
    tile();
}

void PLMenu::removeAllItems()
{
    clearSearch();
    m_itemArray.clear();
    static_cast<PLMenuItemListModel*>(m_model.get())->reset();
    m_allItems.clear();
    tile();
}

void PLMenu::endUpdate()
{
    // The layout that tile put off happens here, once. The flag is a plain bool, so updates do not
    // nest: the first call ends them.
    m_inUpdate = false;
    tile();
}

void PLMenu::tile()
{
    if (m_inUpdate)
        return;
    static_cast<PLMenuItemListModel*>(m_model.get())->reset();
    // Row numbers may now stand for other items, so the highlight is dropped instead of passing to
    // whichever item took the row.
    m_itemsTable->selectionModel()->clearSelection();

    PLMenuLayout::Input input;
    bool hasSeparator = false;
    for (const PLMenuItem* item : m_itemArray) {
        input.totalRowHeight += item->rowHeight();
        input.widestItem = std::max(input.widestItem, widthOfItem(item));
        hasSeparator = hasSeparator || item->isSeparatorItem();
    }
    // Rows of one height let the list lay out long lists without asking every row.
    m_itemsTable->setUniformItemSizes(!hasSeparator);
    input.currentListSize = QSizeF(m_scrollView->size());
    input.headerHeight = m_headerShown ? m_headerView->height() : 0;
    // popUpMenuPositioningItem moves the window before it calls tile, so this frame already
    // carries the wanted position.
    input.currentWindowFrame = QRectF(m_window->geometry());
    input.bottomLimit = m_bottomLimit;
    const PLMenuLayout::Result layout = PLMenuLayout::tile(input);

    if (m_headerShown) {
        m_headerView->setGeometry(layout.headerFrame.toRect());
        m_headerSearchField->setGeometry(2, 2, std::max(0, m_headerView->width() - 4), m_headerSearchField->height());
    }
    m_window->setGeometry(layout.windowFrame.toRect());
    m_scrollView->setGeometry(layout.scrollFrame.toRect());
    // Lays the rows out now instead of when the view next gets to it, so that updateArrows sees
    // the new content height.
    m_itemsTable->doItemsLayout();
    m_scrollView->updateArrows();
}

double PLMenu::widthOfItem(const PLMenuItem* item)
{
    if (item->isSeparatorItem())
        return 0;
    const double measured = item->measuredWidth(m_fontGeneration);
    if (measured >= 0)
        return measured;
    // One slot for each UTF-16 unit, 65,536 floats or 256 KB, filled in as characters turn up; -1
    // marks one not yet measured. Adding up single advances leaves out kerning, but a character is
    // measured only once per font, which keeps long menus quick.
    if (m_characterAdvances.empty())
        m_characterAdvances.assign(0x10000, -1.0f);
    double text = 0;
    for (const QChar character : item->title()) {
        float& advance = m_characterAdvances[character.unicode()];
        if (advance < 0)
            advance = float(m_fontMetrics.horizontalAdvance(character));
        text += advance;
    }
    // The text cell's width: padding, text and its 2-point insets; then the image's slice.
    double width = menuItemPaddingLeft + text + 4;
    // With 80 points of text and an image 16 wide, the total is 15 + 80 + 4 + 16 + 3 = 118.
    if (!item->image().isNull())
        width += item->image().width() + 3;
    item->setMeasuredWidth(width, m_fontGeneration);
    return width;
}

void PLMenu::rebuildShownItems(const QList<int>& shown)
{
    m_itemArray.clear();
    m_itemArray.reserve(size_t(shown.size()));
    // The numbers are positions in m_allItems and are not checked here; their order becomes the
    // order of the rows.
    for (const int index : shown)
        m_itemArray.push_back(m_allItems[size_t(index)].get());
}

void PLMenu::filterEntries()
{
    std::vector<QString> titles;
    titles.reserve(m_allItems.size());
    for (const auto& item : m_allItems)
        titles.push_back(item->foldedTitle());
    // The titles go in with the order of m_allItems, so the positions that come back can index it
    // directly.
    rebuildShownItems(PLMenuLayout::filter(titles, m_headerSearchField->text()));
    tile();
}

void PLMenu::onSearchFieldChanged()
{
    qCDebug(plMenuSearchLog) << "Search:" << m_headerSearchField->text();
    filterEntries();
}

void PLMenu::showSearchStrip(const QString& text)
{
    // Set before the text, because setText filters and calls tile at once, and tile reserves the
    // header's height only when this flag is on.
    m_headerShown = true;
    m_headerView->show();
    m_headerView->raise();
    m_headerSearchField->setText(text); // filters through its change
    m_headerSearchField->setFocus(Qt::OtherFocusReason);
    m_headerSearchField->setCursorPosition(int(m_headerSearchField->text().size()));
    // When the field already held the same text, setText signals no change, and this call is what
    // makes room for the strip.
    tile();
}

void PLMenu::popUpMenuPositioningItem(PLMenuItem* item, const QPoint& location, QWidget* view)
{
    Q_UNUSED(item);
    QScreen* screen = view != nullptr ? view->screen() : QGuiApplication::primaryScreen();
    // Without a screen the limit is so large that it has no effect.
    m_bottomLimit = screen != nullptr
        ? PLMenuLayout::bottomLimit(QRectF(screen->geometry()), QRectF(screen->availableGeometry()))
        : 1e9;
    // The location is in the view's coordinates when there is a view, and in screen coordinates
    // otherwise.
    const QPoint global = view != nullptr ? view->mapToGlobal(location) : location;
    m_window->move(global);
    tile();
    m_scrollView->scrollToTop();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // Going to another application closes the menu; the watch ends with the menu.
    QObject::disconnect(m_applicationStateConnection);
    m_applicationStateConnection = QObject::connect(
        qApp, &QGuiApplication::applicationStateChanged, m_window, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                close();
        });
}

void PLMenu::close()
{
    m_window->close();
}

bool PLMenu::isVisible() const
{
    return m_window->isVisible();
}

void PLMenu::windowDidHide()
{
    QObject::disconnect(m_applicationStateConnection);
    m_applicationStateConnection = {};
    // The menu next opens without the strip, and typing a letter or digit brings it back.
    m_headerShown = false;
    m_headerView->hide();
}

int PLMenu::highlightedIndex() const
{
    return m_itemsTable->selectedRow();
}

void PLMenu::highlightItemAtIndex(int index)
{
    m_itemsTable->selectRow(index);
}

bool PLMenu::shouldSelectRow(int row) const
{
    const PLMenuItem* item = itemAtIndex(row);
    // itemAtIndex answers null outside the shown rows, so a highlight of -1 is refused here too.
    return item != nullptr && item->isEnabled() && !item->isSeparatorItem();
}

void PLMenu::moveUpSelection()
{
    std::vector<bool> selectable(m_itemArray.size());
    for (size_t row = 0; row < m_itemArray.size(); ++row)
        selectable[row] = shouldSelectRow(int(row));
    // The flags let PLMenuLayout look for a row without knowing about items, passing over
    // separators and disabled ones. A negative answer means there is none, and the highlight stays
    // where it is.
    const int row = PLMenuLayout::rowAbove(selectable, highlightedIndex());
    if (row < 0)
        return;
    highlightItemAtIndex(row);
    m_itemsTable->scrollTo(m_itemsTable->model()->index(row, 0));
}

void PLMenu::moveDownSelection()
{
    std::vector<bool> selectable(m_itemArray.size());
    for (size_t row = 0; row < m_itemArray.size(); ++row)
        selectable[row] = shouldSelectRow(int(row));
    const int row = PLMenuLayout::rowBelow(selectable, highlightedIndex());
    if (row < 0)
        return;
    highlightItemAtIndex(row);
    m_itemsTable->scrollTo(m_itemsTable->model()->index(row, 0));
}

void PLMenu::validateSelection()
{
    PLMenuItem* item = itemAtIndex(highlightedIndex());
    // With nothing to choose, the return comes before close(), so Enter leaves the menu open.
    if (item == nullptr || !shouldSelectRow(highlightedIndex()))
        return;
    // Close first: the action may open another menu or window.
    close();
    // An item without an action just closes the menu.
    if (item->action())
        item->action()(item);
}

bool PLMenu::keyDown(QKeyEvent* event)
{
    const QString characters = PLKeys::charactersForKey(event->key(), event->text());
    // An answer of false means that the key was not used here, so the caller can pass it on.
    if (characters.isEmpty())
        return false;
    const char16_t key = characters.front().unicode();
    if (key == PLKeys::Enter || key == PLKeys::LineFeed || key == PLKeys::Return) {
        validateSelection();
        return true;
    }
    if (key == PLKeys::DownArrow) {
        moveDownSelection();
        return true;
    }
    if (key == PLKeys::UpArrow) {
        moveUpSelection();
        return true;
    }
    if (key == PLKeys::Escape) {
        close();
        return true;
    }
    // Control and Meta are left out so that shortcuts do not start a search. Once the strip is
    // shown, letters fall through to false and are left for the search field.
    if (!m_headerShown && characters.front().isLetterOrNumber()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        showSearchStrip(event->text());
        return true;
    }
    return false;
}

void PLMenu::mouseMoved(const QPoint& windowPoint)
{
    // Over the margins: the highlight follows as over the list.
    const QPoint inList = m_itemsTable->viewport()->mapFrom(m_window, windowPoint);
    // The point is turned into viewport coordinates before the test; outside the viewport the
    // highlight stays unchanged.
    if (m_itemsTable->viewport()->rect().contains(inList))
        m_itemsTable->selectRowAtPoint(inList);
}
