#pragma once

#include "controls/ui/PLPopover.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>

class PLEntryStateInfoData;
class QTimer;

/// The list of an entry's state infos, one line each: the icon on a small white square, then the text in
/// white, for the dark popover.
class PLTaskInfoView : public QWidget
{
public:
    using InfoList = QList<std::shared_ptr<PLEntryStateInfoData>>;
    static constexpr double LineHeight = 16;
    static constexpr double LineGap = 6;
    static constexpr double Margin = 4;
    static constexpr double TextLeft = 26;

    explicit PLTaskInfoView(QWidget* parent = nullptr);

    const InfoList& infos() const { return m_infos; }
    /// Stores the list and sizes the view for it.
    void setInfos(const InfoList& infos);
    /// Sizes the view: n lines are 16n + 6(n − 1) + 8 high, as wide as the widest text needs.
    void tile();
    double textHeight() const { return m_textHeight; }
    /// The icon and text rectangles of a line.
    QRectF imageRectOfLine(int line) const;
    QRectF textRectOfLine(int line) const;
    /// Paints the list into any painter (the view's renderer).
    void paintInfos(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    double m_textHeight = 0;
    double m_textWidth = 0;
    InfoList m_infos;
};

/// The one hover popover of the indicator columns of every grid. The grid tells it of the infos under the
/// pointer on every move; it shows them after the pointer rested for a second, follows the pointer from
/// row to row at once while shown, and hides ten seconds after the last move or when the pointer leaves
/// the column. Application-defined: only these rules close it.
class PLTaskInfoPopover : public PLPopover
{
public:
    using InfoList = PLTaskInfoView::InfoList;
    static constexpr int DisplayDelay = 1000;
    static constexpr int HideDelay = 10000;

    PLTaskInfoPopover();
    ~PLTaskInfoPopover() override;

    /// The shared popover, made on first use.
    static PLTaskInfoPopover* sharedPopover();

    /// The infos under the pointer (empty: the pointer is no longer over an indicator cell with infos),
    /// the cell's rectangle in `view`'s coordinates and the grid.
    void setCurrentInfo(const InfoList& infos, const QRectF& rect, QWidget* view);
    /// The pending show fires: the popover appears below the cell and the hide countdown starts.
    void onDisplayTooltip();
    /// The hide countdown ran out.
    void onHideTooltip();

    PLTaskInfoView* taskInfoView() const { return m_taskInfoView; }
    QTimer* displayTimer() const { return m_displayTimer; }
    QTimer* hideTimer() const { return m_hideTimer; }
    QRectF currentDisplayRect() const { return m_currentDisplayRect; }
    QWidget* currentDisplayView() const { return m_currentDisplayView; }

private:
    void startHideTimer();

    PLTaskInfoView* m_taskInfoView;
    QTimer* m_displayTimer;
    QTimer* m_hideTimer;
    QRectF m_currentDisplayRect;
    QPointer<QWidget> m_currentDisplayView;
};
