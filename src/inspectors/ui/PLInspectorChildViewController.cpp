/*
 * Carries the state that inspector pages share: document, window, selected rows, navigation
 * buttons and entry-style popup. A new document is stored and its style notifications subscribed
 * to, and these refill the popup. A choice in the popup goes the other way: it is written to the
 * selected entries and then announced through the document. The buttons and the popup stay null
 * until a page calls the protected creating methods, so code here tests them before use, and those
 * methods must run before initView for its texts to be applied. Refresh work can be merged and
 * dropped through scheduleOnce and cancelScheduled.
 */
#include "inspectors/ui/PLInspectorChildViewController.h"

#include "inspectors/PLInspectorWindowInterface.h"
#include "model/entries/PLEntry.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>

namespace {

QString inspectorPageText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QString::fromLatin1(key));
}

// Stored under Qt::UserRole + 1, apart from the style key in Qt::UserRole. The style items have no
// value there and read as 0, so they cannot be taken for the Edit item.
constexpr int kEntryStyleEditTag = -2;

} // namespace

PLInspectorChildViewController::PLInspectorChildViewController(QWidget* parent)
    : QWidget(parent)
{ }

PLInspectorChildViewController::~PLInspectorChildViewController() = default;

void PLInspectorChildViewController::initView()
{
    if (m_priorBtn)
        m_priorBtn->setToolTip(inspectorPageText("PriorEntryButtonTooltip"));
    if (m_nextBtn)
        m_nextBtn->setToolTip(inspectorPageText("NextEntryButtonTooltip"));
    if (m_gearBtn)
        m_gearBtn->hide();
    if (m_entryStyleLabel)
        m_entryStyleLabel->setText(inspectorPageText("EntryStyle"));
}

PLProject* PLInspectorChildViewController::project() const
{
    return m_document ? m_document->project() : nullptr;
}

const void* PLInspectorChildViewController::documentObject() const
{
    // The document posts with itself as the sender: observe the whole object, not an interface of it.
    return m_document ? dynamic_cast<const void*>(m_document) : nullptr;
}

void PLInspectorChildViewController::setDocument(PLDocumentInterface* document, PLInspectorWindowInterface* window)
{
    // Emptied before the pointers change, so the list holds tokens of the current document only,
    // and none once the document is null.
    m_styleObservers.clear();
    m_document = document;
    m_window = window;
    if (!document)
        return;
    for (const QString& name : { NumberOfStylesDidChange, StylesDidChange, PLBarStyleDidChange, PLCellStyleDidChange,
             PLBoxStyleDidChange, PLCustomStyleDidRename }) {
        // All six notifications lead to the same refill. m_document has to be set by now, because
        // documentObject() reads it to name the sender.
        m_styleObservers.push_back(PLNotificationCenter::defaultCenter().observe(
            name, documentObject(), [this](const PLNotification&) { onStylesDidChange(); }));
    }
}

QList<std::shared_ptr<PLEntry>> PLInspectorChildViewController::entriesOfSelection() const
{
    QList<std::shared_ptr<PLEntry>> entries;
    if (!m_window)
        return entries;
    for (const auto& range : m_selectedEntries.ranges()) {
        // Ranges are half-open: location 3 with length 2 gives rows 3 and 4.
        for (uint64_t index = range.location; index < range.location + range.length; ++index) {
            // Takes a strong reference, so the caller's list keeps the entries alive; each entry
            // must already be owned by a shared_ptr for this to work.
            if (PLEntry* entry = m_window->entryAtIndex(index))
                entries.append(entry->shared_from_this());
        }
    }
    return entries;
}

void PLInspectorChildViewController::updateData()
{
    validateNavigationButtons();
    // Remembers the popup's choice so that picking Edit can return to it. This is why pages call
    // the base after filling their controls: an earlier call would record the old choice.
    m_lastSelectedStyleIndex
        = m_pbEntryStyle && m_pbEntryStyle->currentIndex() >= 0 ? uint64_t(m_pbEntryStyle->currentIndex()) : noIndex;
}

void PLInspectorChildViewController::clearData()
{
    validateNavigationButtons();
    m_lastSelectedStyleIndex = noIndex;
}

void PLInspectorChildViewController::validateNavigationButtons()
{
    // Without a window both buttons are disabled.
    if (m_priorBtn)
        m_priorBtn->setEnabled(m_window && m_window->validateCommand(PLCommandId::SelectPriorEntry));
    if (m_nextBtn)
        m_nextBtn->setEnabled(m_window && m_window->validateCommand(PLCommandId::SelectNextEntry));
}

bool PLInspectorChildViewController::isValidValue(const QVariant& value, QWidget* control)
{
    (void)value;
    (void)control;
    return true;
}

void PLInspectorChildViewController::onPriorBtnClicked()
{
    // Asks again at the click, since the button's state dates from the last refresh and the
    // selection may have moved since.
    if (m_window && m_window->validateCommand(PLCommandId::SelectPriorEntry))
        m_window->selectPriorEntry();
}

void PLInspectorChildViewController::onNextBtnClicked()
{
    if (m_window && m_window->validateCommand(PLCommandId::SelectNextEntry))
        m_window->selectNextEntry();
}

QWidget* PLInspectorChildViewController::createNavigationBar()
{
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);
    m_priorBtn = new QPushButton(QStringLiteral("\u2039"), bar);
    m_nextBtn = new QPushButton(QStringLiteral("\u203A"), bar);
    m_gearBtn = new QPushButton(QStringLiteral("\u2699"), bar);
    for (auto* button : { m_priorBtn, m_nextBtn, m_gearBtn }) {
        button->setFixedSize(26, 22);
        // A click leaves the keyboard focus where it was, for instance in a field of the page.
        button->setFocusPolicy(Qt::NoFocus);
    }
    layout->addWidget(m_priorBtn);
    layout->addWidget(m_nextBtn);
    layout->addStretch(1);
    layout->addWidget(m_gearBtn);
    connect(m_priorBtn, &QPushButton::clicked, this, [this] { onPriorBtnClicked(); });
    connect(m_nextBtn, &QPushButton::clicked, this, [this] { onNextBtnClicked(); });
    connect(m_gearBtn, &QPushButton::clicked, this, [this] { onGearBtnClicked(); });
    return bar;
}

void PLInspectorChildViewController::createEntryStyleControls(QWidget* parent)
{
    m_entryStyleLabel = new QLabel(parent);
    m_pbEntryStyle = new QComboBox(parent);
    // This signal comes from the user's choice only, so setCurrentIndex in the code here does not
    // apply a style to the entries.
    connect(m_pbEntryStyle, &QComboBox::activated, this, [this] { onEntryStyleChanged(); });
}

void PLInspectorChildViewController::onStylesDidChange()
{
    if (m_document && m_pbEntryStyle)
        fillEntryStylePopup();
}

void PLInspectorChildViewController::fillEntryStylePopup()
{
    if (!m_pbEntryStyle)
        return;
    QComboBox* popup = m_pbEntryStyle;
    // Clearing and refilling moves the current index several times; blocked signals keep listeners
    // from seeing these passing states.
    const QSignalBlocker blocker(popup);
    popup->clear();
    PLProject* project = this->project();
    PLContentViewDisplayConfig* config = project ? project->currentConfig() : nullptr;
    if (!config)
        return;
    // The automatic item has an empty key and stays at index 0, which the selection at the end
    // falls back on.
    popup->addItem(
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLAutomaticStyle")), QString());
    const PLStyleManager* styles = project->styleManager().get();
    for (const QString& type : config->displayTypes()) {
        // Display types without a standard style get no item.
        if (const PLStylePtr style = styles ? styles->standardStyleWithName(type) : nullptr)
            popup->addItem(style->name(), style->key());
    }
    if (styles) {
        const QList<PLStylePtr> custom = styles->sortedCustomStyles();
        if (!custom.isEmpty())
            popup->insertSeparator(popup->count());
        for (const PLStylePtr& style : custom)
            popup->addItem(style->name(), style->key());
    }
    popup->insertSeparator(popup->count());
    popup->addItem(inspectorPageText("Edit"), QVariant());
    popup->setItemData(popup->count() - 1, kEntryStyleEditTag, Qt::UserRole + 1);
    // The style that every selected entry shares in this view is selected.
    QString shared;
    // Tells the first entry apart from an empty name. Without it, a first entry with style A would
    // be compared with the initial empty string and count as a mismatch.
    bool first = true;
    for (const auto& entry : entriesOfSelection()) {
        const QString name = entry->customStyleNameForView(project->currentViewName());
        if (first)
            shared = name;
        else if (name != shared) {
            shared.clear();
            break;
        }
        first = false;
    }
    // Entries with A and A select A; A and B, no selection, or a key that the popup does not hold
    // select the automatic item.
    const int index = shared.isEmpty() ? 0 : popup->findData(shared);
    popup->setCurrentIndex(index < 0 ? 0 : index);
}

void PLInspectorChildViewController::onEntryStyleChanged()
{
    QComboBox* popup = m_pbEntryStyle;
    PLProject* project = this->project();
    if (!popup || !project || !m_window)
        return;
    const int index = popup->currentIndex();
    if (popup->itemData(index, Qt::UserRole + 1).toInt() == kEntryStyleEditTag) {
        // Edit is a command and not a style, so the popup goes back to the remembered index and no
        // entry is changed.
        if (m_lastSelectedStyleIndex != noIndex)
            popup->setCurrentIndex(int(m_lastSelectedStyleIndex));
        // The format command runs after this handler has returned. The window may be detached by
        // then, hence the second test, and a page destroyed in the meantime cancels the timer as
        // its context object.
        QTimer::singleShot(100, this, [this] {
            if (m_window)
                m_window->formatView();
        });
        return;
    }
    const QString styleName = popup->itemData(index).toString();
    {
        // The scope covers all the entries' changes and ends with this block, before the
        // notification is posted.
        PLMultipleEntriesScope batch(project, PLMultipleEntries::TasksResourcesAssignments);
        for (uint64_t row : m_window->selectedEntries().indexes()) {
            if (PLEntry* entry = m_window->entryAtIndex(row))
                entry->setCustomStyleName(styleName, project->currentViewName(), false, true);
        }
    }
    m_lastSelectedStyleIndex = uint64_t(index);
    if (m_document)
        m_document->postNotification(PLEntryStyleDidChange);
}

void PLInspectorChildViewController::scheduleOnce(int slot, std::function<void()> work)
{
    // Each slot is one bit of a 32-bit mask, so slots must lie in 0 to 31; slot 3 gives 8. While
    // the bit is set, further requests are dropped together with their work: the first function
    // passed is the one that runs, so it should read the state when it runs.
    const uint32_t bit = 1u << slot;
    if (m_scheduled & bit)
        return;
    m_scheduled |= bit;
    QTimer::singleShot(0, this, [this, bit, generation = m_scheduleGeneration, work = std::move(work)] {
        // A timer from before a cancel leaves without touching the mask, whose bit may by then
        // belong to a newer request.
        if (generation != m_scheduleGeneration)
            return;
        // Cleared before the work runs, so that the work can schedule the same slot again for a
        // later turn.
        m_scheduled &= ~bit;
        work();
    });
}

void PLInspectorChildViewController::cancelScheduled()
{
    // Pending timers still fire, but their captured generation no longer matches. Resetting the
    // mask lets the page schedule anew at once.
    ++m_scheduleGeneration;
    m_scheduled = 0;
}
