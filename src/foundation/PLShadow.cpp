#include "foundation/PLShadow.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

void flipShadowInAttributes(QTextCharFormat& attributes)
{
    const QVariant value = attributes.property(PLShadowTextProperty);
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
    cursor.setCharFormat(format);
}
