#pragma once

#include "platform/PLCoding.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <iosfwd>
#include <memory>

class PLArchivedColor;
class PLColor;
class QPainter;

using PLColorPtr = std::shared_ptr<PLColor>;

/// The colour value of the model: a grey level or RGBA components kept as doubles, with the QColor that
/// drawing uses. A value never changes after it is made, so owners share it freely; a missing colour is a
/// null pointer.
class PLColor : public PLCoding, public std::enable_shared_from_this<PLColor>
{
public:
    /// Every component 0, not grey (what an archive reader fills in).
    PLColor();

    static PLColorPtr colorWithRed(double red, double green, double blue, double alpha);
    static PLColorPtr colorWithCalibratedWhite(double white, double alpha);
    /// Wraps a drawing colour; null for an invalid colour.
    static PLColorPtr colorWithColor(const QColor& color);
    /// Wraps a colour as older archives hold it; a pattern keeps no RGB form. Null for an invalid one.
    static PLColorPtr colorWithColor(const PLArchivedColor& color);
    /// Wraps a QColor, a PLArchivedColor or a PLColor held by the variant; null for anything else.
    static PLColorPtr colorWithColor(const QVariant& color);

    static PLColorPtr blackColor();
    static PLColorPtr darkGrayColor();
    static PLColorPtr grayColor();
    static PLColorPtr lightGrayColor();
    static PLColorPtr whiteColor();
    static PLColorPtr clearColor();
    static PLColorPtr redColor();
    static PLColorPtr greenColor();
    static PLColorPtr blueColor();
    static PLColorPtr cyanColor();
    static PLColorPtr yellowColor();
    static PLColorPtr magentaColor();
    static PLColorPtr orangeColor();
    static PLColorPtr purpleColor();
    static PLColorPtr brownColor();

    /// A new value of the same kind and components (not sharing the drawing colour).
    PLColorPtr copy() const;

    bool isGrayScale() const { return m_isGrayScale; }
    double whiteComponent() const { return m_white; }
    double redComponent() const { return m_red; }
    double greenComponent() const { return m_green; }
    double blueComponent() const { return m_blue; }
    double alphaComponent() const { return m_alpha; }
    /// False for a wrapped colour that has no RGB form (a pattern).
    bool hasRGBForm() const { return m_hasRGBForm; }
    /// The colour to draw with.
    const QColor& color() const { return m_color; }

    /// Makes the colour the painter's fill and stroke colour; setFill and setStroke set one of them.
    void set(QPainter& painter) const;
    void setFill(QPainter& painter) const;
    void setStroke(QPainter& painter) const;

    /// Same kind and the same components; a grey never equals an RGB colour.
    bool isEqual(const PLColor& other) const;
    bool operator==(const PLColor& other) const { return isEqual(other); }

    /// Brightness from 0 (black) to 255 (white), alpha ignored; 250 for a colour without RGB form.
    double darknessScore() const;
    /// Score below 125; false for a colour without RGB form.
    bool isDarkColor() const;
    /// Score of 125 or more; false for a colour without RGB form.
    bool isLightColor() const;
    /// Black on light colours and colours without RGB form, white on dark ones.
    PLColorPtr contrastingLabelColor() const;
    PLColorPtr contrastingBackgroundColor() const;
    /// Saturation lowered by 0.1 (not below 0); the receiver itself without RGB form.
    PLColorPtr lighterColor() const;
    /// Brightness times 0.97; the receiver itself without RGB form.
    PLColorPtr darkerColor() const;
    /// darkerColor for light colours, lighterColor for dark ones.
    PLColorPtr overlayColor() const;
    /// The opaque colour this colour shows when drawn over `base` (white when null), as a one-pixel
    /// bitmap with 8 bits per channel shows it.
    PLColorPtr compositedOver(const PLColorPtr& base) const;
    /// Each RGBA component (1 - fraction) * this + fraction * other; null when either has no RGB form.
    PLColorPtr blendedColorWithFraction(double fraction, const PLColorPtr& other) const;

    static bool supportsSecureCoding() { return true; }
    static QString className() { return QStringLiteral("PLColor"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    struct HSB
    {
        double hue = 0;
        double saturation = 0;
        double brightness = 0;
    };

    void setGray(double white, double alpha);
    void setRGB(double red, double green, double blue, double alpha);
    double red() const { return m_isGrayScale ? m_white : m_red; }
    double green() const { return m_isGrayScale ? m_white : m_green; }
    double blue() const { return m_isGrayScale ? m_white : m_blue; }
    HSB hsb() const;
    PLColorPtr withHSB(const HSB& value) const;
    PLColorPtr self() const;

    bool m_isGrayScale = false;
    double m_white = 0;
    double m_red = 0;
    double m_green = 0;
    double m_blue = 0;
    double m_alpha = 0;
    bool m_hasRGBForm = true;
    QColor m_color;
};

/// The colour blended with fraction 0.8 toward opaque white (each component 0.2 * c + 0.8), as the
/// styles' default fills are; null for null.
PLColorPtr defaultFillColor(const PLColorPtr& color);

/// The colour to draw with: the colour's, or the fallback where there is none.
QColor colorOrFallback(const PLColorPtr& color, const QColor& fallback);
/// The selection's blue: the outline of a selected box or card, darker than their own lines.
QColor selectionHighlightColor();
/// The fill of a selected box or card: its own fill tinted a fifth toward the selection's blue, so that the text
/// on it stays about as readable as on the fill itself (a darkened fill leaves dark and red texts unreadable).
QColor selectedFillColor(const QColor& fill);

/// Both null, or both present and equal.
bool colorsEqual(const PLColorPtr& a, const PLColorPtr& b);

/// The colour under `key` of an archive: a PLColor, or a colour in the system's own form (older
/// archives), wrapped; null when missing. Any other value fails the archive.
PLColorPtr decodeColor(PLArchiveReader& coder, const QString& key);

void PrintTo(const PLColor& color, std::ostream* os);
