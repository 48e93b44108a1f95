#pragma once

#include <QFont>
#include <QTextCharFormat>

#include <vector>

class PLCellStyle;

/// The fonts cell styles measure in, made from their character formats and kept until a format changes (a
/// format left alone shares its data with the copy kept here, so it compares at once). A grid draws with a
/// handful of styles; one that saw many forgets them and starts again.
class PLCellStyleFonts
{
public:
    /// The style's font; the application's font of the moment for no style. The reference holds until the
    /// next call.
    const QFont& fontOf(const PLCellStyle* style);

    static constexpr size_t MaximumStyles = 64;

private:
    struct StyleFont
    {
        const PLCellStyle* style = nullptr;
        QTextCharFormat format;
        QFont font;
    };
    std::vector<StyleFont> m_fonts;
    QFont m_unstyledFont;
};
