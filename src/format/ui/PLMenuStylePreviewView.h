#pragma once

#include "format/PLStylePreviewLayout.h"
#include "styles/PLStyle.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class PLContentViewDisplayConfig;
class PLTask;
class QAction;

/// The widget of a menu item that shows a caption and a small preview of a style: the sample text for a
/// view with tables and without boxes, and a sample bar for a view with bars. Chosen, it blinks its
/// highlight on three ticks of a 50 ms timer and on the fourth sends the item's action (the item as
/// sender) and closes the menu. Qt's menus run the normal event loop, so the timer needs no special mode.
class PLMenuStylePreviewView : public QWidget
{
public:
    static constexpr int TickMs = 50;

    PLMenuStylePreviewView(const QString& caption, const PLStylePtr& style,
        const std::shared_ptr<PLContentViewDisplayConfig>& config, QAction* menuItem, QWidget* parent = nullptr);
    ~PLMenuStylePreviewView() override;

    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);
    const PLStylePtr& style() const { return m_style; }
    void setStyle(const PLStylePtr& style);
    const std::shared_ptr<PLContentViewDisplayConfig>& displayConfig() const { return m_displayConfig; }
    void setDisplayConfig(const std::shared_ptr<PLContentViewDisplayConfig>& config);
    QAction* menuItem() const { return m_menuItem; }

    bool isSelected() const { return m_isSelected; }
    int64_t fireTimes() const { return m_fireTimes; }
    const PLMenuStylePreviewLayout& previewLayout() const { return m_layout; }
    const QString& sampleString() const { return m_sampleString; }
    /// One tick of the dismiss sequence.
    void animateDismiss();
    /// Sends the item's action and closes its menu.
    void sendAction();
    void tile();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<PLTask> m_demoTask;
    QString m_sampleString;
    PLMenuStylePreviewLayout m_layout;
    bool m_isSelected = false;
    int64_t m_fireTimes = 0;
    QTimer m_timer;
    PLStylePtr m_style;
    std::shared_ptr<PLContentViewDisplayConfig> m_displayConfig;
    QString m_caption;
    QPointer<QAction> m_menuItem;
};
