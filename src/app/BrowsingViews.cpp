#include "app/BrowsingViews.h"

#include "app/MainWindowControls.h"
#include "library/BrowsingModel.h"
#include "library/CategoryNames.h"
#include "library/PictureLibrary.h"
#include "library/filing/LibraryFolder.h"
#include "library/text/TextRules.h"

#include <QDir>

using TextRules::integerToText;

namespace {

QString emptyLibraryHint() {
    return QStringLiteral("图库里还没有图片。\n\n图库文件夹：%1\n\n添加图片的方法：\n"
                          "· 点右下方的“浏览”选一张图片，写上描述，再点“添加”；\n"
                          "· 把图片或装着图片的文件夹拖到窗口上；\n"
                          "· 在终端里用 picture-store import 一次导入一个文件夹的图片。")
        .arg(QDir::toNativeSeparators(LibraryFolder::path()));
}

} // namespace

void connectBrowsingViews(BrowsingModel& browsing, const PictureLibrary& library,
                          const CategoryNames& categories, MainWindowControls& ui, QObject* context) {
    ui.recordList->setBrowsingModel(&browsing);

    // The category over the picture is named, as the category boxes name it.
    const auto showCategory = [&library, &categories, &ui](int n) {
        const bool shown = n >= 1;
        const QString name = shown ? categories.nameOf(library.category(n)) : QString();
        ui.previewCategoryLabel->setText(name);
        ui.previewCategoryLabel->setToolTip(name);
        ui.previewCategoryLabel->setAccessibleName(shown ? QStringLiteral("分类 %1").arg(name) : QString());
    };
    QObject::connect(&categories, &CategoryNames::changed, context, [&browsing, showCategory] {
        if (browsing.recordOnShow() >= 1)
            showCategory(browsing.recordOnShow());
    });

    // The record on preview: its serial, file name, description and category over the picture.
    QObject::connect(&browsing, &BrowsingModel::recordOnShowChanged, context, [&library, &ui, showCategory](int n) {
        const bool shown = n >= 1;
        ui.previewSerialLabel->setText(shown ? integerToText(n) : QString());
        // Two numbers over the picture: each says what it numbers.
        ui.previewSerialLabel->setAccessibleName(shown ? QStringLiteral("序号 %1").arg(n) : QString());
        ui.previewRealNameLabel->setText(library.fileName(n));
        ui.previewFileNameLabel->setText(library.fileName(n));
        ui.previewDescriptionLabel->setText(library.description(n));
        showCategory(n);
        if (shown)
            ui.pictureBox->setAccessibleName(
                QStringLiteral("第%1张图片：%2").arg(n).arg(library.description(n)));
    });
    QObject::connect(&browsing, &BrowsingModel::currentPageChanged, context, [&ui](int p) {
        ui.currentPageLabel->setText(integerToText(p));
        ui.currentPageCaption->setAccessibleName(QStringLiteral("第%1页").arg(p));
    });
    QObject::connect(&browsing, &BrowsingModel::hitCountChanged, context, [&ui](std::optional<int> hits) {
        if (hits) {
            ui.hitCountLabel->setText(integerToText(*hits));
            ui.hitCountCaption->setAccessibleName(QStringLiteral("本次共搜到%1张图").arg(*hits));
        }
        ui.hitCountCaption->setVisible(hits.has_value());
        ui.hitCountLabel->setVisible(hits.has_value());
    });

    // The totals; while the library is empty, the list says how pictures come in.
    QObject::connect(&library, &PictureLibrary::recordCountChanged, context, [&library, &ui](int records) {
        ui.pageCountLabel->setText(integerToText(library.PageCount()));
        ui.recordCountLabel->setText(integerToText(records));
        // One sentence for a screen reader; the numbers inside it are not read apart.
        ui.totalsLabel->setAccessibleName(
            QStringLiteral("共%1页，%2张图").arg(library.PageCount()).arg(records));
        ui.recordList->setEmptyHint(records > 0 ? QString() : emptyLibraryHint());
    });
}
