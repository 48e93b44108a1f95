#pragma once

#include <QHash>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

/// A vertical stack that keeps hidden members out and sizes itself to the visible ones: a member that is
/// hidden leaves the stack, and returns to its place when shown. Members belong to a gravity (1 top,
/// 2 centre, 3 bottom).
class PLAutosizeStackView : public QWidget
{
public:
    enum Gravity { Top = 1, Center = 2, Bottom = 3 };
    /// A spacing value that means "the stack's spacing".
    static constexpr double kUseDefaultSpacing = 3.4028234663852886e38;

    explicit PLAutosizeStackView(QWidget* parent = nullptr);
    ~PLAutosizeStackView() override;

    void setViews(const QList<QWidget*>& views, int gravity);
    QList<QWidget*> observedViews(int gravity) const;
    /// The members the stack shows in a gravity, in member order.
    QList<QWidget*> viewsInGravity(int gravity) const;
    QList<QWidget*> views() const;
    void addView(QWidget* view, int gravity);
    void insertView(QWidget* view, int index, int gravity);
    void removeView(QWidget* view);
    void removeAllViews();
    void hideViews(const QList<QWidget*>& views);
    void showViews(const QList<QWidget*>& views);
    int gravityForObservedView(QWidget* view) const;

    bool doLayout() const { return m_doLayout; }
    void suspendAutoLayoutWhenSubviewVisibilityChanges() { m_doLayout = false; }
    void resumeAutoLayoutWhenSubviewVisibilityChanges();

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    void setCustomSpacing(double spacing, QWidget* afterView);
    QMargins edgeInsets() const { return m_insets; }
    void setEdgeInsets(const QMargins& insets);
    /// The height the visible members need: insets, their heights and the spacing between them.
    double intrinsicHeight() const;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commitView(QWidget* view, int gravity);
    void rearrange();

    QHash<int, QList<QPointer<QWidget>>> m_observed;
    QHash<QWidget*, double> m_customSpacing;
    bool m_doLayout = true;
    double m_spacing = 8;
    QMargins m_insets;
    QVBoxLayout* m_layout;
};
