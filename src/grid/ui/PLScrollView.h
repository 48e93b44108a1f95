#pragma once

#include "grid/PLScrollViewLayout.h"
#include "grid/ui/PLClipView.h"
#include "grid/ui/PLFindBarContainer.h"

#include <QAbstractScrollArea>
#include <QPointer>

class PLContentClientView;
class PLScrollView;
class QVariantAnimation;

/// What the content view hears of a scroll view's auxiliary area.
class PLScrollViewDelegate
{
public:
    virtual ~PLScrollViewDelegate() = default;
    /// The area was shown or hidden (after an animation: once it ended).
    virtual void scrollViewDidChangeAuxAreaVisibility(PLScrollView* scrollView, bool visible) = 0;
    /// A show, hide or change of height of the area ended (also an immediate one).
    virtual void scrollViewDidEndAuxAreaAnimation(PLScrollView* scrollView) = 0;
};

/// What a document view offers a scroll view to place around it: a header above the content, a row strip
/// left of it and a corner where the two meet. Any of them may be null.
class PLScrollViewDocumentView
{
public:
    virtual ~PLScrollViewDocumentView() = default;
    virtual QWidget* plCornerView() const { return nullptr; }
    virtual QWidget* plHeaderView() const { return nullptr; }
    virtual QWidget* indikatorView() const { return nullptr; }
};

/// The scroll view of the grids and charts: a scroll area over a client view's virtual document, with
/// the document view's companions around it (header, row strip, corner), the auxiliary area under it (the
/// legend under a sheet, the graph under a chart) and room for a find bar on top. Every region is a
/// `PLClipView`; the header follows the content sideways, the strip up and down.
///
/// Scroll positions are document points (doubles); the scroll bars hold whole pixels and are converted
/// where they are read and set. A scroll view can hide its vertical scroll bar and still scroll by the
/// wheel and by its partner's scroll bar.
class PLScrollView : public QAbstractScrollArea, public PLFindBarContainer
{
public:
    explicit PLScrollView(QWidget* parent = nullptr);
    ~PLScrollView() override;

    /// Installs the view (owned by the content clip view's widget tree) with the companions it supplies,
    /// then tiles.
    void setDocumentView(PLContentClientView* view);
    PLContentClientView* documentView() const;

    PLClipView* contentClipView() const { return m_contentClipView; }
    PLClipView* headerClipView() const { return m_headerClipView; }
    PLClipView* indikatorClipView() const { return m_indikatorClipView; }
    PLClipView* auxViewClipView() const { return m_auxClipView; }
    QWidget* cornerView() const { return m_cornerView; }
    QWidget* auxCornerView() const { return m_auxCornerView; }
    bool hasHeaderView() const { return m_hasHeaderView; }
    bool hasIndikatorView() const { return m_hasIndikatorView; }
    bool hasCornerView() const { return m_hasCornerView; }
    bool hasAuxView() const { return m_hasAuxView; }

    /// Lays every region out.
    void tile();
    /// Where the last tiling put each region, in the scroll view's coordinates.
    const PLScrollViewTiles& tiles() const { return m_tiles; }
    /// Brings the document view and the companions in step with the scroll bars.
    void reflectScrolledClipView();

    /// The document point at the content's top left corner.
    QPointF documentOrigin() const;
    /// Scrolls the content to the document point (clamped to the document).
    void scrollToDocumentPoint(const QPointF& origin);
    /// The visible part of the document.
    QRectF documentVisibleRect() const;

    /// Hiding the vertical scroll bar keeps vertical scrolling (wheel, partner, code).
    void setHasVerticalScroller(bool has);
    bool hasVerticalScroller() const { return m_hasVerticalScroller; }

    /// The scroll view on the other side of the content view; not owned.
    PLScrollView* synchedScrollView() const { return m_synchedScrollView; }
    void setSynchedScrollView(PLScrollView* partner) { m_synchedScrollView = partner; }

    bool drawTopBorder() const { return m_drawTopBorder; }
    void setDrawTopBorder(bool draw);
    bool isBordered() const { return m_bordered; }
    /// A 1-point frame around the scroll view.
    void setBordered(bool bordered);

    /// The find bar shown above the content (its content comes with the find command); not owned.
    QWidget* findBarView() const override { return m_findBarView; }
    void setFindBarView(QWidget* view) override;
    bool isFindBarVisible() const override { return m_findBarVisible; }
    void setFindBarVisible(bool visible) override;
    QWidget* findBarHost() override { return this; }
    /// The height the find bar takes: its own when shown, else 0.
    double findBarHeight() const;

    // The auxiliary area. Showing returns to the height the area had before it was hidden; an animated
    // change takes 0.15 s in ten steps, and each step moves the partner's area with it. A show or hide asked
    // while an animation runs stops it and goes on from the height reached.
    bool isAuxViewVisible() const { return m_hasAuxView && m_auxAreaVisible; }
    virtual void showAuxView(bool animated);
    /// Shows the area (or changes the height of a shown one) at the height.
    void showAuxViewWithNewHeight(double height, bool animated);
    virtual void hideAuxView(bool animated);
    double auxAreaHeight() const { return m_auxAreaHeight; }
    /// The height before the last change: where showing returns to.
    double oldAuxAreaHeight() const { return m_oldAuxAreaHeight; }
    /// The target of a running animation: −1 when none runs, 0 while hiding.
    double newAuxAreaHeight() const { return m_newAuxAreaHeight; }
    /// Sets the height (the area shows while it is above 0) and tells the partner; the same height again
    /// does nothing. A height above what the scroll view can give is stored as asked and laid out at the
    /// limit.
    void setAuxAreaHeight(double height);
    /// The partner's side of `setAuxAreaHeight`: the same without the equality test and without calling
    /// back, so that the two never call each other back.
    void updateAuxAreaHeight(double height);
    /// Stores the visibility without any layout: showing restores the former height, hiding saves it.
    void setIsAuxViewVisible(bool visible);
    double minAuxAreaHeight() const { return m_minAuxAreaHeight; }
    void setMinimumAuxAreaHeight(double height) { m_minAuxAreaHeight = height; }
    double maxAuxAreaHeight() const { return m_maxAuxAreaHeight; }
    void setMaximumAuxAreaHeight(double height) { m_maxAuxAreaHeight = height; }
    PLScrollViewDelegate* scrollViewDelegate() const { return m_scrollViewDelegate; }
    void setScrollViewDelegate(PLScrollViewDelegate* delegate) { m_scrollViewDelegate = delegate; }
    bool isAuxAreaAnimating() const { return m_newAuxAreaHeight >= 0 && m_auxAnimation; }
    /// One step of the animation at a progress mark (0.1, 0.2 … 1.0).
    void auxAnimationDidReachProgressMark(double progress);
    /// The animation ended: the area takes its target height.
    void auxAnimationDidEnd();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    /// Scrolls in document points, so a hidden scroll bar makes no difference.
    void wheelEvent(QWheelEvent* event) override;

private:
    void installCompanion(PLClipView*& clipView, bool& has, QWidget* view);
    void updateScrollBarRanges();
    /// Document points per scroll bar step: 1, more only for documents beyond the scroll bars' range.
    double scrollStep(double extent) const;
    void paintSeparators();
    void startAuxAnimation();
    /// Stops a running animation without ending it.
    void stopAuxAnimation();
    /// Applies a height: visibility, layout, redisplay.
    void applyAuxAreaHeight(double height);
    /// Tells the delegate what changed once a show, hide or change ended.
    void finishAuxAreaChange();

    // The viewport; guarded, since a caller may still replace the viewport and so delete it.
    QPointer<PLClipView> m_contentClipView;
    PLClipView* m_headerClipView = nullptr;
    PLClipView* m_indikatorClipView = nullptr;
    PLClipView* m_auxClipView = nullptr;
    QPointer<QWidget> m_cornerView;
    QPointer<QWidget> m_auxCornerView;
    QPointer<QWidget> m_findBarView;
    PLScrollView* m_synchedScrollView = nullptr;
    PLScrollViewTiles m_tiles;
    QPointF m_origin;
    double m_stepX = 1;
    double m_stepY = 1;
    double m_auxAreaHeight = 0;
    double m_oldAuxAreaHeight = 0;
    double m_newAuxAreaHeight = -1;
    // The height a hide started from: its steps take 90 %, 80 % … of it.
    double m_auxHideStartHeight = 0;
    double m_minAuxAreaHeight = 50;
    double m_maxAuxAreaHeight = 0;
    bool m_hasHeaderView = false;
    bool m_hasIndikatorView = false;
    bool m_hasCornerView = false;
    bool m_hasAuxView = false;
    bool m_hasAuxCornerView = false;
    bool m_auxAreaVisible = false;
    // The visibility the delegate heard last.
    bool m_auxAreaWasVisible = false;
    QVariantAnimation* m_auxAnimation = nullptr;
    int m_auxAnimationMarks = 0;
    PLScrollViewDelegate* m_scrollViewDelegate = nullptr;
    bool m_drawTopBorder = false;
    bool m_bordered = false;
    bool m_findBarVisible = false;
    bool m_willHideFindbar = false;
    bool m_hasVerticalScroller = true;
    bool m_tiling = false;
    bool m_reflecting = false;
};
