#pragma once

#include "foundation/PLException.h"
#include "mpp/PLMppStorage.h"
#include "support/mpp/MppFixtureWriter.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <string>

/// Whether the folder holds sample files (.mpp files at its top).
inline bool holdsMppSamples(const QString& folder)
{
    return !folder.isEmpty() && !QDir(folder).entryList({ QStringLiteral("*.mpp") }, QDir::Files).isEmpty();
}

/// The folder of the sample files written by Microsoft Project: the folder PLENKO_MPP_SAMPLES names when it
/// is set, else ../shared/mpp-samples beside the checkout. Empty when that folder holds no samples (the
/// samples are not part of the repository: a fresh clone has none).
inline QString mppSamplesFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("PLENKO_MPP_SAMPLES");
    const QString folder = !fromEnvironment.isEmpty() ? fromEnvironment : QStringLiteral(PLENKO_MPP_SAMPLES_DIR);
    return holdsMppSamples(folder) ? QDir(folder).absolutePath() : QString();
}

/// Why the tests of the samples are skipped, for the test output: where the samples were looked for.
inline std::string mppSamplesMissing()
{
    const QString fromEnvironment = qEnvironmentVariable("PLENKO_MPP_SAMPLES");
    if (!fromEnvironment.isEmpty())
        return "no MPP samples: PLENKO_MPP_SAMPLES names " + fromEnvironment.toStdString()
            + ", which holds no .mpp files";
    return "no MPP samples: ../shared/mpp-samples beside the checkout ("
        + QDir::cleanPath(QStringLiteral(PLENKO_MPP_SAMPLES_DIR)).toStdString()
        + ") holds none; set PLENKO_MPP_SAMPLES to their folder";
}

/// Skips a test of the samples, with the reason, where there are none.
#define PL_REQUIRE_MPP_SAMPLES()                                                                                       \
    if (mppSamplesFolder().isEmpty())                                                                                  \
    GTEST_SKIP() << mppSamplesMissing()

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
