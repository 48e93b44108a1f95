#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class PLBarPartItem;

using PLBarPartItemPtr = std::shared_ptr<PLBarPartItem>;

/// One node of the bar style editor's tree of bar parts: its title, the name of its bundled icon, its part
/// identifier (`PLBarPart`) and its children.
class PLBarPartItem
{
public:
    PLBarPartItem(const QString& title, const QString& iconName, uint64_t barPart);

    /// The tree the editor shows beneath a hidden root (0): the start ending (1) with the normal, progress
    /// and baseline bars (9 to 11) beneath it, the end ending (3), then the left, top, inside, bottom and
    /// right texts (4 to 8). No item carries identifier 2.
    static PLBarPartItemPtr makePartTree();

    const QString& title() const { return m_title; }
    const QString& iconName() const { return m_iconName; }
    uint64_t barPart() const { return m_barPart; }
    const QList<PLBarPartItemPtr>& childs() const { return m_childs; }
    void addChild(const PLBarPartItemPtr& child) { m_childs.append(child); }

private:
    QString m_title;
    QString m_iconName;
    uint64_t m_barPart = 0;
    QList<PLBarPartItemPtr> m_childs;
};
