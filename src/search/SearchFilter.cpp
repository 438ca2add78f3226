#include "search/SearchFilter.h"

#include "app/MainWindowControls.h"

namespace {

char16_t foldAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

} // namespace

void SearchFilter::SetUp(EditBox* searchBox, ListView* resultList, bool keepVisible,
                         const QStringList& descriptionColumn, const QStringList& serialColumn) {
    search_box = searchBox;
    result_list = resultList;
    keep_visible = keepVisible;
    descriptions = &descriptionColumn;
    serials = &serialColumn;
    // The list's own place in the layout: it does not move.
    result_list->setGeometry(8, 40, 248, 416);
    result_list->setVisible(true);
}

bool SearchFilter::matches(QStringView description, QStringView text) {
    const qsizetype last = description.size() - text.size();
    for (qsizetype start = 0; start <= last; ++start) {
        qsizetype i = 0;
        while (i < text.size() && foldAscii(description[start + i].unicode()) == foldAscii(text[i].unicode()))
            ++i;
        if (i == text.size())
            return true;
    }
    return false;
}

int SearchFilter::Filter() {
    result_list->setUpdatesEnabled(false);
    result_list->deleteAllRows();
    const QString text = search_box->text();
    const QStringList& descriptionColumn = *descriptions;
    // The listing is final at once: the hits in record order, and no blank rows of the misses
    // for the clean-up to take away while the user tries to click a hit.
    QList<qsizetype> hitRecords;
    for (qsizetype i = 0; i < descriptionColumn.size(); ++i)
        if (matches(descriptionColumn[i], text))
            hitRecords.append(i);
    const int first = result_list->appendRows(int(hitRecords.size()));
    for (qsizetype k = 0; k < hitRecords.size(); ++k) {
        result_list->setCell(first + int(k), 0, serials->value(hitRecords[k]));
        result_list->setCell(first + int(k), 1, descriptionColumn[hitRecords[k]]);
    }
    const int hits = int(hitRecords.size());
    result_list->setVisible(result_list->rowCount() > 0 || keep_visible);
    result_list->setUpdatesEnabled(true);
    return hits;
}
