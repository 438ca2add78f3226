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

// A number shown inside the text of the label under it ("共    页      张图"): the label under it says
// the whole sentence, so the number is not read once more on its own.
class PartOfSentenceInterface : public QAccessibleWidget {
  public:
    explicit PartOfSentenceInterface(QWidget* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

const char kPartOfSentence[] = "partOfSentence";

// The window is a frame to a screen reader, the picture box a picture, not plain fillers; the
// category boxes and the numbers inside sentences are as above.
QAccessibleInterface* windowInterfaces(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("MainWindow"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (object->property(kPartOfSentence).toBool())
        return new PartOfSentenceInterface(static_cast<QWidget*>(object));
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
    ui.searchBox->setAccessibleName(QStringLiteral("输入汉字就可以搜索相关图片"));
    ui.recordList->setAccessibleName(QStringLiteral("图片列表"));
    ui.pageNumberBox->setAccessibleName(QStringLiteral("跳转到的页数"));
    ui.recordNumberBox->setAccessibleName(QStringLiteral("跳到并关联的序号"));
    ui.addPathBox->setAccessibleName(QStringLiteral("输入路径"));
    ui.addDescriptionBox->setAccessibleName(QStringLiteral("图片描述"));
    ui.addCategoryBox->setAccessibleName(QStringLiteral("添加分类"));
    ui.addFavouriteCheckBox->setAccessibleName(QStringLiteral("设置为常用"));
    ui.categoryViewBox->setAccessibleName(QStringLiteral("快捷分类选择"));
    ui.categoryNameBox->setAccessibleName(QStringLiteral("修改或添加新分类"));
    ui.downloadAddressBox->setAccessibleName(QStringLiteral("最新版程序下载地址，点击即复制"));
    ui.inPlaceDescriptionBox->setAccessibleName(QStringLiteral("修改图片描述"));
    ui.pictureBox->setAccessibleName(QStringLiteral("图片预览"));
    for (QWidget* number : std::initializer_list<QWidget*>{ui.pageCountLabel, ui.recordCountLabel,
                                                           ui.hitCountLabel, ui.currentPageLabel}) {
        number->setProperty(kPartOfSentence, true);
        // An interface made while the layout was built is made again, as one of these.
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(number))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    // Controls whose captions alone ("添加", "修改") would name two things: the caption with the
    // group it stands in.
    ui.addCategoryButton->setAccessibleName(QStringLiteral("添加新分类"));
    ui.renameCategoryButton->setAccessibleName(QStringLiteral("修改分类"));
    ui.modifyCategoriesCheckBox->setAccessibleName(QStringLiteral("修改原分类"));
    ui.addButton->setAccessibleName(QStringLiteral("添加图片"));
    for (QGroupBox* group : ui.categoryGroup->window()->findChildren<QGroupBox*>()) {
        const QString caption = group->title().trimmed();
        group->setAccessibleName(caption.isEmpty() ? QStringLiteral("添加图片") : caption);
    }

    describe(ui.previousPageButton, QStringLiteral("显示上一页"));
    describe(ui.firstPageButton, QStringLiteral("显示第一页"));
    describe(ui.nextPageButton, QStringLiteral("显示下一页"));
    describe(ui.jumpToPageButton, QStringLiteral("显示右边框中的页数那一页"));
    describe(ui.previousPictureButton, QStringLiteral("预览上一张图片"));
    describe(ui.nextPictureButton, QStringLiteral("预览下一张图片"));
    describe(ui.jumpToRecordButton, QStringLiteral("预览右边框中序号的图片，并在列表中选中它"));
    describe(ui.favouriteButton, QStringLiteral("把预览的图片设为常用图片，或取消"));
    describe(ui.addCategoryButton, QStringLiteral("添加左边框中的新分类"));
    describe(ui.renameCategoryButton, QStringLiteral("把选中的分类改成左边框中的名称"));
    describe(ui.joinGroupButton, QStringLiteral("打开加入讨论群的网页"));
    describe(ui.contactAuthorButton, QStringLiteral("打开与作者的对话"));
    describe(ui.browseButton, QStringLiteral("选择要添加的图片文件"));
    describe(ui.addButton, QStringLiteral("把选择的图片添加到图库"));
}
