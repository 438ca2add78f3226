/*
 * Chains the window's controls into one Tab sequence by linking each entry of a single array to
 * the entry after it, so the array alone decides the order.
 */
#include "app/FocusOrder.h"

#include "app/MainWindowControls.h"

#include <QWidget>

#include <iterator>

void setFocusInReadingOrder(MainWindowControls& ui) {
    // Tab leaves the list instead of walking through its cells.
    ui.recordList->setTabKeyNavigation(false);
    QWidget* const order[] = {
        ui.searchBox, ui.recordList, ui.editInPlaceCheckBox, ui.previousPageButton,   ui.firstPageButton,   ui.nextPageButton,  ui.jumpToPageButton,
        ui.pageNumberBox, ui.previousPictureButton,      ui.nextPictureButton,  ui.jumpToRecordButton,  ui.recordNumberBox, ui.favouriteButton, ui.categoryViewBox,
        ui.modifyCategoriesCheckBox, ui.categoryNameBox,     ui.addCategoryButton,   ui.renameCategoryButton,   ui.joinGroupButton,   ui.contactAuthorButton,  ui.downloadAddressBox,
        ui.addPathBox, ui.browseButton,      ui.addDescriptionBox, ui.addCategoryBox, ui.addFavouriteCheckBox, ui.addButton,
    };
    // Each step links a pair, so i starts at 1: the first pass puts recordList right behind
    // searchBox. Going front to back lets every link build on the one before.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
