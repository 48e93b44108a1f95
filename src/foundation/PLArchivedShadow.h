#pragma once

#include "foundation/PLShadow.h"
#include "platform/PLCoding.h"

#include <QVariant>

#include <memory>
#include <optional>

/// A shadow as the system's shadow class archives it (class NSShadow): offset, blur radius and colour.
/// Styles archive their shadows through it, and attribute dictionaries of older archives hold it.
class PLArchivedShadow : public PLCoding
{
public:
    PLArchivedShadow() = default;
    explicit PLArchivedShadow(const PLShadow& shadow)
        : m_shadow(shadow)
    { }

    static QString className() { return QStringLiteral("NSShadow"); }
    static void registerArchiveClass();

    const PLShadow& shadow() const { return m_shadow; }

    /// The shadow held by a decoded value; none for nil, the null object or anything else.
    static std::optional<PLShadow> shadowFromVariant(const QVariant& value);
    /// The value that archives the shadow; nil for none.
    static QVariant variant(const std::optional<PLShadow>& shadow);

    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    PLShadow m_shadow;
};
