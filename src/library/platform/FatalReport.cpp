#include "library/platform/FatalReport.h"

#include "library/platform/MessageBoxService.h"

#include <cstdio>
#include <cstdlib>

namespace FatalReport {

namespace {
MessageBoxService*& installedBox() {
    static MessageBoxService* box = nullptr;
    return box;
}
} // namespace

void installMessageBox(MessageBoxService* box) {
    installedBox() = box;
}

QString reportText(const QString& message, int code) {
    QString text = QStringLiteral("运行时出错!\r\n\r\n");
    if (code != 0)
        text += QStringLiteral("错误代码：") + QString::number(code) + QStringLiteral("\r\n\r\n");
    return text + QStringLiteral("错误信息：") + message + QStringLiteral("\r\n");
}

void report(const QString& message, int code) {
    const QString text = reportText(message, code);
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
    if (MessageBoxService* box = installedBox())
        box->show(text, MessageBoxService::Style::Error, QStringLiteral("错误"));
    // Every store write is already on disk, so nothing is lost by leaving at once.
    std::_Exit(-1);
}

} // namespace FatalReport
