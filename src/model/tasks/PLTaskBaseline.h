/*
 * Gives task baselines their own archive name and class chain, and makes copies come out as the
 * same type for the same entry.
 */
#pragma once

#include "model/entries/PLBaseline.h"

/// A baseline of a task.
class PLTaskBaseline : public PLBaseline
{
public:
    using PLBaseline::PLBaseline;

    static QString className() { return QStringLiteral("PLTaskBaseline"); }
    QString archiveClassName() const override { return className(); }
    QStringList archiveClassHierarchy() const override
    {
        // Ordered from the most derived class to the root.
        return { className(), PLBaseline::className(), QStringLiteral("NSObject") };
    }

protected:
    std::shared_ptr<PLBaseline> makeEmptyCopy() const override { return std::make_shared<PLTaskBaseline>(entry()); }
};
