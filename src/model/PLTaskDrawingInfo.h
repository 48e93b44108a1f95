#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

class PLBarStyle;
class PLTaskSection;

/// The drawing state of a task kept aside while print mode lays the task out for paper.
struct PLTaskDrawingInfo
{
    QString topText;
    QString bottomText;
    QString leftText;
    QString rightText;
    QString insideText;
    /// Copies of the sections.
    QList<std::shared_ptr<PLTaskSection>> taskSections;
    QList<std::shared_ptr<PLTaskSection>> baseSections;
    QRectF barRect;
    QRectF progressRect;
    QRectF baseRect;
    QRectF topTextRect;
    QRectF bottomTextRect;
    QRectF leftTextRect;
    QRectF insideTextRect;
    QRectF rightTextRect;
    QRectF displayRect;
    QRectF rowRect;
    QRectF deadlineRect;
    QRectF trackingRect;
    QRectF progressTrackingRect;
    QRectF moveAndLinkTrackingRect;
    QRectF durationTrackingRect;
    QRectF boxRect;
    /// The bar style in use (not owned).
    PLBarStyle* barStyle = nullptr;
};
