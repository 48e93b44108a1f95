#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

class PLLink;
class PLPopover;
class QLabel;
class QWidget;

/// The dark information popover of a link line of the chart: predecessor, successor, and the short link
/// type with the lag. It shows at once at the point and hides after the hide delay (10 seconds), or when
/// the chart hands it no link.
class PLLinkPropsViewController3 : public QObject
{
public:
    static PLLinkPropsViewController3* sharedController();

    /// A link fills the labels and shows the popover at the point of the view; null hides it.
    void showForLink(PLLink* link, const QPointF& point, QWidget* view);
    void hideAnimated(bool animated);
    bool popoverVisible() const { return false; }
    void initControls();
    void onHideTooltip();
    /// The type text of a link: the short type, then for a lag other than 0 " +" (a positive lag) and the
    /// lag's text.
    static QString linkTypeDescription(const PLLink& link);

    PLPopover* popover() const { return m_popover; }
    PLLink* currentLink() const { return m_currentLink; }
    QWidget* currentDisplayView() const { return m_currentDisplayView; }
    QTimer& hideTimer() { return m_hideTimer; }
    QLabel* predecessorName() const { return m_lblPredecessorName; }
    QLabel* successorName() const { return m_lblSuccessorName; }
    QLabel* linkTypeDesc() const { return m_lblLinkTypeDesc; }

private:
    PLLinkPropsViewController3();

    PLPopover* m_popover = nullptr;
    PLLink* m_currentLink = nullptr;
    QTimer m_hideTimer;
    QPointer<QWidget> m_currentDisplayView;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblPredecessorName = nullptr;
    QLabel* m_lblSuccessorName = nullptr;
    QLabel* m_lblLinkTypeDesc = nullptr;
};
