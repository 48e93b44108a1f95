#pragma once

#include "controls/ui/PLCollapseableSections.h"
#include "styles/PLStyle.h"

#include <memory>

class PLContentViewDisplayConfig;
class PLDocumentInterface;
class PLProject;

/// The base of the entry page's style editors: a collapsible panel with the style it edits and the view it
/// is shown for (which may be missing), and the editor protocol the page drives. Hiding the panel forgets
/// both and empties the controls first.
class PLStyleEditBaseController : public PLCollapseablePanelController
{
public:
    explicit PLStyleEditBaseController(QObject* parent = nullptr);
    ~PLStyleEditBaseController() override;

    const PLStylePtr& currentStyle() const { return m_currentStyle; }
    void setCurrentStyle(const PLStylePtr& style) { m_currentStyle = style; }
    const std::shared_ptr<PLContentViewDisplayConfig>& currentConfig() const { return m_currentConfig; }
    void setCurrentConfig(const std::shared_ptr<PLContentViewDisplayConfig>& config) { m_currentConfig = config; }
    /// The style's document and project; null without a style.
    PLDocumentInterface* currentDocument() const;
    PLProject* currentProject() const;

    /// Fills the controls from the style.
    virtual void initInputs() { }
    /// Empties the controls.
    virtual void clearInputs() { }
    /// Arranges the panel for the present style and view.
    virtual void setupView() { }
    /// The page stopped showing the panel.
    virtual void viewDidHide() { }
    virtual void focusFirstControl() { }
    /// Fills the controls when a style is set, else empties them.
    virtual void refreshData();
    /// Forgets the style and the view, then empties the controls.
    void clearData();
    void setHidden(bool hidden) override;

private:
    PLStylePtr m_currentStyle;
    std::shared_ptr<PLContentViewDisplayConfig> m_currentConfig;
};
