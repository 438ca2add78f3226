#pragma once

#include <QKeyCombination>
#include <QString>

#include <optional>

namespace HotKeySetting {

// The Down arrow key without modifiers, as laid out.
inline constexpr QKeyCombination kStandard{Qt::Key_Down};
// The quick picker's: Ctrl+Alt+P.
inline constexpr QKeyCombination kStandardPick{Qt::ControlModifier | Qt::AltModifier, Qt::Key_P};

// The hot key named by a setting in Qt's key-sequence text ("Ctrl+Alt+Down", "F9"), in any case
// ("ctrl+alt+down"), or no hot key for "none": Ctrl, Shift and Alt with an arrow key, a letter, a
// digit or F1 to F12. Nothing, with the reason in `problem`, when the text names no such key.
std::optional<std::optional<QKeyCombination>> parse(const QString& text, QString* problem);

} // namespace HotKeySetting
