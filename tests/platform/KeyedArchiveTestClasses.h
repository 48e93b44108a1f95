#pragma once

#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLCoding.h"

#include <QList>
#include <QString>

#include <memory>

// A small program class for the archive tests: a tree whose children point back to their parent
// through a conditional reference (not owned), and an optional partner held strongly.
class PLTestNode : public PLCoding, public std::enable_shared_from_this<PLTestNode>
{
public:
    QString name;
    int64_t value = 0;
    int32_t narrow = 0;
    double ratio = 0.0;
    QList<std::shared_ptr<PLTestNode>> children;
    PLTestNode* parent = nullptr;
    std::shared_ptr<PLTestNode> partner;

    // Nodes alive, so that tests can tell that every node a reader made was freed.
    static inline int liveCount = 0;
    PLTestNode() { ++liveCount; }
    ~PLTestNode() override { --liveCount; }
    PLTestNode(const PLTestNode&) = delete;
    PLTestNode& operator=(const PLTestNode&) = delete;

    static std::shared_ptr<PLTestNode> make(const QString& name, int64_t value = 0)
    {
        auto node = std::make_shared<PLTestNode>();
        node->name = name;
        node->value = value;
        return node;
    }

    void addChild(const std::shared_ptr<PLTestNode>& child)
    {
        child->parent = this;
        children.append(child);
    }

    QString archiveClassName() const override { return QStringLiteral("PLTestNode"); }

    void encodeWithCoder(PLArchiveWriter& coder) const override
    {
        coder.encodeObject(QVariant(name), QStringLiteral("Name"));
        coder.encodeInt64(value, QStringLiteral("Value"));
        coder.encodeInt32(narrow, QStringLiteral("Narrow"));
        coder.encodeDouble(ratio, QStringLiteral("Ratio"));
        coder.encodeObjects(children, QStringLiteral("Children"));
        coder.encodeConditionalObject(parent ? parent->shared_from_this() : nullptr, QStringLiteral("Parent"));
        if (partner)
            coder.encodeObject(partner, QStringLiteral("Partner"));
    }

    bool initWithCoder(PLArchiveReader& coder) override
    {
        name = coder.decodeString(QStringLiteral("Name"));
        value = coder.decodeInt64(QStringLiteral("Value"));
        narrow = coder.decodeInt32(QStringLiteral("Narrow"));
        ratio = coder.decodeDouble(QStringLiteral("Ratio"));
        children = coder.decodeArrayOfObjects<PLTestNode>(QStringLiteral("Children"));
        parent = coder.decodeObjectOfClass<PLTestNode>(QStringLiteral("Parent")).get();
        partner = coder.decodeObjectOfClass<PLTestNode>(QStringLiteral("Partner"));
        return true;
    }
};

// A class whose objects decline to be made when their "Keep" flag is off (as an entry whose task is
// missing answers nothing).
class PLTestOptional : public PLCoding
{
public:
    bool keep = true;
    QString archiveClassName() const override { return QStringLiteral("PLTestOptional"); }
    void encodeWithCoder(PLArchiveWriter& coder) const override { coder.encodeBool(keep, QStringLiteral("Keep")); }
    bool initWithCoder(PLArchiveReader& coder) override { return coder.decodeBool(QStringLiteral("Keep")); }
};

inline void registerTestArchiveClasses()
{
    PLArchiveClassRegistry::registerClass<PLTestNode>(QStringLiteral("PLTestNode"));
    PLArchiveClassRegistry::registerClass<PLTestOptional>(QStringLiteral("PLTestOptional"));
}
