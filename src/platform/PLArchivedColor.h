#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

/// A colour as the system's colour class archives it: a colour space code with its components, or a
/// catalogue colour by name. Converts to QColor for drawing.
class PLArchivedColor
{
public:
    /// The stored colour space codes (`NSColorSpace`).
    enum Space : int {
        CalibratedRGB = 1,
        DeviceRGB = 2,
        CalibratedWhite = 3,
        DeviceWhite = 4,
        DeviceCMYK = 5,
        Catalog = 6,
        Pattern = 7,
        ComponentBased = 10,
    };

    PLArchivedColor() = default;

    static PLArchivedColor rgb(double red, double green, double blue, double alpha = 1.0, Space space = CalibratedRGB);
    static PLArchivedColor white(double white, double alpha = 1.0, Space space = CalibratedWhite);
    /// A colour of a named catalogue (for example "System", "controlColor"), with the colour to use
    /// where the catalogue is not known.
    static PLArchivedColor catalog(
        const QString& catalogName, const QString& colorName, const PLArchivedColor& fallback);
    static PLArchivedColor fromColor(const QColor& color);

    int space() const { return m_space; }
    void setSpace(int space) { m_space = space; }
    /// Components in the order of the space: r g b a, w a, c m y k a; alpha may be missing (1).
    const QList<double>& components() const { return m_components; }
    void setComponents(const QList<double>& components) { m_components = components; }
    const QString& catalogName() const { return m_catalogName; }
    const QString& colorName() const { return m_colorName; }
    /// The colour a catalogue colour stands for; null for the other spaces.
    const std::shared_ptr<PLArchivedColor>& fallback() const { return m_fallback; }

    bool isValid() const { return m_space != 0; }
    bool isGray() const { return m_space == CalibratedWhite || m_space == DeviceWhite; }

    /// The colour to draw; an invalid QColor for a pattern or an unusable value.
    QColor toColor() const;

    bool operator==(const PLArchivedColor& other) const;

private:
    int m_space = 0;
    QList<double> m_components;
    QString m_catalogName;
    QString m_colorName;
    std::shared_ptr<PLArchivedColor> m_fallback;
};

Q_DECLARE_METATYPE(PLArchivedColor)
