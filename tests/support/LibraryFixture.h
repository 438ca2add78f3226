#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

// A temporary library folder for one test: data.edb made with the store tool's code, one small
// picture file per record in data/, and the default picture data/001.jpg.
class LibraryFixture {
  public:
    struct Options {
        int records = 0;
        // Record k gets category (k % categories) + 1 and is a favourite when k % favouriteEvery == 0.
        int categories = 3;
        int favouriteEvery = 0;
        bool defaultPicture = true;
    };

    explicit LibraryFixture(const Options& options);
    LibraryFixture() : LibraryFixture(Options{}) {}

    // One fixture of `records` records for the whole test run, for tests that only read it.
    static const LibraryFixture& shared(int records);

    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.path(); }
    QString dataPath() const { return m_dir.path() + QStringLiteral("/data/"); }
    QString storePath() const { return m_dir.path() + QStringLiteral("/data.edb"); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    static QString descriptionOf(int record);
    // Stores the given descriptions of records (record number to description); false when one was
    // not stored.
    bool describe(const QMap<int, QString>& descriptions) const;
    // Writes a small picture of the given size, PNG unless told otherwise ("WEBP" among the formats);
    // one of each `seed` (1 to 12) has a colour of its own, so that a batch of them holds no
    // picture twice.
    static bool writePicture(const QString& path, int width = 8, int height = 6, const char* format = "PNG",
                             int seed = 0);

  private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};
