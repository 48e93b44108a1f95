#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

/// One seed of the MPP fuzz targets.
struct MppSeed
{
    const char* target;
    QString name;
    QByteArray bytes;
};

/// Compound files of each version for `mpp` and the same files as stream bundles, with every kind of
/// block, for `mpp_streams`; all written by the MPP fixture writer.
QList<MppSeed> mppSeeds();
