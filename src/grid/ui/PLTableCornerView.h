#pragma once

#include <QWidget>

class PLGridView;

/// The corner where a sheet's header and row strip meet; the grid draws it.
class PLTableCornerView : public QWidget
{
public:
    explicit PLTableCornerView(PLGridView* tableView, QWidget* parent = nullptr);
    ~PLTableCornerView() override;

    PLGridView* tableView() const { return m_tableView; }
    void setTableView(PLGridView* tableView) { m_tableView = tableView; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PLGridView* m_tableView;
};
