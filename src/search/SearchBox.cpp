/*
 * Lists hits as the text changes and remembers the listing from before the search, so that
 * cancel() can restore it.
 */
#include "search/SearchBox.h"

#include "app/controls/EditBox.h"
#include "search/SearchFilter.h"

#include <utility>

SearchBox::SearchBox(BrowsingModel& browsing, const PictureLibrary& library, EditBox* box)
    : browsing(browsing), library(library), box(box) {}

void SearchBox::textChanged(const QString& text) {
    if (text.isEmpty() || text == placeholder())
        return;
    // Saved at the first change only; later ones would save hits.
    if (!m_before)
        m_before = browsing.listing();
    browsing.showHits(SearchFilter::hits(library, text));
}

void SearchBox::gotFocus() {
    box->writeText(QString());
}

void SearchBox::lostFocus() {
    box->writeText(placeholder());
    // The hits stay on show; an Esc later has nothing to take back.
    m_before.reset();
}

bool SearchBox::cancel() {
    if (box->text().isEmpty())
        return false;
    box->writeText(QString());
    // Emptied as it is read, so the next search saves its own starting point.
    if (const std::optional<BrowsingModel::Listing> before = std::exchange(m_before, std::nullopt))
        browsing.restore(*before);
    return true;
}
