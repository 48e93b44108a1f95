#pragma once

#include <QSizeF>
#include <QString>

class QFont;
class QTextCharFormat;
class QTextDocument;

// Text measurement. A width or height of 0 or less, or one too large to matter, is unlimited; with a
// limited height only the lines that fit are measured.

/// The size of the text laid out in a box of the given size: the widest line and the height of the
/// lines, without the empty line after a final line break. Zero for an empty document.
QSizeF sizeForWidth(const QTextDocument& document, qreal width, qreal height);

/// Measures the text with only the font as attribute.
QSizeF sizeForWidth(const QString& text, qreal width, qreal height, const QFont& font);

/// Measures the text in the character format.
QSizeF sizeForWidth(const QString& text, qreal width, qreal height, const QTextCharFormat& attributes);

/// The width the text needs on lines of unlimited width within the given height.
qreal widthForHeight(const QString& text, const QFont& font, qreal height);
