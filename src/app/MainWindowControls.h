#pragma once

#include "app/controls/ComboBox.h"
#include "app/controls/EditBox.h"
#include "app/controls/FileDialogControl.h"
#include "app/controls/HotKeyLabel.h"
#include "app/controls/KeyButton.h"
#include "app/controls/ListView.h"
#include "app/controls/PictureBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

// The controls of the main window under their layout names, found after the layout was built.
struct MainWindowControls {
    explicit MainWindowControls(QWidget* window);

    EditBox* 编辑框1;
    ListView* 超级列表框1;
    QCheckBox* 选择框1;
    EditBox* 编辑框5;
    QLabel* 标签15;
    QLabel* 标签6;
    QLabel* 标签12;
    QLabel* 标签13;
    QLabel* 标签14;
    QLabel* 标签7;
    QLabel* 标签8;
    KeyButton* 按钮1;
    KeyButton* 按钮2;
    KeyButton* 按钮3;
    KeyButton* 按钮4;
    EditBox* 编辑框2;
    QLabel* 标签10;
    HotKeyLabel* 标签9;
    QTimer* 时钟1;
    QGroupBox* 分组框1;
    QLabel* 透明标签2;
    PictureBox* 图片框1;
    KeyButton* 按钮15;
    KeyButton* 按钮16;
    KeyButton* 按钮20;
    EditBox* 编辑框8;
    KeyButton* 按钮17;
    QGroupBox* 分组框2;
    ComboBox* 组合框1;
    KeyButton* 按钮19;
    QStatusBar* 状态条1;
    ComboBox* 组合框2;
    QCheckBox* 选择框3;
    EditBox* 编辑框7;
    KeyButton* 按钮5;
    KeyButton* 按钮6;
    KeyButton* 按钮8;
    KeyButton* 按钮9;
    EditBox* 编辑框6;
    QLabel* 标签19;
    QLabel* 透明标签1;
    QLabel* 透明标签3;
    QLabel* 透明标签4;
    QLabel* 透明标签5;
    EditBox* 编辑框3;
    KeyButton* 按钮18;
    EditBox* 编辑框4;
    QCheckBox* 选择框2;
    FileDialogControl* 通用对话框1;
};
