#pragma once

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>

class PLCollectionViewItemViewLabel;
class PLTemplatePreviewItemController;
class QLineEdit;
class QMenu;

/// A card of the template chooser: the white card with its shadow (or the selection outline), the preview
/// picture and the two-line caption; user templates are renamed in place and deleted from its menu.
class PLTemplatePreviewItemView : public QWidget
{
public:
    /// The card's size and where its picture lies in it.
    static constexpr QSize itemSize { 190, 187 };
    static constexpr QRectF imageFrame { 10, 8, 170, 130 };
    static constexpr QRectF labelFrame { 10, 145, 170, 36 };

    explicit PLTemplatePreviewItemView(QWidget* parent = nullptr);
    ~PLTemplatePreviewItemView() override;

    bool isSelected() const { return m_selected; }
    void setIsSelected(bool selected);
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    QString caption() const;
    void setCaption(const QString& caption);
    bool isEditable() const { return m_editable; }
    void setIsEditable(bool editable) { m_editable = editable; }
    PLTemplatePreviewItemController* controller() const { return m_controller.get(); }
    void setController(std::unique_ptr<PLTemplatePreviewItemController> controller);

    PLCollectionViewItemViewLabel* label() const { return m_label; }
    QLineEdit* captionEdit() const { return m_captionEdit; }

    /// The menu of the card (Rename, Delete): only for user templates; selects the card first.
    QMenu* menuForEvent();
    /// Starts the rename editor (user templates only).
    void editCaption();
    /// Ends the rename with the editor's text: an empty text or a refused rename keeps the editor open.
    bool commitCaption();
    /// Escape: drops the editor and shows the old caption.
    void cancelOperation();
    void removeItem();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Selects the card as a click does (the chooser deselects the others).
    void selectThisCard();
    void captionDidChange(const QString& caption);

    QImage m_image;
    PLCollectionViewItemViewLabel* m_label = nullptr;
    QLineEdit* m_captionEdit = nullptr;
    bool m_selected = false;
    bool m_editable = false;
    bool m_committing = false;
    std::unique_ptr<PLTemplatePreviewItemController> m_controller;
};
