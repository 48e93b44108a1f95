/*
 * Mirrors the vertical offset of a shadow stored as a custom property of a text format, and prints
 * shadows for debugging. The document variant takes the format of the first character, passes it
 * to the format variant and writes the result back. Flipping twice restores the offset.
 */
#include "foundation/PLShadow.h"

#include "platform/PLDebugPrint.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

void flipShadowInAttributes(QTextCharFormat& attributes)
{
    const QVariant value = attributes.property(PLShadowTextProperty);
    // Anything but an exact PLShadow, an absent property included, leaves the format untouched.
    if (value.metaType() != QMetaType::fromType<PLShadow>())
        return;
    PLShadow shadow = value.value<PLShadow>();
    shadow.offset.setHeight(-shadow.offset.height());
    attributes.setProperty(PLShadowTextProperty, QVariant::fromValue(shadow));
}

void flipShadowInAttributedString(QTextDocument& document)
{
    if (document.isEmpty())
        return;
    QTextCursor cursor(&document);
    cursor.setPosition(0);
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    QTextCharFormat format = cursor.charFormat();
    if (!format.hasProperty(PLShadowTextProperty))
        return;
    flipShadowInAttributes(format);
    // The format is a changed copy; without this call the document would stay as it was.
    cursor.setCharFormat(format);
}

QDebug operator<<(QDebug debug, const PLShadow& shadow)
{
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "PLShadow(offset " << shadow.offset.width() << ", " << shadow.offset.height()
                              << ", blur " << shadow.blurRadius << ", " << shadow.color.name(QColor::HexArgb) << ')';
    return debug;
}

void PrintTo(const PLShadow& shadow, std::ostream* out)
{
    printWithQDebug(shadow, out);
}
