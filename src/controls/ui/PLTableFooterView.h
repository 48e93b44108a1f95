#pragma once

#include <QPointer>
#include <QWidget>

/// A footer below a table. Given a table whose scroll area is a `PLFooterScrollView`, it installs itself
/// as that scroll area's footer; its separator line shows only while the table's rows reach under it.
class PLTableFooterView : public QWidget
{
public:
    explicit PLTableFooterView(QWidget* parent = nullptr);
    ~PLTableFooterView() override;

    QWidget* tableView() const { return m_tableView; }
    /// Leaves the previous table (and its scroll area), then attaches to the new one; null only leaves.
    void setTableView(QWidget* table);
    QWidget* tableSeparator() const { return m_tableSeparator; }
    void setTableSeparator(QWidget* separator);
    /// Shows or hides the separator for the table's present height.
    void updateSeparator();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_tableView;
    QPointer<QWidget> m_tableSeparator;
};
