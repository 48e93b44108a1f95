#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <functional>

/// A text field that grows with its text while it has the keyboard, and keeps the grown size when the
/// editing ends by Return; Tab or a click elsewhere shrinks it back to its default height. The wrapping
/// form grows downward; with wrapping off it grows to the right.
class PLExpandingTextField : public QPlainTextEdit
{

public:
    explicit PLExpandingTextField(QWidget* parent = nullptr);

    double defaultHeight() const { return m_defaultHeight; }
    void setDefaultHeight(double height);
    bool wraps() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
    void setWraps(bool wraps);
    /// True while the field has the keyboard (or kept it through Return) and so follows its text.
    bool growsWhileEditing() const { return m_growsWhileEditing; }

    /// The size the text needs: width and max(default height, text height + 5) when wrapping; text width
    /// + 4 and max(default height, frame height) when not. Empty or blank text needs only the default.
    QSize neededSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// Called when the editing ends (Return, or the keyboard went elsewhere).
    void setOnEditingFinished(std::function<void()> callback) { m_onEditingFinished = std::move(callback); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void textDidChange();
    int textHeight() const;
    int textWidth() const;

    std::function<void()> m_onEditingFinished;
    double m_defaultHeight = 22;
    bool m_growsWhileEditing = false;
};
