/*
 * Edits one optional shadow through a check box and four sliders. A user's change goes from the
 * widget's signal to its handler, which writes into the current shadow and then tells the
 * delegate. A shadow set in code goes the other way: initView fills the widgets from it, with
 * m_filling raised so that the slider signals do not write back. The optional is empty while the
 * shadow is off, and the slider handlers then return without telling anyone.
 */
#include "controls/ui/PLShadowPropsViewController.h"

#include "controls/PLShadowGeometry.h"
#include "controls/ui/PLSlider.h"
#include "platform/PLLocalizedString.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

QString shadowPaneString(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key));
}

PLSlider* shadowSlider(int minimum, int maximum)
{
    auto* slider = new PLSlider(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    return slider;
}

} // namespace

// Sliders hold whole numbers, so 0 to 3599 stands for 0.0 to 359.9 degrees and 0 to 200 for 0.0 to
// 20.0 points. Opacity alone is unscaled, in whole percent.
PLShadowPropsViewController::PLShadowPropsViewController(QWidget* parent)
    : QWidget(parent)
    , m_defaultShadow(PLShadowGeometry::defaultShadow())
    , m_enableShadow(new QCheckBox(shadowPaneString("Enable")))
    , m_angle(shadowSlider(0, 3599))
    , m_angleField(new QLineEdit)
    , m_offset(shadowSlider(0, 20 * sliderScale))
    , m_blur(shadowSlider(0, 20 * sliderScale))
    , m_opacity(shadowSlider(0, 100))
{
    m_angleField->setReadOnly(true);
    m_angleField->setFixedWidth(44);
    auto* form = new QFormLayout(this);
    form->addRow(shadowPaneString("Shadow"), m_enableShadow);
    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(m_angle);
    angleRow->addWidget(m_angleField);
    form->addRow(shadowPaneString("Angle"), angleRow);
    form->addRow(shadowPaneString("Offset"), m_offset);
    form->addRow(shadowPaneString("Blur"), m_blur);
    form->addRow(shadowPaneString("Opacity"), m_opacity);
    // clicked comes only from the user, while setChecked in setCurrentShadow does not emit it.
    // Setting a shadow in code therefore never runs onShadowEnable.
    QObject::connect(m_enableShadow, &QCheckBox::clicked, this, [this] { onShadowEnable(); });
    // valueChanged also fires when code moves a slider, so each slider connection checks
    // m_filling. Without it, filling the pane would write half-updated slider values into the
    // shadow.
    QObject::connect(m_angle, &QSlider::valueChanged, this, [this] {
        if (!m_filling)
            onShadowAngelChanged();
    });
    QObject::connect(m_offset, &QSlider::valueChanged, this, [this] {
        if (!m_filling)
            onShadowOffsetChanged();
    });
    QObject::connect(m_blur, &QSlider::valueChanged, this, [this] {
        if (!m_filling)
            onShadowBlurRadiusChanged();
    });
    QObject::connect(m_opacity, &QSlider::valueChanged, this, [this] {
        if (!m_filling)
            onShadowOpacityChanged();
    });
    initView(false);
}

// An angle slider at 1234 reads as 123.4 degrees; an opacity slider at 45 reads as 45.
double PLShadowPropsViewController::sliderValue(const PLSlider* slider) const
{
    return slider == m_opacity ? double(slider->value()) : double(slider->value()) / sliderScale;
}

void PLShadowPropsViewController::setSliderValue(PLSlider* slider, double value)
{
    // Values from a file or the panel are clamped to the slider's range.
    const double scaled = slider == m_opacity ? value : value * sliderScale;
    // A blur of 2.34 becomes 23, shown as 2.3, and a blur of 25 becomes 250 and stops at 200. Only
    // the slider is limited: the shadow keeps its own value until a handler writes it.
    slider->setValue(std::clamp(int(std::lround(scaled)), slider->minimum(), slider->maximum()));
}

// Leaves the current shadow alone; the new default counts the next time the shadow is switched on.
void PLShadowPropsViewController::setDefaultShadow(const std::optional<PLShadow>& shadow)
{
    m_defaultShadow = shadow.value_or(PLShadowGeometry::defaultShadow());
}

// When disabled, or without a shadow, the sliders keep their last positions and are only greyed
// out.
void PLShadowPropsViewController::initView(bool enabled)
{
    m_filling = true;
    for (PLSlider* slider : { m_angle, m_offset, m_blur, m_opacity })
        slider->setEnabled(enabled);
    m_angleField->setEnabled(enabled);
    if (enabled && m_currentShadow) {
        const PLShadow& shadow = *m_currentShadow;
        // An invalid colour has no opacity of its own to show, so the slider stands at 30 percent.
        setSliderValue(m_opacity, shadow.color.isValid() ? shadow.color.alphaF() * 100.0 : 30.0);
        setSliderValue(m_blur, shadow.blurRadius);
        setSliderValue(m_offset, PLShadowGeometry::lengthOfOffset(shadow.offset));
        const double angle = PLShadowGeometry::angleForOffset(shadow.offset);
        setSliderValue(m_angle, angle);
        m_angleField->setText(QString::number(angle, 'f', 0));
    }
    m_filling = false;
}

void PLShadowPropsViewController::changed()
{
    if (m_delegate != nullptr) {
        // The views are refreshed before the change is announced, so code run by shadowDidChange
        // finds them already up to date.
        m_delegate->updateGui();
        m_delegate->shadowDidChange();
    }
}

void PLShadowPropsViewController::setCurrentShadow(const std::optional<PLShadow>& shadow)
{
    m_currentShadow = shadow;
    m_enableShadow->setChecked(shadow.has_value());
    initView(shadow.has_value());
    if (m_delegate != nullptr)
        m_delegate->updateGui();
}

void PLShadowPropsViewController::onShadowEnable()
{
    if (m_enableShadow->isChecked()) {
        if (!m_currentShadow)
            m_currentShadow = m_defaultShadow;
    } else {
        // The edited values are dropped here, so switching on again starts from the default
        // shadow.
        m_currentShadow.reset();
    }
    initView(m_enableShadow->isChecked());
    changed();
}

// Angle and length together make up the offset, so moving either slider recomputes it from both.
// The callers must first check that there is a current shadow, as it is dereferenced here.
void PLShadowPropsViewController::applyAngleAndLength()
{
    const double angle = sliderValue(m_angle);
    m_currentShadow->offset = PLShadowGeometry::offsetForAngle(angle, sliderValue(m_offset));
    m_angleField->setText(QString::number(angle, 'f', 0));
}

void PLShadowPropsViewController::onShadowAngelChanged()
{
    if (!m_currentShadow)
        return;
    applyAngleAndLength();
    changed();
}

void PLShadowPropsViewController::onShadowOffsetChanged()
{
    if (!m_currentShadow)
        return;
    applyAngleAndLength();
    changed();
}

void PLShadowPropsViewController::onShadowBlurRadiusChanged()
{
    if (!m_currentShadow)
        return;
    m_currentShadow->blurRadius = sliderValue(m_blur);
    changed();
}

void PLShadowPropsViewController::onShadowOpacityChanged()
{
    if (!m_currentShadow)
        return;
    // Only the opacity changes and the hue stays: 45 on the slider gives an alpha of 0.45. An
    // invalid colour becomes black first.
    QColor color = m_currentShadow->color.isValid() ? m_currentShadow->color : QColor(Qt::black);
    color.setAlphaF(float(sliderValue(m_opacity) / 100.0));
    m_currentShadow->color = color;
    changed();
}

void PLShadowPropsViewController::setShadowColor(const PLColorPtr& color)
{
    // The colour is remembered even while the shadow is off, but only an existing shadow is
    // recoloured.
    m_shadowColor = color;
    if (!m_currentShadow)
        return;
    QColor picked = color != nullptr ? color->color() : QColor(Qt::black);
    // Replaces whatever alpha the picked colour brought with it; a null colour counts as black.
    picked.setAlphaF(float(sliderValue(m_opacity) / 100.0));
    m_currentShadow->color = picked;
    changed();
}
