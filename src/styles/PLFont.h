#pragma once

#include "platform/PLCoding.h"

#include <QByteArray>
#include <QFont>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class PLFont;

using PLFontPtr = std::shared_ptr<PLFont>;

/// The font value of the style parts: one drawing font, archived with its name and size so that a
/// document still opens with a usable font where the archived one is not installed. Style parts share a
/// value between their slots and compare values by identity.
class PLFont : public PLCoding
{
public:
    /// A value without font (what an archive reader fills in).
    PLFont() = default;
    explicit PLFont(const QFont& font)
        : m_font(font)
    { }

    static PLFontPtr fontWithFont(const QFont& font) { return std::make_shared<PLFont>(font); }
    /// The font of the family with the traits, weight (0 to 15) and size. Where the family is not
    /// installed (a document from another system names it) the interface font with those traits stands
    /// in, so that styles never measure and draw without a font.
    static PLFontPtr fontWithFamily(const QString& family, uint32_t traits, int weight, double size);

    /// False for a value read without font data; its owner then takes the font of its defaults.
    bool hasFont() const { return m_font.has_value(); }
    /// The font to draw and measure with; Qt's default font when the value holds none.
    QFont font() const { return m_font ? *m_font : QFont(); }

    /// Moves the font to another family with its size and traits; keeps it when the family is not installed.
    void changeFontFamily(const QString& family);

    /// A new value around the same font, without archived data.
    PLFontPtr copy() const;

    /// The archived form of the font as last written or read; empty until then.
    const QByteArray& fontData() const { return m_fontData; }

    static bool supportsSecureCoding() { return true; }
    static QString className() { return QStringLiteral("PLFont"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    // Written while archiving, which is const for every other value of the object.
    mutable QByteArray m_fontData;
    std::optional<QFont> m_font;
};

/// True when the value exists and holds a font.
inline bool hasFont(const PLFontPtr& font)
{
    return font && font->hasFont();
}
