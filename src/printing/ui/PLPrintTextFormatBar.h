#pragma once

#include "printing/ui/PLPrintTokenTextView.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QMenu;
class QToolButton;

/// The bar shown while a header, footer or legend text is edited: the insert-field popup, the Font menu
/// (Show Fonts…, Bigger, Smaller), Show Colours… and the Text menu with the four alignments. It offers only
/// what the stored texts keep (font, colour, alignment). Its controls never take the focus, so that using
/// them does not end the edit; its dialogs apply to the editor that opened them.
class PLPrintTextFormatBar : public QWidget
{
public:
    explicit PLPrintTextFormatBar(QWidget* parent = nullptr);
    ~PLPrintTextFormatBar() override;

    void setEditor(PLPrintTokenTextView* editor);
    PLPrintTokenTextView* editor() const { return m_editor; }
    /// The bar's own widgets, its menus and its dialogs: the focus going there keeps the edit open.
    bool ownsWidget(const QWidget* widget) const;

    QComboBox* insertFieldPopup() const { return m_insertField; }
    QMenu* fontMenu() const { return m_fontMenu; }
    QMenu* textMenu() const { return m_textMenu; }
    QFontDialog* fontDialog() const { return m_fontDialog; }
    QColorDialog* colorDialog() const { return m_colorDialog; }

    /// The insert popup's action: inserts the chosen field into the editor and returns to the first item.
    void onInsertField(int index);
    void showFonts();
    void showColors();
    /// Makes the selection's fonts (tokens included) bigger or smaller by one point.
    void changeFontSize(double delta);
    void setAlignment(Qt::Alignment alignment);

    /// The popup's items: the title, then a separator for "-" or the field's caption with its name.
    static void fillInsertFieldPopup(QComboBox* popup);

private:
    QPointer<PLPrintTokenTextView> m_editor;
    QComboBox* m_insertField = nullptr;
    QToolButton* m_fontButton = nullptr;
    QToolButton* m_colorButton = nullptr;
    QToolButton* m_textButton = nullptr;
    QMenu* m_fontMenu = nullptr;
    QMenu* m_textMenu = nullptr;
    QPointer<QFontDialog> m_fontDialog;
    QPointer<QColorDialog> m_colorDialog;
};
