#pragma once

#include "library/files/FileOps.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What a picture is decoded from: bytes already in memory, or a file as its stamp tells it. A
// file's bytes are read only when the picture is decoded, by whoever decodes it, so that handing
// a file to a view costs the view nothing.
struct PictureSource {
    QByteArray bytes;
    QString path;
    std::optional<FileOps::FileStamp> stamp; // set for a file

    static PictureSource ofBytes(const QByteArray& bytes) { return {bytes, {}, std::nullopt}; }
    // The file at `path` as it is now; nothing for a path that names no regular file (a link in
    // the data folder is no picture of the library).
    static PictureSource ofFile(const QString& path) {
        const std::optional<FileOps::FileStamp> stamp = FileOps::stampOf(path);
        return stamp ? PictureSource{{}, path, stamp} : PictureSource{};
    }

    bool isFile() const { return stamp.has_value(); }
    bool isEmpty() const { return !isFile() && bytes.isEmpty(); }
    // The same content for certain without looking at it: the very same bytes, or the same file
    // with the same stamp. Nothing is the same as nothing.
    bool sameAs(const PictureSource& other) const {
        if (isFile() || other.isFile())
            return path == other.path && stamp == other.stamp;
        return bytes.isSharedWith(other.bytes) || (bytes.isEmpty() && other.bytes.isEmpty());
    }
    // The bytes to decode: read from the file, on the calling thread, for a file.
    QByteArray read() const { return isFile() ? FileOps::readWholeFile(path) : bytes; }
};
