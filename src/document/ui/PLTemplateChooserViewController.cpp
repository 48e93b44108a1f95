// The template chooser: categories, cards, selection, save mode and the pictures read on a worker.

#include "document/ui/PLTemplateChooserViewController.h"

#include "document/PLRecentDocuments.h"
#include "document/PLUserTemplates.h"
#include "document/ui/PLDocumentController.h"
#include "document/ui/PLTemplateChooserBaseController.h"
#include "document/ui/PLTemplateHeaderView.h"
#include "document/ui/PLTemplatePreviewItemController.h"
#include "document/ui/PLTemplatePreviewItemView.h"
#include "foundation/PLApplicationPaths.h"
#include "platform/PLLocalizedString.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QThread>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>

namespace {

QString chooserViewText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLTemplateChooserStrings"), QLatin1String(key));
}

/// Pictures are kept at twice the card's picture size: sharp on a dense screen, small in memory.
const QSize chooserPictureSize(340, 260);

const QImage& genericCardPicture()
{
    // Scaled once and then shared by the cards, which show it until their own picture has been
    // read.
    static const QImage picture
        = genericTemplatePreview().scaled(chooserPictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

constexpr int chooserHeaderHeight = 40;

/// The category list's small pictures, drawn in the text colour: a grid of cards for the templates, a clock
/// for the recent files.
QIcon categoryIcon(uint64_t type, const QColor& color)
{
    QPixmap picture(32, 32);
    // 32 pixels at ratio 2 make a 16 by 16 drawing area: the squares below cover 2 to 7 and 9 to
    // 14 in both directions.
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.2));
    painter.setBrush(Qt::NoBrush);
    if (type == PLTemplateCategoryEntry::Templates) {
        for (const QPointF corner : { QPointF(2, 2), QPointF(9, 2), QPointF(2, 9), QPointF(9, 9) })
            painter.drawRoundedRect(QRectF(corner, QSizeF(5, 5)), 1, 1);
    } else {
        painter.drawEllipse(QRectF(2, 2, 12, 12));
        painter.drawLine(QPointF(8, 8), QPointF(8, 4.5));
        painter.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
    }
    return QIcon(picture);
}

QPointer<QThreadPool>& picturePoolPointer()
{
    // The QPointer turns null when the application object deletes the pool, so neither user of
    // this pointer meets a dead pool.
    static QPointer<QThreadPool> pool;
    return pool;
}

// The pictures still being read are dropped or finished before the application object starts tearing down
// fonts, image plugins and Qt's own pool, which a worker may be using: its children (the pool among them)
// go only after all that.
void finishPicturesBeforeExit()
{
    if (QThreadPool* pool = picturePoolPointer()) {
        // Jobs that have not started are dropped; those already running are waited for, since a
        // worker cannot be stopped midway.
        pool->clear();
        pool->waitForDone();
    }
}

QThreadPool& picturePool()
{
    // Owned by the application object; the pictures still being read are waited for as it begins to end.
    QPointer<QThreadPool>& pool = picturePoolPointer();
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        // Half the cores, held between 1 and 4: 16 cores give 4, 6 give 3, and a single core gives
        // 1 instead of 0.
        pool->setMaxThreadCount(std::max(1, std::min(4, QThread::idealThreadCount() / 2)));
        pool->setExpiryTimeout(5000);
        // Registered together with the pool, so the routine is added once for it and not on each
        // call.
        qAddPostRoutine(finishPicturesBeforeExit);
    }
    return *pool;
}

} // namespace

// Builds the widgets but leaves the lists empty until initData() or addTemplate() fills them. The
// window controller is still being constructed when it makes this object, so its pointer is only
// stored here and nothing is called on it.
PLTemplateChooserViewController::PLTemplateChooserViewController(
    PLTemplateChooserBaseController* windowController, QWidget* parent)
    : QWidget(parent)
    , m_windowController(windowController)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 8);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    outer->addLayout(body, 1);

    m_categoryTable = new QListView(this);
    m_categoryTable->setObjectName(QStringLiteral("categoryTable"));
    m_categoryModel = new QStandardItemModel(this);
    m_categoryTable->setModel(m_categoryModel);
    m_categoryTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_categoryTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_categoryTable->setFixedWidth(180);
    m_categoryTable->setFrameShape(QFrame::NoFrame);
    m_categoryTable->setSpacing(3);
    m_categoryTable->setContentsMargins(0, 6, 0, 0);
    body->addWidget(m_categoryTable);
    // A change of category rebuilds the cards. While reloadCategoryTable() refills the model the
    // signal is ignored, because that method does the rebuild itself at the end.
    connect(m_categoryTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_reloadingCategories)
            return;
        // The list is never without a selected row.
        if (!m_categoryTable->selectionModel()->hasSelection() && m_categoryModel->rowCount() > 0) {
            // This selection sends the signal again, and the nested call rebuilds the cards; that
            // is why this one returns straight after.
            m_categoryTable->selectionModel()->select(m_categoryModel->index(0, 0), QItemSelectionModel::Select);
            return;
        }
        categoryChanged();
        updateOkButton();
    });

    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    body->addLayout(right, 1);
    m_header = new PLTemplateHeaderView(this);
    m_header->setFixedHeight(0);
    m_header->lblTitle()->hide();
    right->addWidget(m_header);

    m_nameBar = new QWidget(this);
    auto* nameLayout = new QHBoxLayout(m_nameBar);
    nameLayout->setContentsMargins(10, 6, 10, 6);
    m_nameLabel = new QLabel(chooserViewText("Name"), m_nameBar);
    m_nameField = new QLineEdit(m_nameBar);
    m_nameField->setObjectName(QStringLiteral("templateName"));
    nameLayout->addWidget(m_nameLabel);
    nameLayout->addWidget(m_nameField, 1);
    m_nameBar->hide();
    right->addWidget(m_nameBar);
    connect(m_nameField, &QLineEdit::textChanged, this, [this] { updateOkButton(); });

    m_collection = new QScrollArea(this);
    m_collection->setObjectName(QStringLiteral("collectionView"));
    m_collection->setFrameShape(QFrame::NoFrame);
    m_collection->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutCards() sizes the content itself, so the scroll area must not resize it.
    m_collection->setWidgetResizable(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(true);
    QPalette background = m_content->palette();
    background.setColor(QPalette::Window, background.color(QPalette::Base));
    m_content->setPalette(background);
    m_collection->setWidget(m_content);
    // One filter serves three widgets: the viewport for resizes and presses, the scroll area for
    // keys and focus, and the content for painting the focus ring.
    m_collection->viewport()->installEventFilter(this);
    // The cards take the keyboard between the category list and the buttons: the arrows move the choice and
    // Return chooses.
    m_collection->setFocusPolicy(Qt::StrongFocus);
    m_collection->installEventFilter(this);
    m_content->installEventFilter(this);
    // The focus ring is drawn around the part in view, so scrolling has to repaint the content or
    // the ring would move along with it.
    connect(m_collection->verticalScrollBar(), &QScrollBar::valueChanged, m_content, [this] { m_content->update(); });
    right->addWidget(m_collection, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 0);
    m_openButton = new QPushButton(chooserViewText("Open"), this);
    m_cancelButton = new QPushButton(chooserViewText("Cancel"), this);
    m_okButton = new QPushButton(chooserViewText("Choose"), this);
    m_okButton->setDefault(true);
    // Nothing is chosen yet; updateOkButton() enables it later.
    m_okButton->setEnabled(false);
    buttons->addWidget(m_openButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    outer->addLayout(buttons);
    connect(m_okButton, &QPushButton::clicked, this, [this] { onBtnOKClicked(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { onBtnCancelClicked(); });
    connect(m_openButton, &QPushButton::clicked, this, [this] { onBtnOpenClicked(); });

    setWindowTitleText(chooserViewText("WindowTitle"));
    // Room for four cards in a row beside the list.
    resize(180 + 10 + 4 * 190 + 3 * 3 + 10 + 20, 560);
}

PLTemplateChooserViewController::~PLTemplateChooserViewController()
{
    if (m_pictures) {
        // Disconnected first, so that no result reaches an object being destroyed. Jobs already
        // running finish on the pool unharmed, as they hold copies of their data and not this
        // object.
        m_pictures->disconnect(this);
        m_pictures->cancel();
    }
}

QString PLTemplateChooserViewController::templatesFolder()
{
    // Without a shared controller the default folder is used.
    if (PLDocumentController* controller = PLDocumentController::sharedDocumentController())
        return controller->userTemplatesFolder();
    return userTemplatesFolderPath();
}

void PLTemplateChooserViewController::setWindowTitleText(const QString& title)
{
    // A widget without a parent is its own window(), and then only the header gets the title.
    if (QWidget* host = window(); host && host != this)
        host->setWindowTitle(title);
    m_header->lblTitle()->setText(title);
}

void PLTemplateChooserViewController::initData()
{
    initCategories();
}

// Rebuilds everything from the sources: the item lists, the categories, the cards and the picture
// jobs. It can be called again; pictures still being read for the previous lists are given up in
// loadPictures().
void PLTemplateChooserViewController::initCategories()
{
    m_categories.clear();
    reloadCategoryTable();
    m_standardTemplates.clear();
    m_customTemplates.clear();
    m_recentFiles.clear();
    // The jobs point at items of the lists cleared above, and the init methods below add new ones
    // as they create the items.
    m_pictureJobs.clear();
    initStandardTemplates(m_standardTemplates);
    initCustomTemplates(m_customTemplates);
    initRecentFiles(m_recentFiles);

    PLTemplateCategoryEntry templates;
    templates.type = PLTemplateCategoryEntry::Templates;
    templates.isSelected = true;
    templates.caption = chooserViewText("Templates");
    m_categories.append(templates);
    if (m_showRecentsFiles) {
        PLTemplateCategoryEntry recent;
        recent.type = PLTemplateCategoryEntry::RecentFiles;
        recent.caption = chooserViewText("RecentFiles");
        m_categories.append(recent);
    }
    // The item lists must be complete by now, because this selects the first category and builds
    // its cards from them.
    reloadCategoryTable();
    m_openButton->setVisible(m_showRecentsFiles);
    loadPictures();
}

// Refills the category list, selects its first row and shows that category. With no categories the
// table is just emptied and the cards stay as they are.
void PLTemplateChooserViewController::reloadCategoryTable()
{
    m_reloadingCategories = true;
    m_categoryModel->clear();
    const QColor iconColor = m_categoryTable->palette().color(QPalette::Text);
    for (const PLTemplateCategoryEntry& category : std::as_const(m_categories))
        m_categoryModel->appendRow(new QStandardItem(categoryIcon(category.type, iconColor), category.caption));
    if (m_categoryModel->rowCount() > 0)
        m_categoryTable->selectionModel()->select(
            m_categoryModel->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current);
    // The selection signal was ignored until here, so the cards and the OK button are brought up
    // to date once, by hand, below.
    m_reloadingCategories = false;
    if (m_categoryModel->rowCount() > 0) {
        categoryChanged();
        updateOkButton();
    }
}

void PLTemplateChooserViewController::initStandardTemplates(QList<PLCollectionItemPtr>& items)
{
    for (const QString& name : PLDocumentController::standardTemplates()) {
        auto item = std::make_shared<PLCollectionItem>();
        item->type = PLCollectionItem::StandardTemplate;
        // The identifier stays the untranslated name, which selectedTemplate() returns; the
        // translated caption is only for show.
        item->identifier = name;
        item->caption = PLLocalizedString(QStringLiteral("LocalizableStrings"), name);
        item->controller = this;
        item->image = genericCardPicture();
        items.append(item);
    }
}

// For a user template the identifier and the caption are the same name. The item starts with the
// generic picture and a job is queued to read the real one.
void PLTemplateChooserViewController::initCustomTemplates(QList<PLCollectionItemPtr>& items)
{
    const QString folder = templatesFolder();
    for (const QString& name : userTemplateNames(folder)) {
        auto item = std::make_shared<PLCollectionItem>();
        item->type = PLCollectionItem::UserTemplate;
        item->identifier = name;
        item->caption = name;
        item->controller = this;
        item->representedObject = templateFilePath(folder, name, QStringLiteral("plt6"));
        item->image = genericCardPicture();
        items.append(item);
        m_pictureJobs.push_back({ item, true, item->representedObject, name });
    }
}

void PLTemplateChooserViewController::initRecentFiles(QList<PLCollectionItemPtr>& items)
{
    for (const QString& path : recentDocuments()) {
        const QFileInfo file(path);
        auto item = std::make_shared<PLCollectionItem>();
        item->type = PLCollectionItem::RecentFile;
        // The two names differ here: for "Plan.abc" the card shows "Plan.abc" and
        // selectedTemplate() gives "Plan".
        item->identifier = file.completeBaseName();
        item->caption = file.fileName();
        item->controller = this;
        item->representedObject = file.absoluteFilePath();
        item->image = genericCardPicture();
        items.append(item);
        m_pictureJobs.push_back({ item, false, item->representedObject, {} });
    }
}

// Starts reading the queued pictures on the worker pool. The results come back through the
// watcher's signals to pictureArrived(), on this object's thread.
void PLTemplateChooserViewController::loadPictures()
{
    if (m_pictures) {
        // Pictures of an earlier showing are of no use any more.
        m_pictures->disconnect(this);
        // Cancelling drops the jobs that have not started; one already running ends unheard, since
        // the watcher was disconnected before.
        m_pictures->cancel();
        m_pictures.reset();
    }
    if (m_pictureJobs.empty())
        return;
    // What a worker gets: plain copies, without the shared item, which stays with the window's
    // thread. The index leads the result back to its entry in m_pictureJobs.
    struct Job
    {
        int index;
        bool userTemplate;
        QString path;
        QString name;
    };
    QList<Job> jobs;
    jobs.reserve(qsizetype(m_pictureJobs.size()));
    for (size_t i = 0; i < m_pictureJobs.size(); ++i) {
        const PictureJob& job = m_pictureJobs[i];
        jobs.append({ int(i), job.userTemplate, job.path, job.name });
    }
    // The signals are connected before setFuture() starts the watching, so that no early result is
    // missed.
    m_pictures = std::make_unique<QFutureWatcher<PictureResult>>();
    m_picturesDone = false;
    connect(m_pictures.get(), &QFutureWatcherBase::resultReadyAt, this, [this](int index) { pictureArrived(index); });
    // After the last result's signal: the cards have every picture by then.
    connect(m_pictures.get(), &QFutureWatcherBase::finished, this, [this] { m_picturesDone = true; });
    // Looked up here and copied into the job function, so the workers do not have to ask the
    // document controller.
    const QString folder = templatesFolder();
    // The pictures are read side by side on a pool of their own: Qt's image scaling and conversions use the
    // global pool, and the window's own painting must not wait behind the pictures for it.
    m_pictures->setFuture(QtConcurrent::mapped(&picturePool(), std::move(jobs), [folder](const Job& job) {
        // A user template is found by folder and name, a recent file by its path. Both pictures
        // are made on the worker at the card size, so the window's thread only has to show them.
        QImage image = job.userTemplate
            ? userTemplatePreview(folder, job.name, chooserPictureSize)
            : previewOfFile(job.path).scaled(chooserPictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return PictureResult { job.index, std::move(image) };
    }));
}

void PLTemplateChooserViewController::pictureArrived(int resultIndex)
{
    if (!m_pictures)
        return;
    const PictureResult result = m_pictures->resultAt(resultIndex);
    // A picture that could not be read is null, and the card keeps the generic one.
    if (result.index < 0 || size_t(result.index) >= m_pictureJobs.size() || result.image.isNull())
        return;
    const PLCollectionItemPtr& item = m_pictureJobs[size_t(result.index)].item;
    // The item keeps the picture even while its category is not shown, so cards built for it later
    // have it from the start.
    item->image = result.image;
    // Null when the item belongs to the category not shown at the moment.
    if (PLTemplatePreviewItemView* card = cardForItem(item))
        card->setImage(result.image);
}

bool PLTemplateChooserViewController::picturesPending() const
{
    // False as well when there was nothing to read, because then no watcher exists.
    return m_pictures && !m_picturesDone;
}

void PLTemplateChooserViewController::categoryChanged()
{
    initSections();
}

// Turns the selected category into one section of items and rebuilds the cards from it. The title
// follows the category.
void PLTemplateChooserViewController::initSections()
{
    m_sections.clear();
    const QModelIndexList rows = m_categoryTable->selectionModel()->selectedRows();
    // Without a selected row the first category is shown.
    const int row = rows.isEmpty() ? 0 : rows.constFirst().row();
    if (row >= 0 && row < m_categories.size()) {
        const PLTemplateCategoryEntry& category = m_categories.at(row);
        PLTemplateSectionItem section;
        if (category.type == PLTemplateCategoryEntry::Templates) {
            setWindowTitleText(chooserViewText("WindowTitle"));
            section.caption = chooserViewText("Plenko");
            // The standard templates come before the user's own.
            section.items = m_standardTemplates + m_customTemplates;
        } else {
            setWindowTitleText(chooserViewText("RecentFiles"));
            section.caption = chooserViewText("RecentFiles");
            section.items = m_recentFiles;
        }
        m_sections.append(section);
    }
    rebuildCards();
    // New cards start with none chosen, which also brings the OK button up to date.
    selectCard(nullptr);
}

// Replaces the cards by new ones for the current sections. The old ones are deleted at once, so a
// card pointer kept from before must not be used afterwards; the items survive, since the lists
// share them.
void PLTemplateChooserViewController::rebuildCards()
{
    for (PLTemplatePreviewItemView* card : m_cards)
        delete card;
    m_cards.clear();
    for (const PLTemplateSectionItem& section : std::as_const(m_sections)) {
        for (const PLCollectionItemPtr& item : section.items) {
            auto* card = new PLTemplatePreviewItemView(m_content);
            auto controller = std::make_unique<PLTemplatePreviewItemController>(card);
            // The card takes over the controller, so a plain pointer is kept to give it the item
            // once the two are joined.
            PLTemplatePreviewItemController* raw = controller.get();
            card->setController(std::move(controller));
            raw->setRepresentedObject(item);
            m_cards.push_back(card);
        }
    }
    layoutCards();
    // Children added to a visible parent stay hidden until shown. Showing them after the layout
    // keeps them from flashing up in the corner.
    for (PLTemplatePreviewItemView* card : m_cards)
        card->show();
}

// Places the cards in the frames worked out from the number of items per section and the width in
// view. The result is kept, as cardKeyPressed() uses the same frames to find the neighbour of a
// card.
void PLTemplateChooserViewController::layoutCards()
{
    QList<int> counts;
    for (const PLTemplateSectionItem& section : std::as_const(m_sections))
        counts.append(int(section.items.size()));
    const double width = m_collection->viewport()->width();
    m_layoutResult = m_flowLayout.layout(counts, width);
    // Counts on across the sections: rebuildCards() adds the cards in the same order as the frames
    // come here.
    size_t card = 0;
    for (const QList<QRectF>& frames : std::as_const(m_layoutResult.frames)) {
        for (const QRectF& frame : frames) {
            if (card < m_cards.size())
                m_cards[card++]->setGeometry(frame.toRect());
        }
    }
    // The cards' background reaches down to the bottom of the view, also below the last row.
    const double height = std::max(m_layoutResult.contentSize.height(), double(m_collection->viewport()->height()));
    // The height is rounded up so that the last row is not cut: 412.3 becomes 413.
    m_content->resize(int(width), int(std::ceil(height)));
}

void PLTemplateChooserViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCards();
}

bool PLTemplateChooserViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Only a key that was used is held back; the others go on to the scroll area as usual.
    if (watched == m_collection && event->type() == QEvent::KeyPress && cardKeyPressed(*static_cast<QKeyEvent*>(event)))
        return true;
    // The ring has to appear or vanish with the focus, and the change is on the scroll area, not
    // on the content that draws it.
    if (watched == m_collection && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_content->update();
    // Qt fills the background before it sends the paint event and a plain QWidget paints nothing
    // itself, so a ring drawn here stays. The cards are children and paint later, above it.
    if (watched == m_content && event->type() == QEvent::Paint && m_collection->hasFocus()) {
        // The cards with the keyboard show it with a ring in the highlight colour around the shown part.
        QPainter painter(m_content);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        // Moved in by 1 on each side, half of the pen's width, so that the line is not clipped at
        // the edge.
        painter.drawRoundedRect(QRectF(m_content->visibleRegion().boundingRect()).adjusted(1, 1, -1, -1), 3, 3);
    }
    if (watched == m_collection->viewport()) {
        // A new viewport width can change how many cards fit in a row. A press that gets through
        // to the viewport clears the choice.
        if (event->type() == QEvent::Resize)
            layoutCards();
        else if (event->type() == QEvent::MouseButtonPress)
            selectCard(nullptr);
    }
    return QWidget::eventFilter(watched, event);
}

// Answers whether the key was used, which makes eventFilter() swallow it.
bool PLTemplateChooserViewController::cardKeyPressed(const QKeyEvent& event)
{
    using Move = PLLeftAlignFlowLayout::Move;
    // Shift and the keypad flag do not matter, but any other modifier leaves the key alone:
    // Shift+Left moves the choice, Ctrl+Left is passed on.
    if (event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        if (selectedItem())
            onBtnOKClicked();
        // Used up even with no card chosen, so that Return does not go on to the dialog's default
        // button.
        return true;
    }
    static const std::pair<int, Move> keyMoves[]
        = { { Qt::Key_Left, Move::Left }, { Qt::Key_Right, Move::Right }, { Qt::Key_Up, Move::Up },
              { Qt::Key_Down, Move::Down }, { Qt::Key_Home, Move::First }, { Qt::Key_End, Move::Last } };
    const auto found = std::find_if(std::begin(keyMoves), std::end(keyMoves),
        [&event](const std::pair<int, Move>& keyMove) { return keyMove.first == event.key(); });
    if (found == std::end(keyMoves))
        return false;
    const Move move = found->second;
    // The sections are joined into one list, so that an index into it is also an index into
    // m_cards.
    QList<QRectF> frames;
    for (const QList<QRectF>& section : std::as_const(m_layoutResult.frames))
        frames += section;
    // Stays -1 when no card is chosen, and the move is then worked out from there.
    int current = -1;
    for (size_t i = 0; i < m_cards.size(); ++i) {
        if (m_cards[i]->controller() && m_cards[i]->controller()->isSelected())
            current = int(i);
    }
    const int next = PLLeftAlignFlowLayout::itemAfterMove(frames, current, move);
    // A result outside the cards leaves the choice as it is. The key still counts as used, so the
    // arrows do not scroll the view instead.
    if (next >= 0 && size_t(next) < m_cards.size()) {
        selectCard(m_cards[size_t(next)]);
        m_collection->ensureWidgetVisible(m_cards[size_t(next)]);
    }
    return true;
}

PLTemplatePreviewItemView* PLTemplateChooserViewController::cardForItem(const PLCollectionItemPtr& item) const
{
    for (PLTemplatePreviewItemView* card : m_cards) {
        // Compares the shared pointers, so it finds the very same item and not another one of
        // equal name.
        if (card->controller() && card->controller()->representedObject() == item)
            return card;
    }
    return nullptr;
}

// Leaves the given card as the only chosen one, or none for null. It goes through all cards, so an
// earlier choice is taken back in the same pass.
void PLTemplateChooserViewController::selectCard(PLTemplatePreviewItemView* chosen)
{
    for (PLTemplatePreviewItemView* card : m_cards) {
        if (card->controller())
            card->controller()->setSelected(card == chosen);
    }
    // With null there may be no card whose state changes, for example in an empty category, so the
    // button is updated here.
    if (!chosen)
        updateOkButton();
}

void PLTemplateChooserViewController::cardSelectionDidChange(PLTemplatePreviewItemController* card)
{
    // In save mode a chosen card lends its caption as the name, for saving under a similar one. A
    // card losing the choice leaves the typed name alone.
    if (card && card->isSelected() && m_saveTemplate && card->representedObject())
        m_nameField->setText(card->representedObject()->caption);
    updateOkButton();
}

PLCollectionItemPtr PLTemplateChooserViewController::selectedItem() const
{
    for (PLTemplatePreviewItemView* card : m_cards) {
        if (card->controller() && card->controller()->isSelected())
            return card->controller()->representedObject();
    }
    return nullptr;
}

// In save mode the answer is the name as typed, whatever card is chosen; otherwise it is the
// identifier of the chosen card, or empty.
QString PLTemplateChooserViewController::selectedTemplate() const
{
    if (m_saveTemplate)
        return m_nameField->text();
    const PLCollectionItemPtr item = selectedItem();
    return item ? item->identifier : QString();
}

// Looks among the cards of the category shown and takes the first match. An unknown name leaves
// the choice unchanged.
void PLTemplateChooserViewController::setSelectedTemplate(const QString& name)
{
    for (PLTemplatePreviewItemView* card : m_cards) {
        const PLCollectionItemPtr item = card->controller() ? card->controller()->representedObject() : nullptr;
        if (item && item->identifier == name) {
            selectCard(card);
            m_collection->ensureWidgetVisible(card);
            return;
        }
    }
}

void PLTemplateChooserViewController::updateOkButton()
{
    // In save mode the name is what is saved: OK needs a name, not a card.
    m_okButton->setEnabled(m_saveTemplate ? !m_nameField->text().trimmed().isEmpty() : selectedItem() != nullptr);
}

bool PLTemplateChooserViewController::isHeaderVisible() const
{
    // setFixedHeight() sets the maximum as well, so this is 40 or 0 and is right even before the
    // window is shown.
    return m_header->maximumHeight() > 0;
}

void PLTemplateChooserViewController::setIsHeaderVisible(bool visible)
{
    m_header->setFixedHeight(visible ? chooserHeaderHeight : 0);
    m_header->lblTitle()->setVisible(visible);
}

QImage PLTemplateChooserViewController::makeThumbnail(const QImage& image)
{
    return chooserThumbnail(image);
}

void PLTemplateChooserViewController::addTemplate(const QString& proposedName)
{
    // Set first, because the calls below end in updateOkButton(), which judges by the name in save
    // mode.
    m_saveTemplate = true;
    m_nameBar->show();
    // Has to come before initCategories(), which leaves out the recent files category by this
    // flag.
    m_showRecentsFiles = false;
    setIsHeaderVisible(false);
    m_openButton->hide();
    m_okButton->setText(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Save")));
    m_nameField->setText(proposedName);
    m_nameField->selectAll();
    m_nameField->setFocus();
    initCategories();
    // Building the cards selects none, which must not take the proposal away.
    m_nameField->setText(proposedName);
}

void PLTemplateChooserViewController::selectItem(const PLCollectionItemPtr& item)
{
    // A card already chosen is not chosen again, which in save mode would risk overwriting a typed
    // name with its caption.
    if (PLTemplatePreviewItemView* card = cardForItem(item); card && !(card->controller()->isSelected()))
        selectCard(card);
    onBtnOKClicked();
}

void PLTemplateChooserViewController::onBtnOKClicked()
{
    // An open rename ends first; a rename that is refused keeps the chooser where it is.
    for (PLTemplatePreviewItemView* card : m_cards) {
        if (card->captionEdit() && card->captionEdit()->isVisible() && !card->commitCaption())
            return;
    }
    // Return on the cards and selectItem() come here without the OK button, so its disabled state
    // does not guard against an empty name.
    if (selectedTemplate().isEmpty())
        return;
    if (m_windowController)
        m_windowController->onOkButtonClicked();
}

void PLTemplateChooserViewController::onBtnCancelClicked()
{
    if (m_windowController)
        m_windowController->onCancelButtonClicked();
}

void PLTemplateChooserViewController::onBtnOpenClicked()
{
    if (m_saveTemplate && m_nameField->text().isEmpty()) {
        QApplication::beep();
        m_nameField->setFocus();
        return;
    }
    // The chooser is answered with Cancel before openDocument() runs.
    if (m_windowController)
        m_windowController->onCancelButtonClicked();
    if (PLDocumentController* controller = PLDocumentController::sharedDocumentController())
        controller->openDocument();
}

void PLTemplateChooserViewController::deleteItem(const PLCollectionItemPtr& item)
{
    // Standard templates and recent files cannot be deleted here, and a second request is ignored
    // while a question is open.
    if (!item || item->type != PLCollectionItem::UserTemplate || m_deleteQuestion)
        return;
    auto* question = new QMessageBox(window());
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    question->setIcon(QMessageBox::Information);
    question->setText(chooserViewText("ConfirmDeleteMessage").arg(item->caption));
    QPushButton* remove = question->addButton(chooserViewText("Delete"), QMessageBox::DestructiveRole);
    question->addButton(chooserViewText("Cancel"), QMessageBox::RejectRole);
    m_deleteQuestion = question;
    // The captured item stays alive until the answer, even if the lists are rebuilt meanwhile.
    // With this object as context, the answer is dropped once the chooser has gone.
    connect(question, &QMessageBox::buttonClicked, this, [this, item, remove](QAbstractButton* button) {
        m_deleteQuestion = nullptr;
        if (button != remove)
            return;
        deleteUserTemplate(templatesFolder(), item->caption);
        m_customTemplates.removeAll(item);
        // Rebuilding from the lists in memory is enough. The picture jobs are left untouched, so
        // the indexes of pictures still being read stay valid.
        initSections();
    });
    // open() returns at once; the deletion happens in the connection above.
    question->open();
}
