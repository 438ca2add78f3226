/*
 * Answers the program's message boxes and file dialogs from queues that a test fills beforehand. A
 * request is recorded first, then the front answer is taken off its queue, so a test can check
 * afterwards what was asked and in which order.
 */
#include "ScriptedServices.h"

#include <cstdio>

const char* ScriptedMessageBox::styleName(Style style) {
    switch (style) {
    case Style::Ok:
        return "Ok";
    case Style::YesNo:
        return "YesNo";
    case Style::Question:
        return "Question";
    case Style::RiskyQuestion:
        return "RiskyQuestion";
    case Style::Warning:
        return "Warning";
    case Style::Error:
        return "Error";
    }
    return "?";
}

MessageBoxService::Answer ScriptedMessageBox::present(const QString& text, Style style, const QString& title,
                                                      const QString& details) {
    shown.append({text, style, title, details});
    if (echoToStdout) {
        std::printf("MESSAGE[%s|%s]%s\n", title.toUtf8().constData(), styleName(style),
                    text.toUtf8().constData());
        // Flushed at once, so that a process reading the pipe gets the line while the box is still
        // unanswered.
        std::fflush(stdout);
    }
    // Runs after the box is recorded and before an answer is picked, so the callback can still
    // queue the answer to this very box.
    if (whileShown)
        whileShown(shown.last());
    if (!answers.empty()) {
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return asksYesOrNo(style) ? Answer::Yes : Answer::Ok;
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
