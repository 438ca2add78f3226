#pragma once

#include <QString>

// How two paths given on the command line relate, links and ".." resolved, whether or not the
// paths exist yet.
namespace PathChecks {

// The absolute path with every link and ".." of its existing part resolved; the part that does
// not exist yet follows as written.
QString resolved(const QString& path);

// Whether `path` is `folder` itself or lies somewhere inside it.
bool isSameOrInside(const QString& path, const QString& folder);

} // namespace PathChecks
