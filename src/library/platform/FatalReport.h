#pragma once

#include <QString>

// Broken expectations about stored data end the program: a box that says what went wrong
// ("运行时出错!", titled "错误"), then exit code -1.
namespace FatalReport {

inline const QString kTitle = QStringLiteral("错误");
inline constexpr int kExitCode = -1;

// The box's text; `code` 0 leaves the error code out.
QString reportText(const QString& message, int code = 0);

} // namespace FatalReport
