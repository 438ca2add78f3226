#pragma once

#include "LibraryFixture.h"

#include <QFile>
#include <QList>
#include <QStringList>

// While it lasts, the library's folders and files may be read but not written. Root writes
// everywhere: it then acts as another user, who may only read the library.
class ReadOnlyLibrary {
  public:
    explicit ReadOnlyLibrary(const LibraryFixture& fixture);
    ~ReadOnlyLibrary();
    ReadOnlyLibrary(const ReadOnlyLibrary&) = delete;
    ReadOnlyLibrary& operator=(const ReadOnlyLibrary&) = delete;

  private:
    bool m_actingAsAnother = false;
    QStringList m_paths;
    QList<QFile::Permissions> m_kept;
};
