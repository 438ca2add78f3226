/*
 * Fills a struct of pointers to the window's controls by looking each one up by its object name.
 * The constructor's initialiser list does one lookup per member, and the member's declared type
 * decides which kind of control is accepted. The layout must therefore be built before this struct
 * is constructed. A lookup that fails ends the program there, so no null pointer reaches later
 * code.
 */
#include "app/MainWindowControls.h"

namespace {

// findChild searches the whole tree under the window, so controls nested in group boxes or in the
// picture box are found too.
template <typename T> T* control(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromUtf8(name));
    // A control with the right name but another type also ends up here, since findChild matches on
    // both.
    if (!found)
        qFatal("the window layout has no control %s of the expected kind", name);
    return found;
}

} // namespace

// Turns a member's pointer type into the template argument, EditBox* into EditBox for instance. It
// uses the constructor's parameter `window`, so it works just where that name is in scope.
#define CONTROL(member, layoutName)                                                                          \
    member(control<std::remove_pointer_t<decltype(member)>>(window, layoutName))

MainWindowControls::MainWindowControls(QWidget* window)
    : CONTROL(searchBox, "编辑框1"), CONTROL(recordList, "超级列表框1"),
      CONTROL(editInPlaceCheckBox, "选择框1"), CONTROL(inPlaceDescriptionBox, "编辑框5"),
      CONTROL(totalsLabel, "标签15"), CONTROL(pageCountLabel, "标签6"), CONTROL(recordCountLabel, "标签12"),
      CONTROL(hitCountCaption, "标签13"), CONTROL(hitCountLabel, "标签14"),
      CONTROL(currentPageCaption, "标签7"), CONTROL(currentPageLabel, "标签8"),
      CONTROL(previousPageButton, "按钮1"), CONTROL(firstPageButton, "按钮2"),
      CONTROL(nextPageButton, "按钮3"), CONTROL(jumpToPageButton, "按钮4"), CONTROL(pageNumberBox, "编辑框2"),
      CONTROL(pageNumberUnitLabel, "标签10"), CONTROL(cleanUpTimer, "时钟1"),
      CONTROL(categoryGroup, "分组框1"), CONTROL(previewRealNameLabel, "透明标签2"),
      CONTROL(pictureBox, "图片框1"), CONTROL(previousPictureButton, "按钮15"),
      CONTROL(nextPictureButton, "按钮16"), CONTROL(jumpToRecordButton, "按钮20"),
      CONTROL(recordNumberBox, "编辑框8"), CONTROL(favouriteButton, "按钮17"), CONTROL(addGroup, "分组框2"),
      CONTROL(addCategoryBox, "组合框1"), CONTROL(addButton, "按钮19"), CONTROL(statusBar, "状态条1"),
      CONTROL(categoryViewBox, "组合框2"), CONTROL(modifyCategoriesCheckBox, "选择框3"),
      CONTROL(categoryNameBox, "编辑框7"), CONTROL(addCategoryButton, "按钮5"),
      CONTROL(renameCategoryButton, "按钮6"), CONTROL(joinGroupButton, "按钮8"),
      CONTROL(contactAuthorButton, "按钮9"), CONTROL(downloadAddressBox, "编辑框6"),
      CONTROL(copiedNoticeLabel, "标签19"), CONTROL(previewSerialLabel, "透明标签1"),
      CONTROL(previewFileNameLabel, "透明标签3"), CONTROL(previewDescriptionLabel, "透明标签4"),
      CONTROL(previewCategoryLabel, "透明标签5"), CONTROL(addPathBox, "编辑框3"),
      CONTROL(browseButton, "按钮18"), CONTROL(addDescriptionBox, "编辑框4"),
      CONTROL(addFavouriteCheckBox, "选择框2"), CONTROL(fileDialog, "通用对话框1") {}

#undef CONTROL
