/*
 * Replaces the document window in model tests: calls from the model end up in public lists and
 * counters, and questions are answered from public fields. Nothing feeds back by itself, so a
 * restored view state is logged but does not become the state that viewState() returns. Some
 * members are mutable because const queries are counted as well.
 */
#pragma once

#include "model/project/PLDocumentWindowControllerInterface.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <utility>

/// A window controller for model tests: it records the status line and keeps a view state.
class TestWindowController : public PLDocumentWindowControllerInterface
{
public:
    void setCurrentStatus(const QString& status, PLStatusKind kind) override { statuses.append({ status, kind }); }
    void showAlert(const QString& text, const QString& informative, PLAlertStyle style) override
    {
        alerts.append({ text, informative, style });
    }
    QVariantMap viewState() const override
    {
        // Counts reads, so a test can tell whether the model asked for the state at all.
        ++viewStateReads;
        return state;
    }
    // Shares one list with showUndoneChange: the order across both calls is kept, but not which of
    // the two brought a state.
    void setViewState(const QVariantMap& newState) override { restoredStates.append(newState); }
    void showUndoneChange(const QVariantMap& state) override { restoredStates.append(state); }
    void setCalculationProgress(double fraction) override { progress.append(fraction); }
    void reloadProjectStates() override { ++stateReloads; }
    void showViewWithConfig(PLContentViewDisplayConfig* config) override { shownConfigs.append(config); }
    void updateStylesOfCurrentView() override { ++styleUpdates; }
    bool isPrintPreviewActive() const override { return printPreviewActive; }
    QImage imageRepresentationOfVisibleArea() const override
    {
        ++pictureRequests;
        return picture;
    }
    QByteArray pdfRepresentation() const override { return pdf; }
    QByteArray singlePagePdfRepresentation() const override { return pdf; }
    // A default pictureSize is invalid, so a picture of 200 by 100 pixels reports 200 by 100 until
    // a test sets a size.
    QSizeF imagePictureSize() const override { return pictureSize.isValid() ? pictureSize : QSizeF(picture.size()); }
    QImage imageRepresentationAtScale(double scale, QString* error) const override
    {
        askedScales.append(scale);
        // Written on success too, where the empty pictureError clears the caller's text. The
        // picture is returned either way, so a failing export needs both fields set.
        if (error)
            *error = pictureError;
        return picture;
    }

    /// The texts shown with the status kind.
    QList<QString> statusesOfType(PLStatusKind kind) const
    {
        // Keeps the order in which the texts were shown, repeats included.
        QList<QString> texts;
        for (const auto& [text, statusKind] : statuses) {
            if (statusKind == kind)
                texts.append(text);
        }
        return texts;
    }

    struct Alert
    {
        QString text;
        QString informative;
        PLAlertStyle style;
    };

    QList<std::pair<QString, PLStatusKind>> statuses;
    QList<Alert> alerts;
    QVariantMap state;
    mutable int viewStateReads = 0;
    QList<QVariantMap> restoredStates;
    QList<double> progress;
    int stateReloads = 0;
    // Plain pointers for comparison; the controller does not own the configs.
    QList<PLContentViewDisplayConfig*> shownConfigs;
    int styleUpdates = 0;
    bool printPreviewActive = false;
    QImage picture;
    QByteArray pdf;
    mutable int pictureRequests = 0;
    QString pictureError;
    /// The picture's size in points when set; the picture's own otherwise.
    QSizeF pictureSize;
    mutable QList<double> askedScales;
};
