/*
 * Keeps each item's integer as the item's user data, so text and value move together. Reads by
 * index are bounds-checked here, and writes are either ignored or clamped when the index is
 * outside the items.
 */
#include "app/controls/ComboBox.h"

#include <algorithm>

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setMaxVisibleItems(10);
    // Qt emits activated for a user's choice but not for setCurrentIndex, which keeps writes from
    // code silent.
    connect(this, &QComboBox::activated, this, &ComboBox::itemChosen);
}

int ComboBox::insertValueItem(int position, const QString& text, int value) {
    if (position < 0 || position > count())
        return -1;
    const int before = count();
    const int current = currentIndex();
    insertItem(position, text, value);
    // An item put into an empty box does not become the current one.
    if (current < 0)
        setCurrentIndex(-1);
    return count() > before ? position : -1;
}

QString ComboBox::itemTextAt(int index) const {
    return index >= 0 && index < count() ? itemText(index) : QString();
}

int ComboBox::itemValueAt(int index) const {
    return index >= 0 && index < count() ? itemData(index).toInt() : -1;
}

void ComboBox::setItemTextAt(int index, const QString& text) {
    if (index >= 0 && index < count() && itemText(index) != text)
        setItemText(index, text);
}

void ComboBox::setCurrentItem(int index) {
    // In an empty box both bounds are -1, so any index gives -1.
    setCurrentIndex(std::clamp(index, -1, count() - 1));
}

QStringList ComboBox::itemTexts() const {
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts.append(itemText(i));
    return texts;
}
