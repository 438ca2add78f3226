#include "library/settings/HotKeySetting.h"

#include <QKeySequence>
#include <QStringList>

namespace HotKeySetting {

namespace {

// The virtual key code of a Qt key, 0 for a key the hot key cannot be.
int virtualKeyOf(int key) {
    switch (key) {
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    default:
        break;
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key; // the same codes as the virtual keys
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 0x70 + (key - Qt::Key_F1);
    return 0;
}

// The Qt key of a virtual key code, the inverse of virtualKeyOf.
Qt::Key qtKeyOf(int virtualKey) {
    for (int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
        if (virtualKeyOf(key) == virtualKey)
            return Qt::Key(key);
    if (virtualKey >= 0x70 && virtualKey <= 0x7B)
        return Qt::Key(Qt::Key_F1 + (virtualKey - 0x70));
    return Qt::Key(virtualKey);
}

} // namespace

QKeyCombination keyCombination(const HotKey& key) {
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ControlModifier, key.modifiers & 1);
    modifiers.setFlag(Qt::ShiftModifier, key.modifiers & 2);
    modifiers.setFlag(Qt::AltModifier, key.modifiers & 4);
    return QKeyCombination(modifiers, qtKeyOf(key.virtualKey));
}

std::optional<std::optional<HotKey>> parse(const QString& text, QString* problem) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0)
        return std::optional<HotKey>();
    // Key names are read without regard to case: "ctrl+alt+down" is Ctrl+Alt+Down.
    QStringList names = trimmed.split(u'+');
    for (QString& name : names)
        name = name.left(1).toUpper() + name.mid(1).toLower();
    const QKeySequence sequence = QKeySequence::fromString(names.join(u'+'), QKeySequence::PortableText);
    if (trimmed.isEmpty() || sequence.count() != 1) {
        *problem =
            QStringLiteral("\"%1\" is not one key combination such as Ctrl+Alt+Down or none").arg(text);
        return std::nullopt;
    }
    const QKeyCombination combination = sequence[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    const int virtualKey = virtualKeyOf(combination.key());
    if (virtualKey == 0 || (modifiers & ~(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))) {
        *problem = QStringLiteral("\"%1\" cannot be the hot key: it takes Ctrl, Shift and Alt with an arrow "
                                  "key, a letter, a digit or F1 to F12")
                       .arg(text);
        return std::nullopt;
    }
    return HotKey{((modifiers & Qt::ControlModifier) ? 1 : 0) | ((modifiers & Qt::ShiftModifier) ? 2 : 0) |
                      ((modifiers & Qt::AltModifier) ? 4 : 0),
                  virtualKey};
}

} // namespace HotKeySetting
