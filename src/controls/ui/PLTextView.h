#pragma once

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QTextEdit>

#include <functional>
#include <utility>

class PLTextView;

/// Decides what a double click selects (a mask formatter answers the field under the click).
class PLTextViewSelectionDelegate
{
public:
    virtual ~PLTextViewSelectionDelegate() = default;
    /// `start` and `length` are the proposed character range of a word selection.
    virtual std::pair<int, int> selectionRangeForProposedRange(int start, int length) = 0;
};

/// The cell's button owner; stored and answered only.
class PLTextViewButtonDelegate
{
public:
    virtual ~PLTextViewButtonDelegate() = default;
};

/// Offered "copy", "cut" and "paste" before the editor runs them; answering true handles the command.
class PLTextViewCommandDelegate
{
public:
    virtual ~PLTextViewCommandDelegate() = default;
    virtual bool textViewDoCommand(PLTextView* textView, const QString& command) = 0;
};

/// Spell-checking switches kept in the user defaults. No spell checker is on the platform stack: the
/// switches are stored and answered, and checking itself does nothing.
inline const QString PLCheckSpellingWhileTyping = QStringLiteral("PLCheckSpellingWhileTyping");
inline const QString PLCheckGrammarWithSpelling = QStringLiteral("PLCheckGrammarWithSpelling");
inline const QString PLCorrectSpellingAutomatically = QStringLiteral("PLCorrectSpellingAutomatically");

/// The plain-text field editor that the grids share for in-place editing. It keeps the edit alive across
/// the focus change that a cell's own pop-up causes and across clicks on the edited cell, offers copy,
/// cut and paste to its delegate first, and asks a selection delegate what a double click selects.
class PLTextView : public QTextEdit
{
public:
    explicit PLTextView(QWidget* parent = nullptr);

    /// The background the editing cell wants; the owner paints the cell with it, the editor does not.
    QColor realBackgroundColor() const { return m_realBackgroundColor; }
    void setRealBackgroundColor(const QColor& color) { m_realBackgroundColor = color; }
    /// Rectangles of the edited cell and of its button, in the editor's parent's coordinates.
    QRect cellRect() const { return m_cellRect; }
    void setCellRect(const QRect& rect) { m_cellRect = rect; }
    QRect buttonRect() const { return m_buttonRect; }
    void setButtonRect(const QRect& rect) { m_buttonRect = rect; }
    /// Set by a pop-up about to open from the edited cell: the next focus loss does not end editing.
    bool popUpWillShow = false;

    PLTextViewSelectionDelegate* selectionDelegate() const { return m_selectionDelegate; }
    void setSelectionDelegate(PLTextViewSelectionDelegate* delegate) { m_selectionDelegate = delegate; }
    PLTextViewButtonDelegate* buttonDelegate() const { return m_buttonDelegate; }
    void setButtonDelegate(PLTextViewButtonDelegate* delegate) { m_buttonDelegate = delegate; }
    PLTextViewCommandDelegate* commandDelegate() const { return m_commandDelegate; }
    void setCommandDelegate(PLTextViewCommandDelegate* delegate) { m_commandDelegate = delegate; }

    /// Whether the editor lets the focus go without ending the edit, for a focus loss with `reason` and,
    /// for a mouse press, the press position in the parent's coordinates. Clears `popUpWillShow`.
    /// Answers: KeepEditing (a press in the cell), LetGo (a pop-up or the cell's button: the focus moves,
    /// the edit stays), EndEditing (everything else).
    enum class FocusLoss { KeepEditing, LetGo, EndEditing };
    FocusLoss focusLoss(Qt::FocusReason reason, const QPoint* pressInParent);

    bool isOpaqueEditor() const;

    void copyCommand();
    void cutCommand();
    void pasteCommand();

    void setContinuousSpellCheckingEnabled(bool enabled);
    bool isContinuousSpellCheckingEnabled() const { return m_spellChecking; }
    void setGrammarCheckingEnabled(bool enabled);
    bool isGrammarCheckingEnabled() const { return m_grammarChecking; }
    void setAutomaticSpellingCorrectionEnabled(bool enabled);
    bool isAutomaticSpellingCorrectionEnabled() const { return m_spellingCorrection; }

    /// Called when the focus left and the edit ends.
    std::function<void()> onEditingShouldEnd;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QColor m_realBackgroundColor;
    QRect m_cellRect;
    QRect m_buttonRect;
    PLTextViewSelectionDelegate* m_selectionDelegate = nullptr;
    PLTextViewButtonDelegate* m_buttonDelegate = nullptr;
    PLTextViewCommandDelegate* m_commandDelegate = nullptr;
    bool m_spellChecking = false;
    bool m_grammarChecking = false;
    bool m_spellingCorrection = false;
};
