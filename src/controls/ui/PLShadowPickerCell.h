#pragma once

#include "controls/ui/PLPopUpButton.h"
#include "controls/ui/PLShadowPropsViewController.h"

class PLColorMatrix;

/// The shadow pop-up button's behaviour: it shows "Enabled" or "None" with a sample bar; its menu holds
/// Default (0), Current (2), the shadow pane (4) and the Color submenu with the colour matrix (6). Every
/// change in the pane runs the action at once; a shadow set in code runs nothing.
class PLShadowPickerCell : public PLPopUpButton, public PLShadowPropsViewDelegate
{
public:
    static constexpr int defaultIndex = 0;
    static constexpr int currentIndex = 2;
    static constexpr int paneIndex = 4;
    static constexpr int colorIndex = 6;

    explicit PLShadowPickerCell(QWidget* parent = nullptr);

    PLShadowPropsViewController* propsViewController() const { return m_props; }
    bool haveDefaultShadow() const { return m_haveDefaultShadow; }
    const PLShadow& defaultShadow() const { return m_props->defaultShadow(); }
    void setDefaultShadow(const std::optional<PLShadow>& shadow);
    const std::optional<PLShadow>& currentShadow() const { return m_props->currentShadow(); }
    void setCurrentShadow(const std::optional<PLShadow>& shadow) { m_props->setCurrentShadow(shadow); }
    PLColorMatrix* colorMatrix() const { return m_matrix; }

    /// The 28 x 17 sample: a black bar (7, 7, 14, 3) over its shadow (a blurred, tinted copy moved by the
    /// offset, y-up), as the bars are drawn.
    static QImage menuImageWithShadow(const std::optional<PLShadow>& shadow);
    /// The 28 x 8 colour swatch of the Color entry.
    static QImage menuImageWithColor(const QColor& color);

    void updateGui() override;
    void shadowDidChange() override;

protected:
    QString displayedTitle() const override;
    QIcon displayedIcon() const override;

private:
    void buildShadowMenu();
    void onColorPicked();

    PLShadowPropsViewController* m_props = nullptr;
    PLColorMatrix* m_matrix = nullptr;
    QString m_displayedTitle;
    QIcon m_displayedIcon;
    bool m_haveDefaultShadow = false;
};
