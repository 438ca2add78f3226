/*
 * Reads a hot key setting by putting its names into the letter case of Qt's key names, letting
 * QKeySequence parse them and holding the result against the permitted keys; the outer optional
 * tells whether the text was understood, the inner one whether there is a hot key at all.
 */
#include "library/settings/HotKeySetting.h"

#include <QKeySequence>
#include <QStringList>

namespace HotKeySetting {

namespace {

bool canBeHotKey(Qt::Key key) {
    // Qt numbers Left, Up, Right and Down in a row, so this range takes in all four arrows.
    return (key >= Qt::Key_Left && key <= Qt::Key_Down) || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
           (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_F1 && key <= Qt::Key_F12);
}

} // namespace

std::optional<std::optional<QKeyCombination>> parse(const QString& text, QString* problem) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0)
        return std::optional<QKeyCombination>();
    // Key names are read without regard to case: "ctrl+alt+down" is Ctrl+Alt+Down.
    QStringList names = trimmed.split(u'+');
    for (QString& name : names)
        name = name.left(1).toUpper() + name.mid(1).toLower();
    const QKeySequence sequence = QKeySequence::fromString(names.join(u'+'), QKeySequence::PortableText);
    // Text such as "Ctrl+A, Ctrl+B" parses to two combinations; past this check, sequence[0]
    // exists.
    if (trimmed.isEmpty() || sequence.count() != 1) {
        *problem =
            QStringLiteral("\"%1\" is not one key combination such as Ctrl+Alt+Down or none").arg(text);
        return std::nullopt;
    }
    const QKeyCombination combination = sequence[0];
    // For "Meta+P" the key passes, but Meta is left after the mask, so it is refused.
    if (!canBeHotKey(combination.key()) ||
        (combination.keyboardModifiers() & ~(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))) {
        *problem = QStringLiteral("\"%1\" cannot be the hot key: it takes Ctrl, Shift and Alt with an arrow "
                                  "key, a letter, a digit or F1 to F12")
                       .arg(text);
        return std::nullopt;
    }
    return std::optional<QKeyCombination>(combination);
}

} // namespace HotKeySetting
