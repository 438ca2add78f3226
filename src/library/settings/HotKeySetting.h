#pragma once

#include <QKeyCombination>
#include <QString>

#include <optional>

// The key combination of the global hot key: modifiers as sums of 1 Ctrl, 2 Shift, 4 Alt, and the
// virtual key code of the key (37 to 40 the arrow keys, '0'-'9', 'A'-'Z', 0x70-0x7B F1-F12).
struct HotKey {
    int modifiers = 0;
    int virtualKey = 40;
    bool operator==(const HotKey&) const = default;
};

namespace HotKeySetting {

// The Down arrow key without modifiers, as laid out.
inline constexpr HotKey kStandard{0, 40};

// The hot key named by a setting in Qt's key-sequence text ("Ctrl+Alt+Down", "F9"), in any case
// ("ctrl+alt+down"), or no hot key for "none". Nothing, with the reason in `problem`, when the text names no
// single key that can be a hot key.
std::optional<std::optional<HotKey>> parse(const QString& text, QString* problem);

// The key combination as Qt tells it in a key event.
QKeyCombination keyCombination(const HotKey& key);

} // namespace HotKeySetting
