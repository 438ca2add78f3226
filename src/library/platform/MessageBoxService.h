#pragma once

#include "library/text/ErrorWording.h"

#include <QString>

// Modal message boxes without an owner window.
class MessageBoxService {
  public:
    // Style values: buttons plus an icon.
    // SecondDefault makes the second button (No) the one Enter presses.
    enum Style {
        Ok = 0,
        YesNo = 4,
        StopIcon = 16,
        YesNoQuestion = 36,
        OkExclamation = 48,
        SecondDefault = 256
    };
    // What a box answers.
    enum Answer {
        AnswerOk = 0,
        AnswerCancel = 1,
        AnswerAbort = 2,
        AnswerRetry = 3,
        AnswerIgnore = 4,
        AnswerYes = 5,
        AnswerNo = 6
    };

    virtual ~MessageBoxService() = default;

    // The system's own texts in `text` (see ErrorWording) are shown apart, as details.
    int show(const QString& text, int style = Ok, const QString& title = defaultTitle()) {
        QString words = text;
        const QString details = ErrorWording::takeDetails(words);
        return present(words, style, title, details);
    }
    static QString defaultTitle() { return QStringLiteral("信息："); }

  protected:
    virtual int present(const QString& text, int style, const QString& title, const QString& details) = 0;
};
