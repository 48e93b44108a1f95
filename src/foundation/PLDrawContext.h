#pragma once

#include <QColor>

#include <cstdint>

/// Where a renderer's drawing goes.
enum class PLDrawTarget : int32_t { Screen = 0, PrintPreview = 1, Paper = 2, ExportImage = 3 };

/// What a renderer needs to know about the drawing it makes, handed down with every paint call in place
/// of process-wide switches and of any change to shared styles: the target, the scale of the model's
/// points, the width of grid lines, the theme and the attention colour. A grid-line width of 0 is a
/// cosmetic pen one device pixel wide.
struct PLDrawContext
{
    PLDrawTarget target = PLDrawTarget::Screen;
    double scale = 1.0;
    double gridLineWidth = 0.0;
    /// The theme a printed page is drawn in (the paper's); the screen and exported pictures show the view's
    /// own theme.
    uint64_t theme = 0;
    /// The colour of critical tasks and over-allocated entries in this drawing, in its theme; invalid where
    /// the caller leaves it to the renderer's view.
    QColor attentionColor;

    /// Grid lines of a printed page are 0.5 points wide on paper and 0.25 points in the preview.
    static constexpr double PaperLineWidth = 0.5;
    static constexpr double PreviewLineWidth = 0.25;
    /// The themes a context names: the light one (also every printed page's) and the dark one of the screen.
    static constexpr uint64_t LightTheme = 0;
    static constexpr uint64_t DarkTheme = 1;

    static PLDrawContext screen(double scale = 1.0) { return { PLDrawTarget::Screen, scale, 0.0, 0, QColor() }; }
    static PLDrawContext paper(double scale = 1.0)
    {
        return { PLDrawTarget::Paper, scale, PaperLineWidth, 0, QColor() };
    }
    static PLDrawContext printPreview(double scale = 1.0)
    {
        return { PLDrawTarget::PrintPreview, scale, PreviewLineWidth, 0, QColor() };
    }
    static PLDrawContext exportImage(double scale = 1.0)
    {
        return { PLDrawTarget::ExportImage, scale, 0.5, 0, QColor() };
    }

    /// A page of a printout: on paper or in the print preview.
    bool isPrinting() const { return target == PLDrawTarget::Paper || target == PLDrawTarget::PrintPreview; }
    bool isPrintPreview() const { return target == PLDrawTarget::PrintPreview; }

    bool operator==(const PLDrawContext& other) const = default;
};
