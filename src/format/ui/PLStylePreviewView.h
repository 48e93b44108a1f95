#pragma once

#include "format/PLStylePreviewLayout.h"
#include "styles/PLStyle.h"

#include <QWidget>

#include <memory>

class PLCollapseablePanelController;
class PLContentViewDisplayConfig;
class PLTask;

/// A style on sample content: a table row with sample text, the Gantt bar of a sample task and its
/// network box, one under the other, each in the style and on the view's background. The sample task
/// takes the style's project for its formatters but never joins that project's tasks, and the preview
/// lays out nothing but its three parts.
class PLStylePreviewView : public QWidget
{
public:
    explicit PLStylePreviewView(QWidget* parent = nullptr);
    ~PLStylePreviewView() override;

    const PLStylePtr& style() const { return m_style; }
    /// Keeps the style and redraws; the owner lays out again (`tile`) when the parts' sizes may change.
    void setStyle(const PLStylePtr& style);
    const std::shared_ptr<PLContentViewDisplayConfig>& displayConfig() const { return m_displayConfig; }
    void setDisplayConfig(const std::shared_ptr<PLContentViewDisplayConfig>& config);
    uint64_t visibleParts() const { return m_visibleParts; }
    void setVisibleParts(uint64_t parts);
    /// Lays the parts out and sets the view's height (and the panel's content height, height + 24).
    void tile();
    /// The height the last layout asked for.
    double heightConstraint() const { return m_layout.height; }
    PLCollapseablePanelController* cpc() const { return m_cpc; }
    void setCpc(PLCollapseablePanelController* cpc) { m_cpc = cpc; }

    const PLStylePreviewLayout& previewLayout() const { return m_layout; }
    const std::shared_ptr<PLTask>& demoTask() const { return m_demoTask; }
    const QString& sampleString() const { return m_sampleString; }
    /// Paints the preview into any painter at the view's present size.
    void render(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    std::shared_ptr<PLTask> m_demoTask;
    QString m_sampleString;
    PLStylePreviewLayout m_layout;
    uint64_t m_visibleParts = PLStylePreviewAllParts;
    PLStylePtr m_style;
    std::shared_ptr<PLContentViewDisplayConfig> m_displayConfig;
    PLCollapseablePanelController* m_cpc = nullptr;
};

/// The width of the sample task's bar: its first section's.
double plDemoBarWidth(const PLTask& task);
