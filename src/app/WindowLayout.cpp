/*
 * Holds the window's layout as a table and works out where its controls go. The table groups
 * controls by the container they sit in, with positions relative to that container. placeInWindow
 * takes a control of the main window and stretches or shifts its table place as the window grows,
 * by a rule that followsOf looks up by name. captionGeometry instead trims the labels lying on the
 * picture to the inside of its frame.
 */
#include "app/WindowLayout.h"

#include "app/Addresses.h"

#include <QHash>

namespace WindowLayout {

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. MainWindowControls looks controls up by these names: a name changed here must be changed
// there too, or the program stops at start.
const QList<Container>& containers() {
    using enum Kind;
    using enum Colour;
    // Each container after the first is named after a control listed in an earlier one, so going
    // through the list in order meets a parent before its children. An entry gives name, kind, x,
    // y, width, height and text; colour and flags may be left out.
    static const QList<Container> tables{
        {"MainWindow",
         {
             {"编辑框1", EditBox, 8, 8, 248, 24, "输入汉字就可以搜索相关图片", Red},
             // The list ends where the totals under it begin, so that they cut neither its last row
             // nor its frame.
             {"超级列表框1", ListView, 8, 40, 248, 408, ""},
             {"选择框1", CheckBox, 152, 41, 112, 16, "勾上双击可修改", Red, ColouredCaption},
             {"编辑框5", EditBox, 48, 123, 190, 16, "", Default, Hidden | SingleBorder},
             {"标签15", Label, 8, 448, 112, 16, "共    页      张图"},
             {"标签6", Label, 24, 448, 16, 16, "1", Red, Centred},
             {"标签12", Label, 62, 448, 26, 16, "0", Red, Centred},
             {"标签13", Label, 8, 448, 104, 16, "本次共搜到    张图", Default, Hidden},
             {"标签14", Label, 67, 448, 22, 16, "0", Red, Hidden | Centred},
             {"标签7", Label, 208, 448, 48, 16, "第    页"},
             {"标签8", Label, 224, 448, 16, 16, "1", Red, Centred},
             {"按钮1", Button, 8, 464, 48, 24, "上一页"},
             {"按钮2", Button, 64, 464, 48, 24, "到首页"},
             {"按钮3", Button, 120, 464, 48, 24, "下一页"},
             {"按钮4", Button, 176, 464, 48, 24, "跳转到"},
             {"编辑框2", EditBox, 232, 464, 24, 24, ""},
             {"标签10", Label, 256, 464, 16, 24, "页"},
             {"标签9", Label, 208, 376, 56, 40, "热键反馈", Default, Hidden},
             {"标签5", Label, 208, 376, 56, 40, "热键反馈", Default, Hidden},
             {"时钟1", Timer, 0, 0, 0, 0, "0"},
             {"时钟2", Timer, 0, 0, 0, 0, "1000"},
             {"分组框1", GroupBox, 272, 2, 376, 130, "快捷分类选择", Red, ColouredCaption},
             {"图片框1", PictureBox, 272, 135, 376, 254, ""},
             {"透明标签2", TransparentLabel, 312, 129, 88, 32, "图片真实文件名", Black, Hidden},
             {"按钮15", Button, 288, 392, 64, 24, "上一张", Default, OverLater},
             {"按钮16", Button, 360, 392, 64, 24, "下一张", Default, OverLater},
             {"按钮20", Button, 432, 392, 80, 24, "跳到并关联第", Default, OverLater},
             {"编辑框8", EditBox, 512, 392, 24, 24, "", Default, IntegerInput | OverLater},
             {"标签11", Label, 536, 392, 16, 24, "张", Default, OverLater},
             {"按钮17", Button, 552, 392, 72, 24, "添加到常用", Default, OverLater},
             // The add area sits on the status bar, not under it: its frame and the category box
             // are drawn whole.
             {"分组框2", GroupBox, 272, 406, 319, 85, ""},
             {"组合框1", ComboBox, 328, 471, 136, 20, ""},
             {"按钮19", Button, 597, 419, 52, 64, "添加"},
             {"状态条1", StatusBar, 0, 0, 0, 0, ""},
         }},
        {"分组框1",
         {
             {"组合框2", ComboBox, 8, 14, 136, 20, "     常用图片              "},
             {"选择框3", CheckBox, 144, 14, 48, 16, "修改"},
             {"分组框4", GroupBox, 192, 6, 176, 62, "特别提醒：", Red, ColouredCaption},
             {"分组框3", GroupBox, 8, 32, 178, 38, "修改或添加新分类", Red, ColouredCaption},
             {"分组框5", GroupBox, 8, 66, 360, 60, "意见反馈", Red, ColouredCaption},
             {"编辑框6", EditBox, 13, 108, 288, 16, Addresses::kDownload, Default, SingleBorder},
             {"标签19", Label, 216, 99, 56, 16, "复制成功", Red, Hidden},
         }},
        {"分组框4",
         {
             {"标签17", Label, 8, 13, 168, 48,
              "    "
              "修改原分类，先勾选左侧选框，然后在分类框中选中要修改的分类，并在其下框中填入新分类名，最后把选"
              "框勾去即可",
              Blue, Wraps},
         }},
        {"分组框3",
         {
             {"编辑框7", EditBox, 8, 14, 88, 20, "", Default, Centred},
             {"按钮5", Button, 101, 14, 32, 20, "添加"},
             {"按钮6", Button, 138, 14, 32, 20, "修改"},
         }},
        {"分组框5",
         {
             {"标签20", Label, 3, 12, 296, 56,
              "    "
              "本程序由苇岚制作，有问题可以点右边加群或联系作者，进行反馈！最新版程序下载地址如下,点击即复制",
              Default, Wraps},
             {"按钮8", Button, 303, 10, 56, 24, "加群"},
             // One pixel higher, so that the group box does not cut its bottom edge.
             {"按钮9", Button, 302, 36, 56, 24, "联系作者"},
         }},
        {"图片框1",
         {
             {"透明标签1", TransparentLabel, -1, -1, 24, 16, "", Red},
             {"透明标签5", TransparentLabel, 0, 8, 39, 32, "图类型", Green},
             {"透明标签3", TransparentLabel, 40, 8, 79, 32, "数据库文件名", Black, Hidden},
             {"透明标签4", TransparentLabel, 96, -8, 263, 32, "图片内容描述", Red},
         }},
        {"分组框2",
         {
             {"标签1", Label, 4, 12, 48, 24, "输入路径"},
             {"编辑框3", EditBox, 55, 10, 208, 24, "", Default, Disabled},
             {"按钮18", Button, 271, 12, 40, 24, "浏览"},
             {"标签2", Label, 4, 40, 48, 24, "图片描述"},
             {"编辑框4", EditBox, 55, 38, 256, 24, ""},
             {"标签3", Label, 6, 63, 48, 24, "添加分类"},
             {"标签4", Label, 216, 65, 64, 16, "设置为常用"},
             {"选择框2", CheckBox, 285, 66, 16, 16, ""},
             {"通用对话框1", FileDialog, 0, 0, 0, 0, ""},
         }},
    };
    return tables;
}

namespace {

// How a control of the window follows the window beyond its smallest size.
enum class Follows { Nothing, ListHeight, BottomEdge, AbovePreview, Preview, BelowPreview };

// The rules are tied to names, not stored in the table, so a control added to the main window
// stays put until its name is entered here.
Follows followsOf(const Control& c) {
    // Filled once, on the first call, then reused for each control at each resize.
    static const QHash<QByteArray, Follows> rules = [] {
        QHash<QByteArray, Follows> rules{{"超级列表框1", Follows::ListHeight},
                                         {"分组框1", Follows::AbovePreview},
                                         {"图片框1", Follows::Preview}};
        // The totals and the paging under the list, and the hot-key feedback at its bottom.
        for (const char* name : {"标签15", "标签6", "标签12", "标签13", "标签14", "标签7", "标签8", "按钮1", "按钮2",
                                 "按钮3", "按钮4", "编辑框2", "标签10", "标签9", "标签5"})
            rules.insert(name, Follows::BottomEdge);
        // The stepping row and the add area under the preview.
        for (const char* name :
             {"按钮15", "按钮16", "按钮20", "编辑框8", "标签11", "按钮17", "分组框2", "组合框1", "按钮19"})
            rules.insert(name, Follows::BelowPreview);
        return rules;
    }();
    // A name without a rule gives Nothing: 编辑框1, for one, stays at (8, 8) whatever the window's
    // size.
    return rules.value(QByteArray(c.name), Follows::Nothing);
}

} // namespace

// Example with a client area 100 wider and 60 taller than kClientSize: the list grows from 408 to
// 468 high, 标签15 moves from y 448 to 508, 图片框1 becomes 476 x 314, and 按钮15 moves from (288, 392)
// to (338, 452).
QRect placeInWindow(const Control& c, QSize clientSize) {
    // Width and height are clamped separately: 40 narrower and 60 taller gives (0, 60). Below the
    // smallest size the controls keep their table places instead of moving over each other.
    const QSize extra = (clientSize - kClientSize).expandedTo(QSize(0, 0));
    // The table has zeros for the status bar. Its place comes from the real client size, not from
    // `extra`, so it keeps to the bottom edge even in a smaller window.
    if (c.kind == Kind::StatusBar)
        return QRect(0, clientSize.height() - kStatusBarHeight, clientSize.width(), kStatusBarHeight);
    const QRect place(c.x, c.y, c.width, c.height);
    // The preview takes the whole extra width with its left edge fixed, while the blocks above and
    // below it keep their width and shift by half of it. That keeps them in the same position
    // relative to the preview's middle; an odd pixel is dropped, so 101 extra gives a shift of 50.
    switch (followsOf(c)) {
    case Follows::Nothing:
        return place;
    case Follows::ListHeight:
        return place.adjusted(0, 0, 0, extra.height());
    case Follows::BottomEdge:
        return place.translated(0, extra.height());
    case Follows::AbovePreview:
        return place.translated(extra.width() / 2, 0);
    case Follows::Preview:
        return place.adjusted(0, 0, extra.width(), extra.height());
    case Follows::BelowPreview:
        return place.translated(extra.width() / 2, extra.height());
    }
    return place;
}

// Coordinates are relative to the picture box. The result doesn't depend on the window's size, as
// kInside is fixed to the box's size in the table; if that size changes, kInside must follow.
QRect captionGeometry(const Control& caption) {
    // Inside the picture box (376 x 254 with a one-pixel frame).
    constexpr QRect kInside(1, 1, 374, 252);
    // The intersection cuts off what would cover the frame: 透明标签1 at (-1, -1), 24 x 16, becomes
    // (1, 1), 22 x 14, and 透明标签4 loses its rows above y 1, going from 32 to 23 high. 透明标签5 is then
    // widened: setRight moves the right edge alone and counts column 95 as inside, so it spans x 1
    // to 95 and ends just before the description.
    QRect place = QRect(caption.x, caption.y, caption.width, caption.height) & kInside;
    // 透明标签4, the description, begins at x 96.
    if (qstrcmp(caption.name, "透明标签5") == 0)
        place.setRight(95);
    return place;
}

} // namespace WindowLayout
