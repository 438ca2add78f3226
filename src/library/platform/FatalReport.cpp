/*
 * Builds the fatal error box's text in paragraphs parted by CRLF pairs, the message last.
 */
#include "library/platform/FatalReport.h"

namespace FatalReport {

QString reportText(const QString& message, int code) {
    QString text = QStringLiteral("运行时出错!\r\n\r\n");
    if (code != 0)
        text += QStringLiteral("错误代码：") + QString::number(code) + QStringLiteral("\r\n\r\n");
    return text + QStringLiteral("错误信息：") + message + QStringLiteral("\r\n");
}

} // namespace FatalReport
