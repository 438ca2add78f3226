#pragma once

struct MainWindowControls;

// Tab and Shift+Tab move between the window's controls in its reading order: the search box, the
// list, the paging buttons and page box, the preview's steps, 跳到并关联第 and its box,
// 添加到常用, the category boxes, the feedback controls, then the add area.
void setFocusInReadingOrder(MainWindowControls& ui);
