#pragma once

#include "platform/PLNotificationCenter.h"

#include <QColor>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

/// The 29-point bar of small buttons under a list or table. While any text is edited and its window is
/// active (with no dialog open on it), its buttons are disabled; afterwards each gets back its own state.
class PLFooterView : public QWidget
{
public:
    explicit PLFooterView(QWidget* parent = nullptr);

    static int standardHeight() { return 29; }

    /// The buttons' parent: the footer, or its background view in the source-list and effect modes.
    QWidget* buttonParent() const { return m_buttonParent; }
    bool drawBorderLine() const { return m_drawBorderLine; }
    void setDrawBorderLine(bool draw);
    bool drawBackground() const { return m_drawBackground; }
    void setDrawBackground(bool draw);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    bool isSourceList() const { return m_isSourceList; }
    /// Moves the buttons onto a background view (one way: turning it off clears the flag only).
    void setIsSourceList(bool sourceList);
    bool useVisualEffectView() const { return m_useVisualEffectView; }
    void setUseVisualEffectView(bool use);
    bool isOpaqueFooter() const;

    /// Whether the footer's window counts as the main window without a sheet, for the editing lock.
    virtual bool windowIsMainWithoutSheet() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void moveButtonsOntoBackground();
    void adjustBackgroundView();
    void textDidBeginEditing();
    void textDidEndEditing();

    bool m_hadBegin = false;
    QPointer<QWidget> m_buttonParent;
    QPointer<QWidget> m_backgroundView;
    bool m_drawBorderLine = false;
    bool m_drawBackground = false;
    bool m_isSourceList = false;
    bool m_useVisualEffectView = false;
    QColor m_backgroundColor;
    PLObserverToken m_beginObserver;
    PLObserverToken m_endObserver;
};

/// A scroll area that keeps a footer along its bottom edge, inside its border: the footer stands 1 point in
/// from the left, right and bottom edges, and the viewport gives up the footer's height plus 1.
class PLFooterScrollView : public QScrollArea
{
public:
    explicit PLFooterScrollView(QWidget* parent = nullptr);

    QWidget* footerView() const { return m_footerView; }
    /// Replaces the footer (removing the previous one); null removes it.
    void setFooterView(QWidget* footer);
    /// Takes the footer out without destroying it (a footer that moves to another scroll view); the
    /// caller owns the answer, which is hidden and has no parent.
    QWidget* takeFooterView();
    /// The footer's frame for the current size.
    QRect footerFrame() const;
    int reservedHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void tile();
    QPointer<QWidget> m_footerView;
};
