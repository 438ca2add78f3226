/*
 * Holds the category items in order, turns a record's category field into a name, and emits
 * changed after each edit.
 */
#include "library/CategoryNames.h"

void CategoryNames::load(const QStringList& items) {
    m_items = items;
    emit changed();
}

void CategoryNames::append(const QString& item) {
    m_items.append(item);
    emit changed();
}

void CategoryNames::rename(int k, const QString& item) {
    if (k < 1 || k > m_items.size())
        return;
    m_items[k - 1] = item;
    emit changed();
}

QString CategoryNames::nameOf(const QString& categoryField) const {
    bool isNumber = false;
    const int k = categoryField.trimmed().toInt(&isNumber);
    // With three items, "2" gives the second name, while "0", "4" and "x" come back unchanged.
    if (!isNumber || k < 1 || k > m_items.size() || m_items[k - 1].trimmed().isEmpty())
        return categoryField;
    return m_items[k - 1].trimmed();
}
