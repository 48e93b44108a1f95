#pragma once

#include "format/ui/PLFormatViewBaseController.h"

class PLCollapseablePanelController;
class QPushButton;

/// The page of the Views group: the project's theme and font family, the five colours of every view at
/// once (or the pickers' multiple state where the views disagree) and the reset of all formats.
class PLFormatViewGeneralController : public PLFormatViewBaseController
{
public:
    explicit PLFormatViewGeneralController(QWidget* parent = nullptr);
    ~PLFormatViewGeneralController() override;

    void setupView() override;
    void refreshData() override;
    void initInputs();
    void clearInputs();

    /// One colour for every view configuration of the project, one notification, one undo step.
    void setDocumentColor(const PLColorPtr& color);
    void setAttentionColor(const PLColorPtr& color);
    void setGridColor(const PLColorPtr& color);
    void setTodayColor(const PLColorPtr& color);
    void setWorkfreeColor(const PLColorPtr& color);
    /// Every configuration, the standard styles, the font family and the theme back to their defaults, as
    /// one undo step.
    void onBtnResetClicked();

    enum ColorKind { Document, Attention, Grid, Today, Workfree, ColorKindCount };
    PLColorPicker* colorPicker(ColorKind kind) const { return m_pickers[kind]; }
    QComboBox* pbTheme() const { return m_pbTheme; }
    QComboBox* pbFontFamily() const { return m_pbFontFamily; }
    QPushButton* btnReset() const { return m_btnReset; }
    PLCollapseablePanelController* cpcGeneral() const { return m_cpcGeneral; }
    PLCollapseablePanelController* cpcColors() const { return m_cpcColors; }

private:
    void onColorChanged(ColorKind kind);
    void setColor(ColorKind kind, const PLColorPtr& color);

    PLCollapseablePanelController* m_cpcGeneral = nullptr;
    PLCollapseablePanelController* m_cpcColors = nullptr;
    QComboBox* m_pbTheme = nullptr;
    QComboBox* m_pbFontFamily = nullptr;
    PLColorPicker* m_pickers[ColorKindCount] = {};
    QPushButton* m_btnReset = nullptr;
    std::shared_ptr<PLContentViewDisplayConfig> m_defaultCfg;
};

/// The colour of the kind in the configuration (document, attention, grid, today, work-free).
PLColorPtr plFormatConfigColor(const PLContentViewDisplayConfig& config, int kind);
/// Sets the colour of the kind through the configuration's setter.
void plFormatSetConfigColor(PLContentViewDisplayConfig& config, int kind, const PLColorPtr& color);
