#pragma once

#include "model/PLTaskSection.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

class PLBarStyle;
class PLColor;
class PLTaskSection;

/// What the views that draw a task keep of their last layout of it: the bar texts and their rectangles,
/// the bar and its tracking areas, the network box and the printed pages. Only the drawing code reads and
/// writes it; the task makes it on first use.
struct PLTaskDrawingState
{
    QString topText;
    QString bottomText;
    QString leftText;
    QString rightText;
    QString insideText;
    QString boxString;
    PLRange boxTitleRange;
    PLRange boxPropsRange;
    PLRange boxTextFinderStringRange;
    /// The measured size of the bar texts, cached by the view that measured them.
    QSizeF measuredTextSize;
    uint64_t horizontalPageIndex = 0;
    uint64_t verticalPageIndex = 0;
    uint64_t boxColumnIndex = 0;
    uint64_t boxRowIndex = 0;
    std::shared_ptr<PLColor> linkColor;
    /// The bar style of the last layout (not owned).
    PLBarStyle* currentBarStyle = nullptr;
    QRectF barRect;
    QRectF progressRect;
    QRectF baseRect;
    QRectF topTextRect;
    QRectF bottomTextRect;
    QRectF leftTextRect;
    QRectF insideTextRect;
    QRectF rightTextRect;
    QRectF displayRect;
    QRectF trackingRect;
    QRectF progressTrackingRect;
    QRectF moveAndLinkTrackingRect;
    QRectF durationTrackingRect;
    QRectF rowRect;
    QRectF deadlineRect;
    QRectF boxRect;
    QRectF boxPrintRect;
    QRectF kanbanPrintRect;
    QVariant kanbanPrintEntry;
    QVariant kanbanPrintPageData;
    QVariant kanbanPrintPage;
    uint64_t kanbanPrintPageDataIndex = 0;
};

/// The drawing state of a task kept aside while print mode lays the task out for paper.
struct PLTaskDrawingInfo
{
    PLTaskDrawingState drawing;
    /// Copies of the sections.
    QList<std::shared_ptr<PLTaskSection>> taskSections;
    QList<std::shared_ptr<PLTaskSection>> baseSections;
};
