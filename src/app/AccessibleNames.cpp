#include "app/AccessibleNames.h"

#include "app/MainWindowControls.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QGroupBox>

namespace {

// A category box named by the text beside it, its value the category chosen without the blanks
// that pad it (Qt's own names a combo box by its current text on Linux, padding and all).
class CategoryBoxInterface : public QAccessibleWidget {
  public:
    explicit CategoryBoxInterface(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return static_cast<QComboBox*>(widget())->currentText().trimmed();
        return QAccessibleWidget::text(t);
    }
};

// The picture box is a picture to a screen reader, not a plain frame; the category boxes are as
// above.
QAccessibleInterface* windowInterfaces(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("PictureBox"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    if (className == QLatin1String("ComboBox"))
        return new CategoryBoxInterface(static_cast<QComboBox*>(object));
    return nullptr;
}

void describe(QWidget* control, const QString& description) {
    control->setAccessibleDescription(description);
}

} // namespace

void installScreenReaderInterfaces() {
    static const bool installed = (QAccessible::installFactory(windowInterfaces), true);
    Q_UNUSED(installed);
}

void nameForScreenReaders(MainWindowControls& ui) {
    // Boxes named by the text beside them; a box in a group box would otherwise take the group's
    // caption as its name.
    ui.编辑框1->setAccessibleName(QStringLiteral("输入汉字就可以搜索相关图片"));
    ui.超级列表框1->setAccessibleName(QStringLiteral("图片列表"));
    ui.编辑框2->setAccessibleName(QStringLiteral("跳转到的页数"));
    ui.编辑框8->setAccessibleName(QStringLiteral("跳到并关联的序号"));
    ui.编辑框3->setAccessibleName(QStringLiteral("输入路径"));
    ui.编辑框4->setAccessibleName(QStringLiteral("图片描述"));
    ui.组合框1->setAccessibleName(QStringLiteral("添加分类"));
    ui.选择框2->setAccessibleName(QStringLiteral("设置为常用"));
    ui.组合框2->setAccessibleName(QStringLiteral("快捷分类选择"));
    ui.编辑框7->setAccessibleName(QStringLiteral("修改或添加新分类"));
    ui.编辑框6->setAccessibleName(QStringLiteral("最新版程序下载地址，点击即复制"));
    ui.编辑框5->setAccessibleName(QStringLiteral("修改图片描述"));
    ui.图片框1->setAccessibleName(QStringLiteral("图片预览"));
    // Controls whose captions alone ("添加", "修改") would name two things: the caption with the
    // group it stands in.
    ui.按钮5->setAccessibleName(QStringLiteral("添加新分类"));
    ui.按钮6->setAccessibleName(QStringLiteral("修改分类"));
    ui.选择框3->setAccessibleName(QStringLiteral("修改原分类"));
    ui.按钮19->setAccessibleName(QStringLiteral("添加图片"));
    for (QGroupBox* group : ui.分组框1->window()->findChildren<QGroupBox*>()) {
        const QString caption = group->title().trimmed();
        group->setAccessibleName(caption.isEmpty() ? QStringLiteral("添加图片") : caption);
    }

    describe(ui.按钮1, QStringLiteral("显示上一页"));
    describe(ui.按钮2, QStringLiteral("显示第一页"));
    describe(ui.按钮3, QStringLiteral("显示下一页"));
    describe(ui.按钮4, QStringLiteral("显示右边框中的页数那一页"));
    describe(ui.按钮15, QStringLiteral("预览上一张图片"));
    describe(ui.按钮16, QStringLiteral("预览下一张图片"));
    describe(ui.按钮20, QStringLiteral("预览右边框中序号的图片，并在列表中选中它"));
    describe(ui.按钮17, QStringLiteral("把预览的图片设为常用图片，或取消"));
    describe(ui.按钮5, QStringLiteral("添加左边框中的新分类"));
    describe(ui.按钮6, QStringLiteral("把选中的分类改成左边框中的名称"));
    describe(ui.按钮8, QStringLiteral("打开加入讨论群的网页"));
    describe(ui.按钮9, QStringLiteral("打开与作者的对话"));
    describe(ui.按钮18, QStringLiteral("选择要添加的图片文件"));
    describe(ui.按钮19, QStringLiteral("把选择的图片添加到图库"));
}
