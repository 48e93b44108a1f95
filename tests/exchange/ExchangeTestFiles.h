#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

/// The path of a new file of the folder that holds the bytes: the file an import or a reader is given.
inline QString writtenFile(const QTemporaryDir& folder, const QString& name, const QByteArray& data)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return path;
}
