/*
 * Replaces the field placeholders in a printed text with their current values and draws the
 * result. Drawing works on a clone in which each field character has become plain text, so the
 * stored text keeps its fields and can be drawn again for the next page. The values come from the
 * project, its summary task, the document and the view's own page counters, which therefore have
 * to be set before a page's texts are drawn.
 */
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLNumberFormatter.h"
#include "printing/PLAttributedText.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintView.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The values are positions in PLPrintInfo::printFieldNames(), because an index found there is cast
// to this type. Adding or moving a field means changing both in the same way.
enum class PLPrintField {
    PageNumber,
    PageCount,
    SystemDate,
    SystemTime,
    ProjectStartDate,
    ProjectFinishDate,
    ProjectDuration,
    ProjectWorkBudget,
    ProjectCostBudget,
    Filename,
    Title,
    Subject,
    Author,
    Manager,
    Company,
    Created,
};

// The field of an identifier, compared ignoring case; -1 for none. The order is that of printFieldNames.
int printFieldIndex(const QString& identifier)
{
    const QStringList& names = PLPrintInfo::printFieldNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(identifier, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Texts of a printed page are laid out at 72 dots per inch, so that a point of a font is a unit of the
// page whatever device the page is painted on.
QPaintDevice* printTextLayoutDevice()
{
    // Created once and kept until the program ends, so the pointer handed to a layout stays valid.
    // 72 / 0.0254 is rounded to 2835 dots per metre.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(qRound(72 / 0.0254));
        image.setDotsPerMeterY(qRound(72 / 0.0254));
        return image;
    }();
    return &device;
}

} // namespace

bool PLPrintView::isPrintFieldIdentifier(const QString& identifier) const
{
    return printFieldIndex(identifier) >= 0;
}

// The found flag tells whether the identifier names a field, not whether there is a value: a title
// without a project gives an empty string with found set to true.
QString PLPrintView::displayValueForPrintField(const QString& identifier, bool* found) const
{
    const int index = printFieldIndex(identifier);
    if (found)
        *found = index >= 0;
    if (index < 0)
        return {};
    const PLProject* project = this->project();
    const auto dateText = [project](PLDateTime date) {
        if (!project || date == PLNoDate)
            return QString();
        return project->showsDatesWithTime() ? project->longDateString(date) : project->shortDateString(date);
    };
    const std::shared_ptr<PLTask> summary = project ? project->projectTask() : nullptr;
    switch (PLPrintField(index)) {
    case PLPrintField::PageNumber: {
        const bool custom = m_config && m_config->customPageNumbers();
        // The page counter starts at 0. With a custom start of 5 the third page has the counter 2
        // and prints 7.
        return QString::number(m_currentPageNumber + (custom ? m_config->customPageNumberStart() : 1));
    }
    case PLPrintField::PageCount:
        return QString::number(m_pageCount);
    case PLPrintField::SystemDate:
        return project ? project->shortDateString(todayDateTime()) : QString();
    case PLPrintField::SystemTime:
        return project ? project->timeString(currentDateTime()) : QString();
    case PLPrintField::ProjectStartDate:
        return summary ? dateText(summary->start()) : QString();
    case PLPrintField::ProjectFinishDate:
        return summary ? dateText(summary->finish()) : QString();
    case PLPrintField::ProjectDuration:
        return summary ? PLTask::durationStringValue(summary->duration(), summary->durationFormat(), project)
                       : QString();
    case PLPrintField::ProjectWorkBudget:
        return project ? PLTask::workStringValue(project->workBudget(), project) : QString();
    case PLPrintField::ProjectCostBudget:
        return project ? project->sharedCurrencyFormatter().stringFromNumber(project->costBudget()) : QString();
    // Only the last suffix is dropped, so plan.v2.xml prints as plan.v2.
    case PLPrintField::Filename:
        // An unsaved document has no file name.
        return m_document && !m_document->filePath().isEmpty() ? QFileInfo(m_document->filePath()).completeBaseName()
                                                               : QString();
    case PLPrintField::Title:
        return project ? project->title() : QString();
    case PLPrintField::Subject:
        return project ? project->subject() : QString();
    case PLPrintField::Author:
        return project ? project->author() : QString();
    case PLPrintField::Manager:
        return project ? project->manager() : QString();
    case PLPrintField::Company:
        return project ? project->company() : QString();
    case PLPrintField::Created:
        return project ? dateText(project->creationDate()) : QString();
    }
    return {};
}

std::unique_ptr<QTextDocument> PLPrintView::textStorageForDisplayPrintFields(const QTextDocument& text) const
{
    std::unique_ptr<QTextDocument> copy(text.clone());
    QTextCursor cursor(copy.get());
    cursor.beginEditBlock();
    // From the end, so that the positions still to visit stay valid as values replace fields.
    for (int position = copy->characterCount() - 1; position >= 0; --position) {
        // Fields and images each take up one object replacement character in the text; everything
        // else is passed over.
        if (copy->characterAt(position) != QChar::ObjectReplacementCharacter)
            continue;
        cursor.setPosition(position);
        // Selecting the character does two jobs: charFormat reads the format of the character
        // before the cursor, which is now the field's own, and insertText later replaces the
        // selection.
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat format = cursor.charFormat();
        const QString identifier = printFieldIdentifier(format);
        if (identifier.isEmpty())
            continue; // an attachment that is no field (a stored image) stays
        bool found = false;
        const QString value = displayValueForPrintField(identifier, &found);
        if (!found)
            continue;
        QTextCharFormat plain = format;
        // Font and colour are kept, but the object type and the field properties have to go, or
        // the inserted value would still be marked as a field.
        plain.setObjectType(QTextFormat::NoObject);
        plain.clearProperty(PLPrintFieldIdentifierProperty);
        plain.clearProperty(PLTextAttachmentProperty);
        cursor.insertText(value, plain);
    }
    cursor.endEditBlock();
    return copy;
}

void PLPrintView::drawTextInRect(QPainter& painter, const QTextDocument& text, const QRectF& rect) const
{
    if (rect.width() <= 0 || rect.height() <= 0 || text.isEmpty())
        return;
    const std::unique_ptr<QTextDocument> printed = textStorageForDisplayPrintFields(text);
    // A text made up only of fields without a value is empty by now, even though the original was
    // not.
    if (printed->isEmpty())
        return;
    // Device, margin and width decide where the lines break, so they are all set before drawing.
    // Qt's default margin would shift the text away from the rectangle's edge.
    printed->documentLayout()->setPaintDevice(printTextLayoutDevice());
    printed->setDocumentMargin(0);
    printed->setTextWidth(rect.width());
    painter.save();
    // The clip is set before the translation because rect is in the painter's untranslated
    // coordinates; intersecting keeps a clip that is already there.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(QPointF(0, 0), rect.size());
    // Text without a colour of its own takes the palette's, which could be light under a dark
    // desktop theme.
    context.palette.setColor(QPalette::Text, Qt::black);
    printed->documentLayout()->draw(&painter, context);
    painter.restore();
}
