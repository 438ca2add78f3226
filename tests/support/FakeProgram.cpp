/*
 * Writes the commands below a shebang line, then closes the file and makes it executable for its
 * owner.
 */
#include "FakeProgram.h"

#include <QFile>

bool writeFakeProgram(const QString& path, const QByteArray& commands) {
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\n" + commands + "\n") < 0)
        return false;
    script.close();
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
