#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class PLMenuDescription;
struct PLMenuItemDescription;

/// What choosing an item does; it captures its target and receives the chosen item.
using PLMenuAction = std::function<void(const PLMenuItemDescription& item)>;

/// One entry of a menu described as data.
struct PLMenuItemDescription
{
    enum class Kind {
        Item,
        Separator,
        /// A disabled heading shown in the bold system font and the secondary label colour.
        SectionTitle,
    };

    Kind kind = Kind::Item;
    QString title;
    PLMenuAction action;
    QString keyEquivalent;
    qint64 tag = 0;
    QVariant representedObject;
    QImage image;
    bool enabled = true;
    Qt::CheckState state = Qt::Unchecked;
    std::shared_ptr<PLMenuDescription> submenu;

    bool isSeparator() const { return kind == Kind::Separator; }
    bool isSectionTitle() const { return kind == Kind::SectionTitle; }
};

/// A menu described as data by the model and the views' controllers; the UI layer turns it into real
/// menu widgets, so building a menu needs no widgets.
class PLMenuDescription
{
public:
    explicit PLMenuDescription(const QString& title = {});

    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    const QList<PLMenuItemDescription>& items() const { return m_items; }
    qsizetype count() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    /// The item at the index; the reference stays valid until the next item is added.
    PLMenuItemDescription& itemAt(qsizetype index) { return m_items[index]; }
    const PLMenuItemDescription& itemAt(qsizetype index) const { return m_items.at(index); }
    /// The first item with the tag, or null.
    const PLMenuItemDescription* itemWithTag(qint64 tag) const;

    // Each add returns the added item; the reference stays valid until the next item is added.
    PLMenuItemDescription& addItemWithTitle(const QString& title, PLMenuAction action, const QString& keyEquivalent);
    PLMenuItemDescription& addItemWithTitle(
        const QString& title, PLMenuAction action, const QString& keyEquivalent, qint64 tag);
    PLMenuItemDescription& addItemWithTitle(const QString& title, PLMenuAction action, const QString& keyEquivalent,
        qint64 tag, const QVariant& representedObject);
    PLMenuItemDescription& addItemWithTitle(
        const QString& title, PLMenuAction action, const QString& keyEquivalent, qint64 tag, const QImage& image);
    PLMenuItemDescription& addSeparator();
    /// A disabled heading without action.
    PLMenuItemDescription& addSectionTitle(const QString& title);

    /// Runs the action of the item at the index as choosing it would; false when the index is out of
    /// range or the item is disabled or has no action.
    bool performActionForItemAtIndex(qsizetype index) const;

private:
    QString m_title;
    QList<PLMenuItemDescription> m_items;
};
