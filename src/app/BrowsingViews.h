#pragma once

class BrowsingModel;
class CategoryNames;
class PictureLibrary;
class QObject;
struct MainWindowControls;

// The one place where the window's views are connected to what they show: the list to the
// browsing model's listing and current row, the preview's labels to the record on show, the page
// label to the current page, the hit count to the hits, the totals and the empty list's hint to the
// library's counts, the category over the picture to the categories' names. `context` ends the
// connections when it goes.
void connectBrowsingViews(BrowsingModel& browsing, const PictureLibrary& library,
                          const CategoryNames& categories, MainWindowControls& ui, QObject* context);
