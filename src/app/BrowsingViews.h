#pragma once

class BrowsingModel;
class PictureLibrary;
class QObject;
struct MainWindowControls;

// The one place where the window's views are connected to what they show: the list to the
// browsing model's listing and current row, the preview's labels to the record on show, the page
// label to the current page, the hit count to the hits, the totals and the empty list's hint to the
// library's counts. `context` ends the connections when it goes.
void connectBrowsingViews(BrowsingModel& browsing, const PictureLibrary& library, MainWindowControls& ui,
                          QObject* context);
