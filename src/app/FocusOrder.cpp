#include "app/FocusOrder.h"

#include "app/MainWindowControls.h"

#include <QWidget>

#include <iterator>

void setFocusInReadingOrder(MainWindowControls& ui) {
    // Tab leaves the list instead of walking through its cells.
    ui.超级列表框1->setTabKeyNavigation(false);
    QWidget* const order[] = {
        ui.编辑框1, ui.超级列表框1, ui.选择框1, ui.按钮1,   ui.按钮2,   ui.按钮3,  ui.按钮4,
        ui.编辑框2, ui.按钮15,      ui.按钮16,  ui.按钮20,  ui.编辑框8, ui.按钮17, ui.组合框2,
        ui.选择框3, ui.编辑框7,     ui.按钮5,   ui.按钮6,   ui.按钮8,   ui.按钮9,  ui.编辑框6,
        ui.编辑框3, ui.按钮18,      ui.编辑框4, ui.组合框1, ui.选择框2, ui.按钮19,
    };
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
