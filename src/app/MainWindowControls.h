#pragma once

#include "app/controls/ComboBox.h"
#include "app/controls/EditBox.h"
#include "app/controls/FileDialogControl.h"
#include "app/controls/KeyButton.h"
#include "app/controls/ListView.h"
#include "app/controls/PictureBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

// The controls of the main window, named by what they do, found after the layout was built by their
// layout names (their object names; the layout table is the map between the two).
struct MainWindowControls {
    explicit MainWindowControls(QWidget* window);

    EditBox* searchBox;                  // 编辑框1
    ListView* recordList;                // 超级列表框1
    QCheckBox* editInPlaceCheckBox;      // 选择框1
    EditBox* inPlaceDescriptionBox;      // 编辑框5
    QLabel* totalsLabel;                 // 标签15
    QLabel* pageCountLabel;              // 标签6
    QLabel* recordCountLabel;            // 标签12
    QLabel* hitCountCaption;             // 标签13
    QLabel* hitCountLabel;               // 标签14
    QLabel* currentPageCaption;          // 标签7
    QLabel* currentPageLabel;            // 标签8
    KeyButton* previousPageButton;       // 按钮1
    KeyButton* firstPageButton;          // 按钮2
    KeyButton* nextPageButton;           // 按钮3
    KeyButton* jumpToPageButton;         // 按钮4
    EditBox* pageNumberBox;              // 编辑框2
    QLabel* pageNumberUnitLabel;         // 标签10
    QTimer* cleanUpTimer;                // 时钟1
    QGroupBox* categoryGroup;            // 分组框1
    QLabel* previewRealNameLabel;        // 透明标签2
    PictureBox* pictureBox;              // 图片框1
    KeyButton* previousPictureButton;    // 按钮15
    KeyButton* nextPictureButton;        // 按钮16
    KeyButton* jumpToRecordButton;       // 按钮20
    EditBox* recordNumberBox;            // 编辑框8
    KeyButton* favouriteButton;          // 按钮17
    QGroupBox* addGroup;                 // 分组框2
    ComboBox* addCategoryBox;            // 组合框1
    KeyButton* addButton;                // 按钮19
    QStatusBar* statusBar;               // 状态条1
    ComboBox* categoryViewBox;           // 组合框2
    QCheckBox* modifyCategoriesCheckBox; // 选择框3
    EditBox* categoryNameBox;            // 编辑框7
    KeyButton* addCategoryButton;        // 按钮5
    KeyButton* renameCategoryButton;     // 按钮6
    KeyButton* joinGroupButton;          // 按钮8
    KeyButton* contactAuthorButton;      // 按钮9
    EditBox* downloadAddressBox;         // 编辑框6
    QLabel* copiedNoticeLabel;           // 标签19
    QLabel* previewSerialLabel;          // 透明标签1
    QLabel* previewFileNameLabel;        // 透明标签3
    QLabel* previewDescriptionLabel;     // 透明标签4
    QLabel* previewCategoryLabel;        // 透明标签5
    EditBox* addPathBox;                 // 编辑框3
    KeyButton* browseButton;             // 按钮18
    EditBox* addDescriptionBox;          // 编辑框4
    QCheckBox* addFavouriteCheckBox;     // 选择框2
    FileDialogControl* fileDialog;       // 通用对话框1
};
