#pragma once

#include "controls/ui/PLPopover.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class PLEntry;
class PLProject;
class QLabel;
class QPlainTextEdit;
class QPushButton;

/// The one notes popover of the application: it edits the notes of every entry selected in the current
/// view at once (the shared notes, or an empty text with the "Multiple" placeholder when they differ) and
/// writes them when it closes, each entry with its own undo record, with one notification per entry kind.
/// Typing is undone inside the popover and never reaches the document's undo manager.
///
/// The entries are taken when the popover opens: rows that a filter, a sort or an undo moves meanwhile do
/// not redirect the notes to other entries.
class PLNotesEditController : public PLPopoverDelegate
{
public:
    static PLNotesEditController* sharedController();

    /// Opens for the entries at the rectangle of the view (preferred edge 0 for the inspectors, 3 for the
    /// views); nothing happens without entries.
    void showRelativeToRect(const QRectF& rect, QWidget* view, PLProject* project,
        const QList<std::shared_ptr<PLEntry>>& entries, int preferredEdge);
    /// Closes without writing.
    void hidePopover();
    bool popoverVisible() const;
    PLNonVibrantPopover* popover() const { return m_popover; }
    PLProject* project() const { return m_project; }
    const QString& oldString() const { return m_oldString; }
    QPlainTextEdit* textView() const { return m_edtNotes; }
    QLabel* titleLabel() const { return m_lblTitle; }
    QPushButton* doneButton() const { return m_btnDone; }

    /// Writes the notes when they were changed; always lets the popover close.
    bool popoverShouldClose(PLPopover* popover) override;
    void popoverDidClose(PLPopover* popover) override;
    void onBtnDoneClicked();

private:
    PLNotesEditController();
    void writeNotes();
    void reset();

    QWidget* m_view;
    QLabel* m_lblTitle;
    QPlainTextEdit* m_edtNotes;
    QPushButton* m_btnDone;
    PLNonVibrantPopover* m_popover;
    PLProject* m_project = nullptr;
    QList<std::shared_ptr<PLEntry>> m_entries;
    QString m_oldString;
    bool m_closingWithoutWriting = false;
};
