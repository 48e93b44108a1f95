#pragma once

#include "platform/PLNotificationCenter.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class PLMiniToolbarView;
class PLSpinningProgressIndicator;

/// A small image (or image and title) button of a mini toolbar, always 22 points high. With a menu and no
/// action the menu opens at once below it; with both, a click sends the action and holding the button
/// 0.6 s opens the menu. A small down chevron marks a button with a menu.
class PLMiniToolbarButton : public QToolButton
{
public:
    explicit PLMiniToolbarButton(QWidget* parent = nullptr);

    void setPopupMenu(QMenu* menu);
    QMenu* popupMenu() const { return menu(); }
    /// The button's own action, sent on a click.
    void setAction(std::function<void()> action);
    bool hasAction() const { return bool(m_action); }
    bool showDownArrow() const { return m_showDownArrow; }
    void setShowDownArrow(bool show);
    PLMiniToolbarView* toolbarView() const { return m_toolbarView; }
    void setToolbarView(PLMiniToolbarView* toolbar) { m_toolbarView = toolbar; }
    /// The enabled state saved while text editing locks the toolbar.
    bool wasEnabled = false;

    QSize sizeHint() const override;
    /// The rectangle of the down chevron in a button rectangle (y-down).
    static QRectF downArrowRect(const QRectF& buttonRect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updatePopupMode();
    std::function<void()> m_action;
    bool m_showDownArrow = false;
    QPointer<PLMiniToolbarView> m_toolbarView;
};

/// A 1-point line in the separator colour, centred in a 5 x 13 view.
class PLMiniToolbarSeparator : public QWidget
{
public:
    explicit PLMiniToolbarSeparator(QWidget* parent = nullptr);
    bool enabled = false;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The thin strip of small controls above or below a sheet, chart or pane. Items are laid out by hand
/// from the left; those that do not lie wholly inside the button area leave the view and come back, in
/// order, when it widens. An optional search field takes the right end. While any text is edited and the
/// toolbar's window is active, its buttons are disabled, and afterwards each gets back its own state.
class PLMiniToolbarView : public QWidget
{
public:
    explicit PLMiniToolbarView(QWidget* parent = nullptr);
    ~PLMiniToolbarView() override;

    static int standardHeight() { return 30; }
    /// A 16-point template image of the application's bundled images, drawn in one colour.
    static QImage templateImage(const QString& name, const QColor& color = Qt::black);

    PLMiniToolbarButton* addButton(const QImage& image, const QString& toolTip, QMenu* menu = nullptr);
    PLMiniToolbarButton* addButton(const QImage& image, const QString& title, const QString& toolTip, QMenu* menu);
    PLMiniToolbarSeparator* addSeparator();
    PLMiniToolbarSeparator* insertSeparatorAt(int index);
    /// Inserts any view, keeping its size, vertically centred.
    void insertItem(QWidget* view, int index);
    void removeItem(QWidget* view);
    const QList<QPointer<QWidget>>& items() const { return m_items; }

    /// Lays the items out; called on every resize.
    virtual void updateVisibleItems();
    QRect buttonAreaRect() const;

    void setShowsSearchField(bool shows);
    bool showsSearchField() const;
    QLineEdit* searchField() const { return m_searchField; }

    bool buttonsVisible() const { return m_buttonsVisible; }
    void setButtonsVisible(bool visible);
    bool drawTopBorder() const { return m_drawTopBorder; }
    void setDrawTopBorder(bool draw);
    bool drawBottomBorder() const { return m_drawBottomBorder; }
    void setDrawBottomBorder(bool draw);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

    /// Shows a status text that hides itself after `statusHideDelayMs` (1.5 s); each call schedules its own
    /// hide.
    void showStatusString(const QString& text);
    void hideStatusString();
    void showProgressWithStatus(const QString& text);
    void hideProgress();
    QLabel* statusLabel() const { return m_statusLabel; }
    PLSpinningProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    int statusHideDelayMs = 1500;

    /// Whether the toolbar's window counts as the main window for the editing lock.
    virtual bool windowIsMain() const;
    bool editingLockActive() const { return m_hadBegin; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    /// A hook for subclasses, called at the end of every paint with the bounds.
    virtual void drawInterior(QPainter& painter, const QRect& bounds);
    /// Places an item at the next free x and adds it when it fits.
    void appendItem(QWidget* item);
    void placeItem(QWidget* item, double x);

private:
    void textDidBeginEditing();
    void textDidEndEditing();

    QList<QPointer<QWidget>> m_items;
    bool m_hadBegin = false;
    PLSpinningProgressIndicator* m_progressIndicator;
    QLabel* m_statusLabel;
    QLineEdit* m_searchField;
    bool m_drawTopBorder = false;
    bool m_drawBottomBorder = true;
    bool m_buttonsVisible = true;
    QColor m_backgroundColor;
    PLObserverToken m_beginObserver;
    PLObserverToken m_endObserver;
};
