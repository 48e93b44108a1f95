#pragma once

#include "styles/PLStyle.h"

#include <QObject>
#include <QPointer>

#include <memory>

class PLContentViewDisplayConfig;
class PLDocumentInterface;
class PLProject;
class QFrame;
class QWidget;

/// The base of the advanced style editor's part editors (cells, bars, boxes): a view whose content is
/// shown at its content height or folded to nothing, a line under it, the style and the view it edits, and
/// the editor protocol the advanced editor drives. A hidden part editor forgets its style and view.
class PLStyleEditAdvancedBaseController : public QObject
{
public:
    explicit PLStyleEditAdvancedBaseController(QObject* parent = nullptr);
    ~PLStyleEditAdvancedBaseController() override;

    QWidget* view() const { return m_view; }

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
    /// Prepares the editor for the present style.
    virtual void setupView() { }
    /// Fills the controls when a style is set, else empties them.
    virtual void refreshData();
    /// Forgets the style and the view, then empties the controls.
    void clearData();

    /// Hiding forgets the style and folds the content to nothing; showing gives it its content height.
    void setHidden(bool hidden);
    bool isHidden() const;
    double contentHeight() const { return m_contentHeight; }
    /// The height of the content when shown; applied at once while the editor is visible.
    void setContentHeight(double height);
    /// The content's present height (0 while hidden).
    double closingHeight() const { return m_closingHeight; }
    void setBottomLineVisible(bool visible);
    bool isBottomLineVisible() const;

protected:
    /// Puts the editor's controls into its view; the content height becomes what they need.
    void setContent(QWidget* content);
    /// The editor's controls.
    QWidget* content() const { return m_content; }

private:
    void setClosingHeight(double height);

    PLStylePtr m_currentStyle;
    std::shared_ptr<PLContentViewDisplayConfig> m_currentConfig;
    QPointer<QWidget> m_view;
    QWidget* m_contentArea = nullptr;
    QWidget* m_content = nullptr;
    QFrame* m_bottomLine = nullptr;
    double m_contentHeight = 0;
    double m_closingHeight = 0;
    /// Kept apart from the view's own state, which also counts a view not yet placed in a window.
    bool m_hidden = false;
};
