#pragma once

#include "library/text/ErrorWording.h"

#include <QString>

// Modal message boxes without an owner window.
class MessageBoxService {
  public:
    // A box's buttons and icon.
    enum class Style {
        Ok,            // an OK button alone
        YesNo,         // Yes and No, Enter answers Yes
        Question,      // Yes and No with the question icon, Enter answers Yes
        RiskyQuestion, // Yes and No with the question icon, Enter answers No
        Warning,       // OK with the exclamation icon
        Error,         // OK with the stop icon
    };
    // The button that closed a box; Ok too for a box closed without one.
    enum class Answer { Ok, Yes, No };

    virtual ~MessageBoxService() = default;

    // The system's own texts in `text` (see ErrorWording) are shown apart, as details.
    Answer show(const QString& text, Style style = Style::Ok, const QString& title = defaultTitle()) {
        QString words = text;
        const QString details = ErrorWording::takeDetails(words);
        return present(words, style, title, details);
    }
    static QString defaultTitle() { return QStringLiteral("信息："); }
    static bool asksYesOrNo(Style style) {
        return style == Style::YesNo || style == Style::Question || style == Style::RiskyQuestion;
    }

  protected:
    virtual Answer present(const QString& text, Style style, const QString& title,
                           const QString& details) = 0;
};
