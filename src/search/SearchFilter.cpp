#include "SearchFilter.h"

#include "MainWindowControls.h"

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
    // Every description gets a row, hits or not; the rows of the misses stay blank.
    const int first = result_list->appendRows(int(descriptionColumn.size()));
    int hits = 0;
    for (qsizetype i = 0; i < descriptionColumn.size(); ++i) {
        if (!matches(descriptionColumn[i], text))
            continue;
        result_list->setCell(first + int(i), 0, serials->value(i));
        result_list->setCell(first + int(i), 1, descriptionColumn[i]);
        ++hits;
    }
    result_list->setVisible(result_list->rowCount() > 0 || keep_visible);
    result_list->setUpdatesEnabled(true);
    return hits;
}
