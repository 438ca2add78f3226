#pragma once

#include <QString>
#include <QStringList>

// Appends to `list` every non-folder entry of `folder` that matches `pattern` ("*.*" is every
// file, as on the desktop it comes from), with the folder in front when `with_path` is set.
// Waiting window events are handled as the listing goes on, every few milliseconds. Gives the
// number of entries of `list`.
int ListFiles(QString folder, const QString& pattern, QStringList& list, bool with_path);

// Handles the events waiting in the queue, without waiting for more.
void PumpMessages();
