#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

/// The header area above a column's cards: it fills itself with its background colour and hands a
/// double click (the column's properties) and a context-menu request (the column menu) to its column.
class PLKanbanHeaderView : public QWidget
{
public:
    explicit PLKanbanHeaderView(QWidget* parent = nullptr);

    const std::optional<QColor>& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const std::optional<QColor>& color);

    /// Called on a double click with the left button.
    void setDoubleClickHandler(std::function<void()> handler) { m_doubleClick = std::move(handler); }
    /// Answers the column menu for a context-menu request; none shows nothing.
    void setMenuProvider(std::function<QMenu*()> provider) { m_menuProvider = std::move(provider); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::optional<QColor> m_backgroundColor;
    std::function<void()> m_doubleClick;
    std::function<QMenu*()> m_menuProvider;
};
