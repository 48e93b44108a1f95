#pragma once

#include <QColor>
#include <QObject>
#include <QSizeF>
#include <QTextObjectInterface>

class QFont;
class QTextDocument;

/// Measures and draws the print-field tokens of a text being edited: a small rounded box with the field's
/// caption, standing for one character. Registered on an editor's document layout for PLPrintFieldObjectType.
class PLPrintTokenAttachmentCell : public QObject, public QTextObjectInterface
{
public:
    /// Extra width of the box beside its caption.
    static constexpr double HorizontalPadding = 6;
    /// How far the box reaches below the baseline beyond the font's descent.
    static constexpr double BaselineDrop = 2;

    /// What a token of the identifier occupies in the font: its width, the part above the baseline and the
    /// part below it.
    struct Metrics
    {
        double width = 0;
        double ascent = 0;
        double descent = 0;
    };

    explicit PLPrintTokenAttachmentCell(QObject* parent = nullptr);

    /// The caption a field shows in menus and in the editor.
    static QString caption(const QString& identifier);
    static Metrics metrics(const QString& identifier, const QFont& font);
    /// Makes the document's layout draw its print fields as tokens.
    static void registerWithDocument(QTextDocument* document);
    /// The light colour of the box.
    static QColor boxColor();

    QSizeF intrinsicSize(QTextDocument* document, int positionInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int positionInDocument,
        const QTextFormat& format) override;
    /// The document layout finds the interface through this, as it would through the meta-object.
    void* qt_metacast(const char* name) override;
};
