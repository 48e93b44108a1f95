#include "exchange/ui/PLABPeoplePickerController.h"

#include "controls/ui/PLPopover.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/resources/PLExternalResources.h"
#include "model/resources/PLResource.h"
#include "platform/PLIndexSet.h"
#include "platform/PLLocalizedString.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString pickerText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLABPeoplePickerStrings"), QLatin1String(key));
}

/// The role under which a row keeps its place in the entries.
constexpr int EntryRole = Qt::UserRole + 1;

QFont smallSystemFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(std::max(6.0, font.pointSizeF() - 2));
    return font;
}

/// The list: person rows are dragged as cards with their name as text; Enter imports.
class PeopleList : public QListWidget
{
public:
    PeopleList(QWidget* parent, const QList<PLPeopleTableEntry>* entries, std::function<void()> enter)
        : QListWidget(parent)
        , m_entries(entries)
        , m_enter(std::move(enter))
    { }

protected:
    QStringList mimeTypes() const override
    {
        return { PLABPeoplePickerController::VCardPBoardType, QStringLiteral("text/plain") };
    }
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        QByteArray cards;
        QStringList names;
        for (const QListWidgetItem* item : items) {
            const int index = item->data(EntryRole).toInt();
            if (index < 0 || index >= m_entries->size() || !m_entries->at(index).abPeson)
                continue;
            cards += m_entries->at(index).abPeson->vCardData;
            names.append(m_entries->at(index).caption.trimmed());
        }
        if (names.isEmpty())
            return nullptr;
        auto* data = new QMimeData;
        data->setData(PLABPeoplePickerController::VCardPBoardType, cards);
        data->setText(names.join(u'\n'));
        return data;
    }
    void startDrag(Qt::DropActions actions) override
    {
        const QList<QListWidgetItem*> items = selectedItems();
        std::unique_ptr<QMimeData> data(mimeData(items));
        if (!data)
            return;
        auto* drag = new QDrag(this);
        const QImage image = PLABPeoplePickerController::dragImageWithName(data->text().section(u'\n', 0, 0));
        drag->setPixmap(QPixmap::fromImage(image));
        drag->setMimeData(data.release());
        drag->exec(actions & Qt::CopyAction ? Qt::CopyAction : actions);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            m_enter();
            return;
        }
        QListWidget::keyPressEvent(event);
    }

private:
    const QList<PLPeopleTableEntry>* m_entries;
    std::function<void()> m_enter;
};

} // namespace

PLABPeoplePickerController::PLABPeoplePickerController(PLProject* project, PLContactsStore* store, QObject* parent)
    : QObject(parent)
    , m_project(project)
    , m_store(store ? store : &PLContactsStore::shared())
{
    auto* content = new QWidget;
    m_view = content;
    m_lblPopoverTitle = new QLabel(pickerText("PopoverTitle"), content);
    QFont titleFont = m_lblPopoverTitle->font();
    titleFont.setBold(true);
    m_lblPopoverTitle->setFont(titleFont);
    m_edtSearch = new QLineEdit(content);
    m_edtSearch->setClearButtonEnabled(true);
    m_edtSearch->setPlaceholderText(pickerText("SearchPlaceholder"));
    m_peopleList = new PeopleList(content, &m_peoples, [this] { performEnter(); });
    m_peopleList->setToolTip(pickerText("ListTooltip"));
    m_peopleList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_peopleList->setDragEnabled(true);
    m_peopleList->setDragDropMode(QAbstractItemView::DragOnly);
    m_peopleList->setMinimumSize(260, 300);
    m_btnImport = new QPushButton(pickerText("Import"), content);
    m_btnDone = new QPushButton(pickerText("Done"), content);
    m_btnImport->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnImport);
    buttons->addWidget(m_btnDone);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(m_lblPopoverTitle);
    layout->addWidget(m_edtSearch);
    layout->addWidget(m_peopleList, 1);
    layout->addLayout(buttons);

    connect(m_edtSearch, &QLineEdit::textChanged, this, [this](const QString& text) { onEditSearch(text); });
    connect(m_peopleList, &QListWidget::itemDoubleClicked, this, [this] { onListDblClicked(); });
    connect(m_peopleList, &QListWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    connect(m_btnImport, &QPushButton::clicked, this, [this] { onButtonImportClicked(); });
    connect(m_btnDone, &QPushButton::clicked, this, [this] { onButtonDoneClicked(); });

    // It stays open until the program closes it (Done, or the resource list).
    m_popover = new PLNonVibrantPopover(content, this);
    m_popover->setBehavior(PLPopover::ApplicationDefined);
    content->adjustSize();
    m_popover->setContentSize(content->sizeHint());

    processSearchResults(m_store->people());
}

PLABPeoplePickerController::~PLABPeoplePickerController()
{
    *m_alive = false;
}

QString PLABPeoplePickerController::peopleDisplayName(const PLContactsPerson& person)
{
    if (person.isCompany && !person.organization.isEmpty())
        return person.organization + u' ';
    QString name;
    if (!person.lastName.isEmpty())
        name += person.lastName + u' ';
    if (!person.firstName.isEmpty())
        name += person.firstName + u' ';
    return name;
}

QImage PLABPeoplePickerController::dragImageWithName(const QString& name)
{
    // The person, white where the symbol paints.
    QSvgRenderer renderer(QStringLiteral(":/images/person.fill.svg"));
    const QSize symbolSize = renderer.isValid() ? renderer.defaultSize() : QSize(14, 14);
    QImage symbol(symbolSize, QImage::Format_ARGB32_Premultiplied);
    symbol.fill(Qt::transparent);
    {
        QPainter painter(&symbol);
        renderer.render(&painter);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(symbol.rect(), Qt::white);
    }
    const QFont font = smallSystemFont();
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(name);
    const int width = symbolSize.width() + 12 + textWidth;
    const int height = std::max(symbolSize.height(), metrics.height()) + 1;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(0, 0, width, height), height / 2.0, height / 2.0);
    painter.fillPath(pill, QApplication::palette().color(QPalette::Active, QPalette::Highlight));
    painter.drawImage(QPointF(4, 0), symbol);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(symbolSize.width() + 7, 1, textWidth + 4, height - 1), Qt::AlignLeft | Qt::AlignTop, name);
    return image;
}

void PLABPeoplePickerController::showRelativeToRect(const QRectF& rect, QWidget* view)
{
    m_popover->showRelativeToRect(rect, view, 0);
}

bool PLABPeoplePickerController::popoverVisible() const
{
    return m_popover && m_popover->isShown();
}

void PLABPeoplePickerController::hidePopover()
{
    // A closed picker shows nothing again: the list lets go of its rows first.
    m_peopleList->clear();
    m_peoples.clear();
    if (popoverVisible())
        m_popover->close();
}

void PLABPeoplePickerController::processSearchResults(const QList<PLContactsPerson>& people)
{
    m_peoples.clear();
    m_peopleList->clear();
    m_btnImport->setEnabled(false);
    if (people.isEmpty())
        return;
    QList<std::pair<QString, const PLContactsPerson*>> named;
    for (const PLContactsPerson& person : people)
        named.append({ peopleDisplayName(person), &person });
    std::stable_sort(named.begin(), named.end(),
        [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    QString letter;
    for (const auto& [name, person] : named) {
        if (name.isEmpty())
            continue;
        const QString initial = name.left(1).toUpper();
        if (initial != letter) {
            m_peoples.append({ true, initial, std::nullopt });
            letter = initial;
        }
        m_peoples.append({ false, name, *person });
    }
    QFont groupFont = m_peopleList->font();
    groupFont.setBold(true);
    for (qsizetype i = 0; i < m_peoples.size(); ++i) {
        const PLPeopleTableEntry& entry = m_peoples.at(i);
        auto* item = new QListWidgetItem(entry.caption, m_peopleList);
        item->setData(EntryRole, int(i));
        if (entry.isGroup) {
            // Letter rows head their group; they are neither chosen nor dragged.
            item->setFlags(Qt::ItemIsEnabled);
            item->setFont(groupFont);
            item->setBackground(m_peopleList->palette().color(QPalette::AlternateBase));
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
    }
}

void PLABPeoplePickerController::onEditSearch(const QString& text)
{
    processSearchResults(text.isEmpty() ? m_store->people() : m_store->peopleWithPrefix(text));
}

void PLABPeoplePickerController::selectionChanged()
{
    QList<int> rows;
    for (const QModelIndex& index : m_peopleList->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    m_btnImport->setEnabled(
        !rows.isEmpty() && rows.constFirst() < m_peoples.size() && !m_peoples.at(rows.constFirst()).isGroup);
}

void PLABPeoplePickerController::onListDblClicked()
{
    QList<int> rows;
    for (const QModelIndex& index : m_peopleList->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    importRows(rows);
}

void PLABPeoplePickerController::importRows(const QList<int>& rows)
{
    if (!m_project)
        return;
    QList<std::shared_ptr<PLResource>> resources;
    for (const int row : rows) {
        if (row < 0 || row >= m_peoples.size() || !m_peoples.at(row).abPeson)
            continue;
        const QString card = QString::fromUtf8(m_peoples.at(row).abPeson->vCardData);
        // A card that makes no resource is skipped without a word.
        if (auto resource = PLResource::resourceWithProjectVCardData(m_project, card))
            resources.append(resource);
    }
    if (resources.isEmpty())
        return;
    // People who already are resources of the same type are reported, not added twice.
    PLExternalResources::copyIntoProject(*m_project, resources, m_alive);
}
