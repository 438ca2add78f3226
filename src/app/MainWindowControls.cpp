#include "app/MainWindowControls.h"

namespace {

template <typename T> T* control(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromUtf8(name));
    if (!found)
        qFatal("the window layout has no control %s of the expected kind", name);
    return found;
}

} // namespace

#define CONTROL(name) name(control<std::remove_pointer_t<decltype(name)>>(window, #name))

MainWindowControls::MainWindowControls(QWidget* window)
    : CONTROL(编辑框1), CONTROL(超级列表框1), CONTROL(选择框1), CONTROL(编辑框5), CONTROL(标签15),
      CONTROL(标签6), CONTROL(标签12), CONTROL(标签13), CONTROL(标签14), CONTROL(标签7), CONTROL(标签8),
      CONTROL(按钮1), CONTROL(按钮2), CONTROL(按钮3), CONTROL(按钮4), CONTROL(编辑框2), CONTROL(标签10),
      CONTROL(标签9), CONTROL(时钟1), CONTROL(分组框1), CONTROL(透明标签2), CONTROL(图片框1), CONTROL(按钮15),
      CONTROL(按钮16), CONTROL(按钮20), CONTROL(编辑框8), CONTROL(按钮17), CONTROL(分组框2), CONTROL(组合框1),
      CONTROL(按钮19), CONTROL(状态条1), CONTROL(组合框2), CONTROL(选择框3), CONTROL(编辑框7), CONTROL(按钮5),
      CONTROL(按钮6), CONTROL(按钮8), CONTROL(按钮9), CONTROL(编辑框6), CONTROL(标签19), CONTROL(透明标签1),
      CONTROL(透明标签3), CONTROL(透明标签4), CONTROL(透明标签5), CONTROL(编辑框3), CONTROL(按钮18),
      CONTROL(编辑框4), CONTROL(选择框2), CONTROL(通用对话框1) {}

#undef CONTROL
