#pragma once

#include <QHash>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class PLResourceListItem;
class PLResourceListModel;

/// Draws the rows of the resource library (group captions, the separator, entry rows with the tinted
/// library image, the name and the units) and gives entry rows their units field for editing in place.
/// The header and status rows carry widgets of their own. The page decides what an edit does through the
/// hooks.
class PLResourceListDelegate : public QStyledItemDelegate
{
public:
    /// Whether the field's text may end the edit (a refusal is shown by the page, the edit stays).
    std::function<bool(QLineEdit* field, int row)> shouldEndEditing;
    /// The accepted text of the field of the row.
    std::function<void(QLineEdit* field, int row)> unitsChanged;
    /// A key that moves on from the field: the page ends the edit and moves the selection.
    std::function<void(QLineEdit* field, int key)> moveCommand;
    /// Escape in the field.
    std::function<void(QLineEdit* field)> cancelled;
    /// The field was created for the row (completion, key tracking).
    std::function<void(QLineEdit* field, int row)> editorCreated;

    explicit PLResourceListDelegate(PLResourceListModel* model, QObject* parent = nullptr);

    /// Row heights of the kinds: header, group, separator, status, entries.
    static int heightForItemType(uint64_t itemType);
    static QRectF imageRectForRow(const QRectF& row);
    static QRectF captionRectForRow(const QRectF& row);
    static QRectF unitsRectForRow(const QRectF& row);
    /// The units of an entry row as shown: the text, or a cost in the project's currency format.
    static QString unitsText(const PLResourceListItem& item);
    /// The grey text shown in an empty units field.
    static QString unitsPlaceholder(const PLResourceListItem& item);

    /// The open units field, if any.
    QLineEdit* currentEditor() const { return m_editor; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    /// Ends the open edit: with `commit` the page applies the text first.
    void endEditing(bool commit);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QPixmap tintedImage(const PLResourceListItem& item, const QColor& fallback) const;

    PLResourceListModel* m_model;
    mutable QPointer<QLineEdit> m_editor;
    mutable int m_editorRow = -1;
    mutable QHash<QString, QPixmap> m_imageCache;
};
