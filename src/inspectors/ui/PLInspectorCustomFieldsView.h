#pragma once

#include "inspectors/PLInspectorCustomFields.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class PLCollapseableHeaderViewController;
class PLInspectorOutlineView;
class PLProject;
class QComboBox;

/// The custom-fields section of an inspector page: a row per custom field the document uses, with the
/// control of its kind (a text field, a date field, a check box, or for an outline code an editable
/// pop-up list of its lookup table's codes that completes what is typed). A changed value goes to the
/// page's writer, which applies it to the selection as one undoable step; a text that the field refuses
/// stays in its control with the reason shown beside it.
class PLInspectorCustomFieldsView : public QWidget
{
public:
    using Writer = std::function<void(const QVariant& value, const QString& column)>;

    explicit PLInspectorCustomFieldsView(QWidget* parent = nullptr);

    /// The section of an inspector page that holds a view of the custom fields: titled, opened as the user
    /// defaults key says, hidden while the document uses no custom field. Values go to the writer; after
    /// new rows the section takes their height, `rowsChanged` runs (the page aligns its labels), and the
    /// fields' controls follow the page's key loop.
    static PLCollapseableHeaderViewController* createSection(QWidget* page, const QString& title,
        const QString& defaultsKey, Writer writer, std::function<void()> rowsChanged,
        std::function<QList<QWidget*>()> pageKeyLoop, PLInspectorCustomFieldsView** view);
    /// Shows the fields of the entries of the kind and the section only while it lists any.
    void showEntries(PLProject* project, PLEntryType type, const QList<const PLEntry*>& entries);

    void setWriter(Writer writer) { m_writer = std::move(writer); }
    /// Called after the rows were made anew (the page then fixes its height, labels and key loop).
    void setRowsChanged(std::function<void()> changed) { m_rowsChanged = std::move(changed); }

    /// Shows the fields' values; the rows are made anew only when the list of fields or their captions
    /// changed.
    void showFields(PLProject* project, const QList<PLInspectorCustomField>& fields);
    const QList<PLInspectorCustomField>& fields() const { return m_fields; }
    bool isEmpty() const { return m_fields.isEmpty(); }

    PLInspectorOutlineView* rows() const { return m_rows; }
    /// The controls in key-loop order.
    QList<QWidget*> keyLoopControls() const;
    /// The control of a field; null when the field is not listed.
    QWidget* controlForColumn(const QString& identifier) const;
    /// Ends the editing of every text control; false (with the focus in it) at the first refused text.
    bool commitAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row
    {
        QString column;
        QWidget* control = nullptr;
        /// The text shown for the selection's value: a typed text equal to it changes nothing.
        QString shownText;
    };

    void rebuild();
    void showRowValue(Row& row, const PLInspectorCustomField& field);
    /// Reads the row's typed text and writes it; false when the field refuses it.
    bool commitRow(Row& row);
    Row* rowOfControl(const QObject* control);
    const PLInspectorCustomField* fieldOfColumn(const QString& column) const;
    void write(const QVariant& value, const QString& column);

    Writer m_writer;
    std::function<void()> m_rowsChanged;
    std::function<QList<QWidget*>()> m_pageKeyLoop;
    PLCollapseableHeaderViewController* m_section = nullptr;
    PLProject* m_project = nullptr;
    QList<PLInspectorCustomField> m_fields;
    QList<Row> m_rowControls;
    PLInspectorOutlineView* m_rows = nullptr;
    bool m_filling = false;
};
