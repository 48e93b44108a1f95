#pragma once

#include "foundation/PLException.h"
#include "mpp/PLMppStorage.h"
#include "support/mpp/MppFixtureWriter.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

/// The folder of the sample files written by Microsoft Project: ../shared/mpp-samples beside the checkout,
/// or the folder PLENKO_MPP_SAMPLES names. Empty when neither exists.
inline QString mppSamplesFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("PLENKO_MPP_SAMPLES");
    if (!fromEnvironment.isEmpty() && QDir(fromEnvironment).exists())
        return fromEnvironment;
    const QString beside = QStringLiteral(PLENKO_MPP_SAMPLES_DIR);
    return QDir(beside).exists() ? QDir(beside).absolutePath() : QString();
}

/// The streams of a fixture in memory, as the readers see a compound document.
inline PLMppMemoryStorage memoryStorage(const MppFixtureWriter& writer)
{
    PLMppMemoryStorage storage;
    for (const auto& [path, data] : writer.streams())
        storage.addStream(path, data);
    return storage;
}

/// The name and reason of the PLException that the call raises; empty when it raises none.
inline std::pair<QString, QString> raisedException(const std::function<void()>& call)
{
    try {
        call();
    } catch (const PLException& exception) {
        return { exception.name(), exception.reason() };
    }
    return {};
}
