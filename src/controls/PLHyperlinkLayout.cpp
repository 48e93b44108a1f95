/*
 * Keeps one QTextDocument as the source for measuring, drawing and finding links. The setters
 * change that document, and each query reads its current layout, so text, font and width must be
 * set before heights or rectangles are asked for. Link rectangles are not stored: `linkAtPoint`
 * has `hyperlinkInfos` collect them anew on each call. Text that is only white space has no
 * height, no links and no drawing.
 */
#include "controls/PLHyperlinkLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPalette>
#include <QTextBlock>
#include <QTextLayout>

#include <limits>

PLHyperlinkLayout::PLHyperlinkLayout()
{
    m_document.setDocumentMargin(0);
    m_document.setUndoRedoEnabled(false);
}

void PLHyperlinkLayout::setHtml(const QString& html)
{
    m_html = html;
    m_document.setHtml(html);
}

void PLHyperlinkLayout::setFont(const QFont& font)
{
    m_document.setDefaultFont(font);
}

void PLHyperlinkLayout::setWidth(double width)
{
    // QTextDocument takes a negative width as "no width set" and would stop wrapping, so the width
    // is held at 0 or more.
    m_document.setTextWidth(std::max(0.0, width));
}

bool PLHyperlinkLayout::isEmpty() const
{
    return m_document.toPlainText().trimmed().isEmpty();
}

double PLHyperlinkLayout::heightForWidth() const
{
    return isEmpty() ? 0.0 : m_document.size().height();
}

QList<PLHyperlinkInfo> PLHyperlinkLayout::hyperlinkInfos() const
{
    QList<PLHyperlinkInfo> infos;
    if (isEmpty())
        return infos;
    QAbstractTextDocumentLayout* layout = m_document.documentLayout();
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* textLayout = block.layout();
        if (!textLayout)
            continue;
        // Lines are placed relative to their block; this origin turns their positions into
        // document coordinates.
        const QPointF origin = layout->blockBoundingRect(block).topLeft();
        // Runs of fragments with the same link make one link.
        struct Run
        {
            QString href;
            int start;
            int end;
        };
        QList<Run> runs;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            // Fragment positions count from the start of the document, but the lines below count
            // from the start of the block.
            const int start = fragment.position() - block.position();
            const int end = start + fragment.length();
            // A change of format inside a link starts a new fragment. Pieces at 0–4 and 4–8 with
            // the same href become one run 0–8; a gap or another href starts a new run.
            if (!runs.isEmpty() && runs.last().href == format.anchorHref() && runs.last().end == start)
                runs.last().end = end;
            else
                runs.append({ format.anchorHref(), start, end });
        }
        for (const Run& run : runs) {
            for (int i = 0; i < textLayout->lineCount(); ++i) {
                const QTextLine line = textLayout->lineAt(i);
                const int from = std::max(run.start, line.textStart());
                const int to = std::min(run.end, line.textStart() + line.textLength());
                if (from >= to)
                    continue;
                // In right-to-left text the end lies left of the start, hence the minimum and the
                // absolute difference below.
                const double x1 = line.cursorToX(from);
                const double x2 = line.cursorToX(to);
                const QRectF rect(
                    origin.x() + std::min(x1, x2), origin.y() + line.y(), std::abs(x2 - x1), line.height());
                // The range is the whole run in document positions, the same for each of its
                // rectangles; only the rectangle differs from line to line.
                infos.append({ { block.position() + run.start, run.end - run.start }, QUrl(run.href), rect });
            }
        }
    }
    return infos;
}

std::optional<PLHyperlinkInfo> PLHyperlinkLayout::linkAtPoint(const QPointF& point) const
{
    for (const PLHyperlinkInfo& info : hyperlinkInfos()) {
        if (info.rect.contains(point))
            return info;
    }
    return std::nullopt;
}

bool PLHyperlinkLayout::isOpenableUrl(const QUrl& url)
{
    // A relative link has an empty scheme and is therefore refused.
    const QString scheme = url.scheme().toLower();
    return url.isValid()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"));
}

void PLHyperlinkLayout::draw(QPainter* painter, const QPalette& palette) const
{
    if (isEmpty())
        return;
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette;
    context.clip = QRectF(0, 0, m_document.textWidth(), std::numeric_limits<double>::max() / 4);
    m_document.documentLayout()->draw(painter, context);
}
