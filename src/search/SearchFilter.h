#pragma once

#include <QStringList>

class EditBox;
class ListView;

// The incremental search over the descriptions. It runs over the live library's description and
// serial columns, as they are now, and never reads the record store.
class SearchFilter {
  public:
    SearchFilter() = default;
    ~SearchFilter() = default;
    SearchFilter(const SearchFilter&) = default;
    SearchFilter& operator=(const SearchFilter&) = default;

    // The two columns are the library's own and must outlive the filter; entry i of one belongs
    // to entry i of the other.
    void SetUp(EditBox* searchBox, ListView* resultList, bool keepVisible,
               const QStringList& descriptionColumn, const QStringList& serialColumn);

    // Rebuilds the result list with a row for each description that holds the text of the search
    // box, in record order. Gives the hits.
    int Filter();

    // Whether `description` holds `text`, ASCII letters compared without regard to case and every
    // other character only equal to itself.
    static bool matches(QStringView description, QStringView text);

  private:
    EditBox* search_box = nullptr;
    ListView* result_list = nullptr;
    bool keep_visible = false;
    const QStringList* descriptions = nullptr;
    const QStringList* serials = nullptr;
};
