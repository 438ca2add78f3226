#pragma once

#include <QByteArray>
#include <QString>

// Writes an executable shell script at `path` that runs `commands`: a stand-in, first in PATH,
// for a program that the program under test starts.
bool writeFakeProgram(const QString& path, const QByteArray& commands);
