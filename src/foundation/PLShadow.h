#pragma once

#include <QColor>
#include <QMetaType>
#include <QSizeF>
#include <QTextFormat>

#include <iosfwd>

class QDebug;
class QTextCharFormat;
class QTextDocument;

/// A text or drawing shadow: offset, blur radius and colour.
struct PLShadow
{
    /// Offset of the shadow; a positive height moves it up in y-up drawing.
    QSizeF offset;
    qreal blurRadius = 0;
    QColor color;

    bool operator==(const PLShadow&) const = default;
};

Q_DECLARE_METATYPE(PLShadow)

QDebug operator<<(QDebug debug, const PLShadow& shadow);
void PrintTo(const PLShadow& shadow, std::ostream* out);

/// The property of a text character format that holds a PLShadow.
inline constexpr int PLShadowTextProperty = QTextFormat::UserProperty + 0x5348;

/// Negates the vertical offset of the shadow in the format, if it holds one.
void flipShadowInAttributes(QTextCharFormat& attributes);
/// The same for the format of the document's first character.
void flipShadowInAttributedString(QTextDocument& document);
