/*
 * Edits the notes of one or more entries in a single shared popover and writes them back when it
 * closes. showRelativeToRect takes the project and entries, fills the text and remembers it in
 * m_oldString; closing goes through popoverShouldClose, where writeNotes compares the text with
 * it, sets the entries and posts the change notifications. m_closingWithoutWriting turns that
 * write off for closes that must not store anything. reset drops the project and entries
 * afterwards, so nothing is held between two openings.
 */
#include "inspectors/ui/PLNotesEditController.h"

#include "model/entries/PLEntry.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString notesText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLNotesEditViewStrings"), QString::fromLatin1(key));
}

} // namespace

PLNotesEditController* PLNotesEditController::sharedController()
{
    // Kept for the life of the process, as the popover it owns.
    static PLNotesEditController* shared = new PLNotesEditController;
    return shared;
}

// The label, editor and button are children of m_view, which must therefore be initialised first.
PLNotesEditController::PLNotesEditController()
    : m_view(new QWidget)
    , m_lblTitle(new QLabel(m_view))
    , m_edtNotes(new QPlainTextEdit(m_view))
    , m_btnDone(new QPushButton(m_view))
{
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(10, 8, 10, 8);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    layout->addWidget(m_lblTitle);
    m_edtNotes->setMinimumSize(260, 140);
    // Tab goes on to Done, as in every field of the program; a note holds no tab stops of its own.
    m_edtNotes->setTabChangesFocus(true);
    layout->addWidget(m_edtNotes, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnDone);
    layout->addLayout(buttons);
    m_lblTitle->setText(notesText("PopOverTitle"));
    m_btnDone->setText(notesText("Done"));
    m_view->resize(m_view->sizeHint());
    m_popover = new PLNonVibrantPopover(m_view);
    m_popover->setBehavior(PLPopover::SemiTransient);
    m_popover->setCanBecomeKey(true);
    m_popover->setDelegate(this);
    QObject::connect(m_btnDone, &QPushButton::clicked, m_popover, [this] { onBtnDoneClicked(); });
}

void PLNotesEditController::showRelativeToRect(const QRectF& rect, QWidget* view, PLProject* project,
    const QList<std::shared_ptr<PLEntry>>& entries, int preferredEdge)
{
    // An opening still on screen is closed before m_project and m_entries are replaced, so that a
    // write made by that close goes to the entries it was opened for.
    if (m_popover->isShown())
        m_popover->close();
    m_project = project;
    m_entries.clear();
    for (const auto& entry : entries) {
        if (entry)
            m_entries.append(entry);
    }
    // Null entries were dropped above, so a list of nothing but nulls counts as empty and the
    // popover stays closed.
    if (m_entries.isEmpty() || !project) {
        reset();
        return;
    }
    QString text = m_entries.first()->notes();
    if (m_entries.size() == 1) {
        m_lblTitle->setText(notesText("PopOverTitle"));
        m_edtNotes->setPlaceholderText(QString());
    } else {
        // Notes "A", "A" show "A"; notes "A", "A", "B" show an empty text under the placeholder.
        for (const auto& entry : m_entries) {
            if (entry->notes() != text) {
                text.clear();
                break;
            }
        }
        m_lblTitle->setText(QStringLiteral("%1 (%2)").arg(notesText("PopOverTitle"), notesText("MultipleSelection")));
        m_edtNotes->setPlaceholderText(notesText("MultipleSelection"));
    }
    // A fresh document: the typing undo starts empty and stays inside the popover.
    m_edtNotes->setPlainText(text);
    m_edtNotes->document()->clearUndoRedoStacks();
    // Read back from the editor, not taken from text, since the editor normalises line breaks (CR
    // LF comes back as LF). Untouched notes would otherwise compare as changed and be written.
    m_oldString = m_edtNotes->toPlainText();
    m_popover->showRelativeToRect(rect, view, preferredEdge);
    m_edtNotes->setFocus(Qt::PopupFocusReason);
}

void PLNotesEditController::hidePopover()
{
    if (!m_popover->isShown())
        return;
    // Raised only around this close, so that popoverShouldClose skips writeNotes and the typed
    // text is dropped; the next opening writes again.
    m_closingWithoutWriting = true;
    m_popover->close();
    m_closingWithoutWriting = false;
}

bool PLNotesEditController::popoverVisible() const
{
    return m_popover->isShown();
}

bool PLNotesEditController::popoverShouldClose(PLPopover*)
{
    if (!m_closingWithoutWriting)
        writeNotes();
    return true;
}

// Writes only a text that differs from the one shown at the opening. For entries whose notes
// differed that text was empty, so closing without typing leaves each entry its own notes.
void PLNotesEditController::writeNotes()
{
    if (!m_project)
        return;
    const QString text = m_edtNotes->toPlainText();
    if (text == m_oldString)
        return;
    // Written once: a second close of the same opening finds nothing to write.
    m_oldString = text;
    // Emptied notes are passed on as an invalid value, not as an empty string.
    const QVariant value = text.isEmpty() ? QVariant() : QVariant(text);
    int changed[3] = { 0, 0, 0 };
    for (const auto& entry : m_entries) {
        // The entry type is the index, in the order task, resource, assignment, and names below
        // must keep that order. Only entries whose setValue answers true are counted.
        if (entry->setValue(value, QStringLiteral("EntryNotes"), false, true, nullptr))
            ++changed[int(entry->entryType())];
    }
    PLDocumentInterface* document = m_project->document();
    if (!document)
        return;
    QVariantMap userInfo;
    // A single entry is named to the observers; for several the user info stays empty.
    if (m_entries.size() == 1)
        userInfo.insert(PLEntryKey, QVariant::fromValue(m_entries.first()));
    const QString names[3] = { PLTaskDidChange, PLResourceDidChange, PLAssignmentDidChange };
    // One notification per kind, not per entry: changes to 5 tasks and 2 resources post two.
    for (int kind = 0; kind < 3; ++kind) {
        if (changed[kind] > 0)
            document->postNotification(names[kind], userInfo);
    }
}

void PLNotesEditController::popoverDidClose(PLPopover*)
{
    reset();
}

void PLNotesEditController::reset()
{
    // The project is held by a plain pointer, so it must outlive an opening and is let go here. A
    // null project also makes writeNotes return at once.
    m_project = nullptr;
    m_entries.clear();
    m_edtNotes->clear();
    m_edtNotes->document()->clearUndoRedoStacks();
    m_oldString.clear();
}

// Writes first through popoverShouldClose, then closes with the flag raised, so that being asked
// again during the close does not write a second time. reset may run twice on this path, which
// does no harm.
void PLNotesEditController::onBtnDoneClicked()
{
    if (!popoverShouldClose(m_popover))
        return;
    m_closingWithoutWriting = true;
    m_popover->close();
    m_closingWithoutWriting = false;
    reset();
}
