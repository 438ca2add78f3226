#include "ScriptedServices.h"

#include <cstdio>

int ScriptedMessageBox::present(const QString& text, int style, const QString& title,
                                const QString& details) {
    shown.append({text, style, title, details});
    if (echoToStdout) {
        std::printf("MESSAGE[%s|%d]%s\n", title.toUtf8().constData(), style, text.toUtf8().constData());
        std::fflush(stdout);
    }
    if (whileShown)
        whileShown(shown.last());
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return (style & 4) ? AnswerYes : AnswerOk;
}

std::optional<QString> ScriptedFileDialog::openFile(const QString& title, const QString& filter,
                                                    const QString& fileName) {
    opened.append({title, filter, fileName});
    if (answers.empty())
        return std::nullopt;
    const std::optional<QString> answer = answers.front();
    answers.pop_front();
    return answer;
}

int ScriptedHotKeys::registerHotKey(QWidget*, int modifiers, int keyCode, std::function<void()> onPress) {
    registered.append({modifiers, keyCode, std::move(onPress)});
    return 33000 + int(registered.size());
}
