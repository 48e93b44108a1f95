#pragma once

#include <QAbstractScrollArea>

/// The scroll view of the grids and charts: a scroll area over a client view's virtual document, with the
/// auxiliary area under it (the legend under a sheet, the graph under a chart).
class PLScrollView : public QAbstractScrollArea
{
public:
    explicit PLScrollView(QWidget* parent = nullptr);
    ~PLScrollView() override;

    bool isAuxViewVisible() const { return m_auxViewVisible; }
    virtual void showAuxView(bool animated);
    virtual void hideAuxView(bool animated);

private:
    bool m_auxViewVisible = false;
};
