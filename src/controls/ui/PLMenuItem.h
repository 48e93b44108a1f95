#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QVariant>

#include <functional>

class PLMenu;

/// One item of a searchable menu: a title (none for a separator), an optional image, an enabled state and
/// the action run with the item when it is chosen.
class PLMenuItem
{
public:
    using Action = std::function<void(PLMenuItem*)>;

    /// The title that makes a separator.
    static const QString& separatorTitle();

    PLMenuItem(const QString& title, Action action);
    static PLMenuItem* separatorItem();
    /// A new item with this one's title, action, image, enabled and hidden states, menu and submenu; the
    /// tag and the represented object are not copied. A separator's copy is a separator again.
    PLMenuItem* copy() const;

    const QString& title() const { return m_title; }
    /// The title as the search compares it.
    const QString& foldedTitle() const { return m_foldedTitle; }
    void setTitle(const QString& title);
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    bool isSeparatorItem() const { return m_isSeparatorItem; }
    const Action& action() const { return m_action; }
    void setAction(Action action) { m_action = std::move(action); }
    PLMenu* menu() const { return m_menu; }
    void setMenu(PLMenu* menu) { m_menu = menu; }
    PLMenu* submenu() const { return m_submenu; }
    void setSubmenu(PLMenu* submenu) { m_submenu = submenu; }
    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }
    const QVariant& representedObject() const { return m_representedObject; }
    void setRepresentedObject(const QVariant& object) { m_representedObject = object; }
    /// 10 points for a separator, 18 for an item.
    double rowHeight() const;

    /// The width the item needs, as its menu measured it in the font `fontGeneration` names; negative when
    /// it has not been measured in that font.
    double measuredWidth(int fontGeneration) const
    {
        return m_measuredGeneration == fontGeneration ? m_measuredWidth : -1;
    }
    void setMeasuredWidth(double width, int fontGeneration) const
    {
        m_measuredWidth = width;
        m_measuredGeneration = fontGeneration;
    }

private:
    QString m_title;
    QString m_foldedTitle;
    QImage m_image;
    Action m_action;
    PLMenu* m_menu = nullptr;
    PLMenu* m_submenu = nullptr;
    QVariant m_representedObject;
    qint64 m_tag = 0;
    bool m_enabled = true;
    bool m_hidden = false;
    bool m_isSeparatorItem = false;
    mutable int m_measuredGeneration = -1;
    mutable double m_measuredWidth = -1;
};
