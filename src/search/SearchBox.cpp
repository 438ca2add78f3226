#include "search/SearchBox.h"

#include "app/MainWindowControls.h"
#include "library/text/TextRules.h"
#include "search/SearchFilter.h"

#include <utility>

SearchBox::SearchBox(MainWindowControls& ui, SearchFilter& filter) : ui(ui), filter(filter) {}

void SearchBox::textChanged(const QString& text) {
    if (text.isEmpty() || text == placeholder())
        return;
    if (!m_before)
        m_before = listingOnShow();
    ui.hitCountLabel->setText(TextRules::integerToText(filter.Filter()));
    ui.hitCountCaption->show();
    ui.hitCountLabel->show();
    // A hit whose record has no serial is a blank row to the clean-up timer, as on any listing.
    wakeCleanUp();
}

// The clean-up timer takes blank rows away, one a tick; it rests while there are none.
void SearchBox::wakeCleanUp() {
    if (ui.recordList->nextBlankRow() >= 0 && !ui.cleanUpTimer->isActive())
        ui.cleanUpTimer->start();
}

void SearchBox::gotFocus() {
    ui.searchBox->writeText(QString());
}

void SearchBox::lostFocus() {
    ui.searchBox->writeText(placeholder());
    // The hits stay on show; an Esc later has nothing to take back.
    m_before.reset();
}

SearchBox::Listing SearchBox::listingOnShow() const {
    const ListView* list = ui.recordList;
    Listing listing;
    for (int row = 0; row < list->rowCount(); ++row)
        listing.rows.append({list->cell(row, 0), list->cell(row, 1)});
    listing.hitCountShown = !ui.hitCountLabel->isHidden();
    listing.hitCount = ui.hitCountLabel->text();
    listing.currentRow = list->currentRowIndex();
    return listing;
}

bool SearchBox::cancel() {
    if (ui.searchBox->text().isEmpty())
        return false;
    ui.searchBox->writeText(QString());
    if (const std::optional<Listing> before = std::exchange(m_before, std::nullopt)) {
        ListView* list = ui.recordList;
        list->deleteAllRows();
        const int first = list->appendRows(int(before->rows.size()));
        for (int i = 0; i < before->rows.size(); ++i)
            for (int column = 0; column < 2; ++column)
                list->setCell(first + i, column, before->rows[i][column]);
        ui.hitCountLabel->setText(before->hitCount);
        ui.hitCountCaption->setVisible(before->hitCountShown);
        ui.hitCountLabel->setVisible(before->hitCountShown);
        list->setCurrentRowIndex(before->currentRow);
        wakeCleanUp();
    }
    return true;
}
