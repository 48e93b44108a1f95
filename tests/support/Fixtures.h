#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Fixture files for tests that open documents the way a user does: files under tests/data, and native
// documents generated on the fly into a folder the test owns.

/// The contents of a file under tests/data; empty when it cannot be read.
QByteArray testDataContents(const QString& relativePath);

/// Writes bytes to a file, replacing it; false when that fails.
bool writeFixtureFile(const QString& path, const QByteArray& data);

/// Writes a native project (or, with asTemplate, a template) of `taskCount` generated tasks with the given
/// title; false when that fails.
bool writeGeneratedNativeFile(const QString& path, int64_t taskCount, const QString& title, bool asTemplate = false);

/// Writes an empty native project with the title, protected by the password unless it is empty; false when that
/// fails.
bool writeNativePlanFile(const QString& path, const QString& title, const QString& password = {});

/// Copies a fixture of tests/data to `path`; false when that fails.
bool copyTestData(const QString& relativePath, const QString& path);
