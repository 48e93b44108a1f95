/*
 * Lists the recovery copies as rows and turns a button press into a call of the matching action.
 * Row i of the list and entry i of m_entries stand for the same copy, so fill() builds the rows in
 * entry order and handled() removes from both together. Recover and Discard drop the row as soon
 * as the action returns, while Save As waits for its callback to report success. Selection changes
 * run updateButtons(), and the dialog accepts itself once the last entry has gone.
 */
#include "document/ui/PLRecoverDocumentsWindow.h"

#include "platform/PLClock.h"
#include "platform/PLLocalizedString.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString recoveryText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLRecoveryStrings"), QLatin1String(key));
}

} // namespace

PLRecoverDocumentsWindow::PLRecoverDocumentsWindow(
    const QList<PLRecoveryEntry>& entries, Actions actions, QWidget* parent)
    : QDialog(parent)
    , m_entries(entries)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("PLRecoverDocumentsWindow"));
    setWindowTitle(recoveryText("RecoverWindowTitle"));
    // The window deletes itself when it closes, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(recoveryText("RecoverIntro"), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({ recoveryText("ColumnName"), recoveryText("ColumnOriginal"), recoveryText("ColumnTime"),
        recoveryText("ColumnOriginalChanged") });
    // The path in column 1 is the text of unpredictable length, so that column takes the spare
    // width instead of the last one.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->setMinimumWidth(720);
    layout->addWidget(m_list);

    auto* buttons = new QDialogButtonBox(this);
    m_recover = buttons->addButton(recoveryText("Recover"), QDialogButtonBox::AcceptRole);
    m_saveAs = buttons->addButton(recoveryText("SaveAs"), QDialogButtonBox::ActionRole);
    m_discard = buttons->addButton(recoveryText("Discard"), QDialogButtonBox::DestructiveRole);
    m_later = buttons->addButton(recoveryText("Later"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // Return recovers the selected copy; Escape is Later.
    m_recover->setDefault(true);
    m_recover->setAutoDefault(true);

    // The action first, then the row goes: the window that closes after its last row then sees the document
    // being read.
    const auto handleSelected = [this](const std::function<void(const PLRecoveryEntry&)>& action) {
        const int row = selectedRow();
        if (row < 0)
            return;
        // An action that was not set is skipped, but the row still goes.
        if (action)
            action(m_entries.at(row));
        handled(row);
    };
    connect(m_recover, &QPushButton::clicked, this, [this, handleSelected] { handleSelected(m_actions.recover); });
    connect(m_saveAs, &QPushButton::clicked, this, [this] {
        const int row = selectedRow();
        if (row < 0 || !m_actions.saveAs)
            return;
        // The answer may come later, when other rows have gone and the row number has shifted, so
        // the copy is found again by its id.
        const QString id = m_entries.at(row).id;
        m_actions.saveAs(m_entries.at(row), [this, id](bool saved) {
            // With saved false the loop does not run and the row stays. The break matters because
            // handled() shortens the list being walked.
            for (int i = 0; saved && i < m_entries.size(); ++i) {
                if (m_entries.at(i).id == id) {
                    handled(i);
                    break;
                }
            }
        });
    });
    connect(m_discard, &QPushButton::clicked, this, [this, handleSelected] { handleSelected(m_actions.discard); });
    connect(m_later, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(m_list, &QTreeWidget::itemActivated, m_recover, &QPushButton::click);
    // Comes after the buttons and connections exist, because selecting the first row runs
    // updateButtons(), which uses the buttons.
    fill();
    m_list->setFocus();
}

// The order of the four texts must match the header labels set in the constructor. An untitled
// copy gets fixed texts, and the disk is not asked about it.
QStringList PLRecoverDocumentsWindow::rowTexts(const PLRecoveryEntry& entry)
{
    const QString original
        = entry.isUntitled() ? recoveryText("NeverSaved") : QDir::toNativeSeparators(entry.originalPath);
    QString changed = recoveryText("NoOriginal");
    if (!entry.isUntitled()) {
        // Existence is tested first, so a missing original is reported as gone and not as changed.
        if (!QFileInfo::exists(entry.originalPath))
            changed = recoveryText("OriginalGone");
        else
            changed
                = entry.originalChangedSince() ? recoveryText("OriginalChanged") : recoveryText("OriginalUnchanged");
    }
    // The time as the user's clock showed it.
    const QDateTime shown = entry.time.toTimeZone(PLClock::userTimeZone());
    return { entry.title, original, QLocale().toString(shown, QLocale::ShortFormat), changed };
}

void PLRecoverDocumentsWindow::fill()
{
    m_list->clear();
    for (const PLRecoveryEntry& entry : m_entries)
        new QTreeWidgetItem(m_list, rowTexts(entry));
    for (int column = 0; column < m_list->columnCount(); ++column)
        m_list->resizeColumnToContents(column);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    updateButtons();
}

// Gives -1 unless the current item is also selected; Qt keeps the two states apart, and an item
// can be current without being selected.
int PLRecoverDocumentsWindow::selectedRow() const
{
    QTreeWidgetItem* item = m_list->currentItem();
    return item && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
}

void PLRecoverDocumentsWindow::handled(int row)
{
    m_entries.removeAt(row);
    // takeTopLevelItem() hands the item over to the caller, so it is deleted here.
    delete m_list->takeTopLevelItem(row);
    if (m_entries.isEmpty()) {
        accept();
        return;
    }
    // The next copy moves up into the freed row and is selected. After the last of three rows (row
    // 2) is handled, two are left and min(2, 1) selects row 1.
    m_list->setCurrentItem(m_list->topLevelItem(std::min(row, int(m_entries.size()) - 1)));
    updateButtons();
}

void PLRecoverDocumentsWindow::updateButtons()
{
    const bool selected = selectedRow() >= 0;
    m_recover->setEnabled(selected);
    m_saveAs->setEnabled(selected);
    m_discard->setEnabled(selected);
}
