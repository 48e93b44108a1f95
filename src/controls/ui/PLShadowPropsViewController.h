#pragma once

#include "foundation/PLShadow.h"
#include "styles/PLColor.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class PLSlider;

/// Told of the pane's changes: `updateGui` refreshes what shows the shadow, `shadowDidChange` follows a
/// change the user made.
class PLShadowPropsViewDelegate
{
public:
    virtual ~PLShadowPropsViewDelegate() = default;
    virtual void updateGui() = 0;
    virtual void shadowDidChange() = 0;
};

/// The shadow pane of the shadow picker's menu: enable, angle (slider and field), offset, blur and
/// opacity. Every change the user makes goes to the delegate at once; a shadow set from outside only
/// refreshes it. Angles follow the shadow maths of `PLShadowGeometry` (y-up offsets, clockwise from up).
class PLShadowPropsViewController : public QWidget
{
public:
    explicit PLShadowPropsViewController(QWidget* parent = nullptr);

    const PLShadow& defaultShadow() const { return m_defaultShadow; }
    /// None: the built-in default.
    void setDefaultShadow(const std::optional<PLShadow>& shadow);
    const std::optional<PLShadow>& currentShadow() const { return m_currentShadow; }
    /// Fills the pane; tells the delegate only `updateGui`.
    void setCurrentShadow(const std::optional<PLShadow>& shadow);
    const PLColorPtr& shadowColor() const { return m_shadowColor; }
    /// A colour from the matrix: the shadow takes it at the pane's opacity.
    void setShadowColor(const PLColorPtr& color);
    PLShadowPropsViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PLShadowPropsViewDelegate* delegate) { m_delegate = delegate; }

    QCheckBox* cbEnableShadow() const { return m_enableShadow; }
    PLSlider* angleSlider() const { return m_angle; }
    QLineEdit* angleField() const { return m_angleField; }
    PLSlider* offsetSlider() const { return m_offset; }
    PLSlider* blurSlider() const { return m_blur; }
    PLSlider* opacitySlider() const { return m_opacity; }

    /// Offsets and blur are set in tenths of a point, angles in tenths of a degree.
    static constexpr int sliderScale = 10;

    void onShadowEnable();
    void onShadowAngelChanged();
    void onShadowOffsetChanged();
    void onShadowBlurRadiusChanged();
    void onShadowOpacityChanged();

private:
    void initView(bool enabled);
    void changed();
    void applyAngleAndLength();
    double sliderValue(const PLSlider* slider) const;
    void setSliderValue(PLSlider* slider, double value);

    PLShadow m_defaultShadow;
    std::optional<PLShadow> m_currentShadow;
    PLColorPtr m_shadowColor;
    PLShadowPropsViewDelegate* m_delegate = nullptr;
    QCheckBox* m_enableShadow = nullptr;
    PLSlider* m_angle = nullptr;
    QLineEdit* m_angleField = nullptr;
    PLSlider* m_offset = nullptr;
    PLSlider* m_blur = nullptr;
    PLSlider* m_opacity = nullptr;
    bool m_filling = false;
};
