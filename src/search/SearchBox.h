#pragma once

#include <QString>

class SearchFilter;
struct MainWindowControls;

// The search box 编辑框1: every change of its text runs the search, and it empties itself while
// it has the focus and shows its placeholder when it loses it.
class SearchBox {
  public:
    SearchBox(MainWindowControls& ui, SearchFilter& filter);

    static QString placeholder() { return QStringLiteral("输入汉字就可以搜索相关图片"); }

    void textChanged(const QString& text);
    void gotFocus();
    void lostFocus();

  private:
    MainWindowControls& ui;
    SearchFilter& filter;
};
