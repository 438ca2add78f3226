#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class SearchFilter;
struct MainWindowControls;

// The search box searchBox: every change of its text runs the search, and it empties itself while
// it has the focus and shows its placeholder when it loses it.
class SearchBox {
  public:
    SearchBox(MainWindowControls& ui, SearchFilter& filter);

    static QString placeholder() { return QStringLiteral("输入汉字就可以搜索相关图片"); }

    void textChanged(const QString& text);
    void gotFocus();
    void lostFocus();
    // Esc: takes back what was typed and puts back the listing that was on show before it; false
    // when nothing was typed.
    bool cancel();

  private:
    // What the list showed before the search began: its rows, the hit count and the current row.
    struct Listing {
        QList<QStringList> rows;
        bool hitCountShown = false;
        QString hitCount;
        int currentRow = -1;
    };
    Listing listingOnShow() const;
    void wakeCleanUp();

    MainWindowControls& ui;
    SearchFilter& filter;
    std::optional<Listing> m_before;
};
