#pragma once

#include "controls/PLDatePartEditing.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTextDocument>
#include <QUrl>

#include <optional>

class QPainter;
class QPalette;

/// One rectangle of a link: a link that wraps over two lines has two.
struct PLHyperlinkInfo
{
    PLTextRange range;
    QUrl url;
    QRectF rect;
};

/// The text system of a hyperlink label: lays its rich text out in a document of the label's width (no margin,
/// so that the layout's coordinates are the label's), collects the rectangles of every link and finds the link
/// under a point. The label draws the same document, so what is clicked is what is shown.
class PLHyperlinkLayout
{
public:
    PLHyperlinkLayout();

    /// Rich text (HTML); links are anchors with an href.
    const QString& html() const { return m_html; }
    void setHtml(const QString& html);
    /// The font of text that names none.
    void setFont(const QFont& font);
    void setWidth(double width);

    /// Whether the text is empty or only white space: nothing is laid out, shown as a link or opened.
    bool isEmpty() const;
    /// The rectangles of the links, one entry per rectangle; empty without links.
    QList<PLHyperlinkInfo> hyperlinkInfos() const;
    /// The link whose rectangle holds the point; none beside the links.
    std::optional<PLHyperlinkInfo> linkAtPoint(const QPointF& point) const;
    /// The height the laid-out text needs.
    double heightForWidth() const;

    /// Whether a link may be handed to the system: web pages and mail only.
    static bool isOpenableUrl(const QUrl& url);

    void draw(QPainter* painter, const QPalette& palette) const;
    const QTextDocument& document() const { return m_document; }

private:
    QString m_html;
    QTextDocument m_document;
};
