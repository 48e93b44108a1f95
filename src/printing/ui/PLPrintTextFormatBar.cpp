/*
 * Changes the text of one editor at a time through a row of buttons, menus and dialogs. The editor
 * is held weakly, and without one the actions leave all text alone. Size, alignment and fields act
 * at once, while the font and colour dialogs are made on first use, kept, and bound anew to the
 * current editor whenever they are opened. The code that watches the focus can ask the bar which
 * widgets belong to it.
 */
#include "printing/ui/PLPrintTextFormatBar.h"

#include "platform/PLLocalizedString.h"
#include "printing/PLPrintInfo.h"
#include "printing/PLPrintTokenAttachmentCell.h"
#include "printing/ui/PLPrintTokenTextView.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <algorithm>

namespace {

QString formatBarText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), QLatin1String(key));
}

} // namespace

PLPrintTextFormatBar::PLPrintTextFormatBar(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    m_insertField = new QComboBox(this);
    fillInsertFieldPopup(m_insertField);
    // The activated signal comes only from a choice by the user, so the reset to item 0 in
    // onInsertField does not call the handler again.
    QObject::connect(m_insertField, &QComboBox::activated, this, [this](int index) { onInsertField(index); });

    m_fontMenu = new QMenu(formatBarText("Font"), this);
    m_fontMenu->addAction(formatBarText("ShowFonts"), this, [this] { showFonts(); });
    m_fontMenu->addAction(formatBarText("Bigger"), this, [this] { changeFontSize(1); });
    m_fontMenu->addAction(formatBarText("Smaller"), this, [this] { changeFontSize(-1); });
    m_fontButton = new QToolButton(this);
    m_fontButton->setText(formatBarText("Font"));
    m_fontButton->setMenu(m_fontMenu);
    m_fontButton->setPopupMode(QToolButton::InstantPopup);

    m_colorButton = new QToolButton(this);
    m_colorButton->setText(formatBarText("ShowColors"));
    QObject::connect(m_colorButton, &QToolButton::clicked, this, [this] { showColors(); });

    m_textMenu = new QMenu(formatBarText("Text"), this);
    m_textMenu->addAction(formatBarText("AlignLeft"), this, [this] { setAlignment(Qt::AlignLeft); });
    m_textMenu->addAction(formatBarText("Center"), this, [this] { setAlignment(Qt::AlignHCenter); });
    m_textMenu->addAction(formatBarText("Justify"), this, [this] { setAlignment(Qt::AlignJustify); });
    m_textMenu->addAction(formatBarText("AlignRight"), this, [this] { setAlignment(Qt::AlignRight); });
    m_textButton = new QToolButton(this);
    m_textButton->setText(formatBarText("Text"));
    m_textButton->setMenu(m_textMenu);
    m_textButton->setPopupMode(QToolButton::InstantPopup);

    for (QWidget* control :
        std::initializer_list<QWidget*> { m_insertField, m_fontButton, m_colorButton, m_textButton }) {
        control->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(control);
    }
    layout->addStretch();
}

PLPrintTextFormatBar::~PLPrintTextFormatBar()
{
    // The dialogs are children of the window, not of the bar, and would outlive it. If the window
    // went first, the pointers are null and the deletes do nothing.
    delete m_fontDialog.data();
    delete m_colorDialog.data();
}

void PLPrintTextFormatBar::fillInsertFieldPopup(QComboBox* popup)
{
    popup->clear();
    // The title takes index 0 and carries no data; onInsertField relies on both to tell it from a
    // field.
    popup->addItem(formatBarText("InsertField"));
    for (const QString& name : PLPrintInfo::printFieldNamesForUi()) {
        // Separators take up an index too: a "-" as the third name lands at index 3, after the
        // title and two fields. They carry no field name either.
        if (name == QLatin1String("-"))
            popup->insertSeparator(popup->count());
        else
            popup->addItem(PLPrintTokenAttachmentCell::caption(name), name);
    }
    popup->setCurrentIndex(0);
}

void PLPrintTextFormatBar::setEditor(PLPrintTokenTextView* editor)
{
    m_editor = editor;
}

bool PLPrintTextFormatBar::ownsWidget(const QWidget* widget) const
{
    if (!widget)
        return false;
    if (widget == this || isAncestorOf(widget))
        return true;
    // Menus, dialogs and the popup's list are windows of their own, and isAncestorOf does not look
    // across windows, so each is asked separately. The dialogs are null until first shown.
    for (const QWidget* own : std::initializer_list<const QWidget*> {
             m_fontDialog.data(), m_colorDialog.data(), m_fontMenu, m_textMenu, m_insertField->view() }) {
        if (own && (widget == own || own->isAncestorOf(widget)))
            return true;
    }
    return false;
}

void PLPrintTextFormatBar::onInsertField(int index)
{
    const QString name = m_insertField->itemData(index).toString();
    if (index > 0 && !name.isEmpty() && m_editor) {
        m_editor->insertToken(name);
        m_editor->setFocus(Qt::OtherFocusReason);
    }
    // Runs after an ignored choice as well, so the popup goes back to its title in either case.
    m_insertField->setCurrentIndex(0);
}

void PLPrintTextFormatBar::showFonts()
{
    if (!m_editor)
        return;
    if (!m_fontDialog) {
        m_fontDialog = new QFontDialog(window());
        // The dialog is only hidden when closed, so the next call finds it again.
        m_fontDialog->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // The dialog stays open after this method returns. The lambda therefore holds a weak pointer
    // of its own: m_editor may change meanwhile, and the editor may be destroyed.
    QPointer<PLPrintTokenTextView> editor = m_editor;
    // Drops the connection of the previous opening. Without this, one chosen font would also be
    // applied to the editors of earlier openings.
    m_fontDialog->disconnect(this);
    m_fontDialog->setCurrentFont(editor->currentCharFormat().font());
    QObject::connect(m_fontDialog, &QFontDialog::fontSelected, this, [editor](const QFont& font) {
        if (!editor)
            return;
        QTextCharFormat format;
        // Takes over only the properties set explicitly in the font, so that its defaults do not
        // overwrite the text's other attributes.
        format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
        // Merging keeps what makes a token a token.
        editor->mergeCurrentCharFormat(format);
        editor->setFocus(Qt::OtherFocusReason);
    });
    m_fontDialog->open();
}

void PLPrintTextFormatBar::showColors()
{
    if (!m_editor)
        return;
    if (!m_colorDialog)
        m_colorDialog = new QColorDialog(window());
    QPointer<PLPrintTokenTextView> editor = m_editor;
    // As with the fonts, the earlier connection must go before the dialog is bound to the current
    // editor.
    m_colorDialog->disconnect(this);
    m_colorDialog->setCurrentColor(editor->currentCharFormat().foreground().color());
    QObject::connect(m_colorDialog, &QColorDialog::colorSelected, this, [editor](const QColor& color) {
        if (!editor)
            return;
        QTextCharFormat format;
        format.setForeground(color);
        editor->mergeCurrentCharFormat(format);
        editor->setFocus(Qt::OtherFocusReason);
    });
    m_colorDialog->open();
}

// Without a selection only the typing format changes; with one, the characters are handled singly,
// because a mixed selection has no common size to start from.
void PLPrintTextFormatBar::changeFontSize(double delta)
{
    if (!m_editor)
        return;
    QTextCursor cursor = m_editor->textCursor();
    if (!cursor.hasSelection()) {
        QTextCharFormat format;
        const double size = m_editor->currentCharFormat().font().pointSizeF();
        // A font sized in pixels reports a point size of -1 and counts as 12, so one step down
        // gives 11. The lower bound keeps a size of 1 at 1.
        format.setFontPointSize(std::max(1.0, (size > 0 ? size : 12.0) + delta));
        m_editor->mergeCurrentCharFormat(format);
        return;
    }
    // Each character keeps its own size, one point bigger or smaller.
    cursor.beginEditBlock();
    const int end = cursor.selectionEnd();
    // Changing formats moves no text, so the positions stay valid throughout: a selection from 4
    // to 7 visits 4, 5 and 6.
    for (int position = cursor.selectionStart(); position < end; ++position) {
        QTextCursor one(m_editor->document());
        one.setPosition(position);
        // charFormat reads the character before the cursor, so the cursor has to stand behind the
        // character whose size is wanted.
        one.setPosition(position + 1, QTextCursor::KeepAnchor);
        const double size = one.charFormat().font().pointSizeF();
        QTextCharFormat format;
        format.setFontPointSize(std::max(1.0, (size > 0 ? size : 12.0) + delta));
        one.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

void PLPrintTextFormatBar::setAlignment(Qt::Alignment alignment)
{
    if (m_editor)
        m_editor->setAlignment(alignment);
}
