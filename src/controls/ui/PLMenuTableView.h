#pragma once

#include <QListView>

class PLMenu;

/// The list of a searchable menu. It never takes the keyboard (the menu keeps it); the row under the
/// pointer is the highlighted row, leaving the list clears it, and a click chooses the highlighted item.
class PLMenuTableView : public QListView
{
public:
    explicit PLMenuTableView(QWidget* parent = nullptr);

    PLMenu* controller() const { return m_controller; }
    void setController(PLMenu* menu) { m_controller = menu; }
    /// Highlights the row at a viewport point: nothing when it already is; none where there is no row;
    /// a row the menu refuses (separator, disabled) keeps the present highlight.
    void selectRowAtPoint(const QPoint& point);
    int selectedRow() const;
    void selectRow(int row);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    PLMenu* m_controller = nullptr;
};
