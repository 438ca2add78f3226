#pragma once

#include "library/BrowsingModel.h"

#include <QString>

#include <optional>

class EditBox;
class PictureLibrary;

// The search box: every change of its text lists the hits, and it empties itself while it has the
// focus and shows its placeholder when it loses it.
class SearchBox {
  public:
    SearchBox(BrowsingModel& browsing, const PictureLibrary& library, EditBox* box);

    static QString placeholder() { return QStringLiteral("输入汉字就可以搜索相关图片"); }

    void textChanged(const QString& text);
    void gotFocus();
    void lostFocus();
    // Esc: takes back what was typed and puts back the listing that was on show before it; false
    // when nothing was typed.
    bool cancel();

  private:
    BrowsingModel& browsing;
    const PictureLibrary& library;
    EditBox* box;
    // What the list showed before the search began.
    std::optional<BrowsingModel::Listing> m_before;
};
