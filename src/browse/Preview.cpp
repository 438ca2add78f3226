#include "browse/Preview.h"

#include "app/MainWindowControls.h"
#include "browse/PagedList.h"
#include "library/LibraryState.h"
#include "library/filing/LibraryFolder.h"
#include "library/platform/MessageBoxService.h"
#include "library/text/TextRules.h"

using TextRules::integerToText;
using TextRules::textToInteger;

Preview::Preview(MainWindowControls& ui, LibraryState& library, MessageBoxService& messages, PagedList& pages)
    : ui(ui), library(library), messages(messages), pages(pages) {}

void Preview::showPicture(int n) {
    const auto pathOf = [this](int record) {
        return LibraryFolder::picturePath(library.pictures.fileName(record));
    };
    // The records StepNext and StepPrevious would show, the next first.
    QStringList ahead;
    if (n < library.pictures.RecordCount())
        ahead.append(pathOf(n + 1));
    if (n > 1)
        ahead.append(pathOf(n - 1));
    const QString path = pathOf(n);
    const QByteArray bytes = pictures.read(path);
    const std::optional<FileOps::FileStamp> stamp = pictures.stamp();
    if (m_listener)
        m_listener({path, bytes, stamp, ahead});
    const QSize area = ui.pictureBox->pictureArea();
    std::optional<PictureDecoder::Picture> ready;
    if (stamp)
        ready = readAhead.take(path, area, *stamp);
    if (ready)
        ui.pictureBox->setDecodedPicture(bytes, *ready, area);
    else
        ui.pictureBox->setPictureBytes(bytes);
    readAhead.want(path, ahead, area);
}

void Preview::showRecord(int n, bool withRealName) {
    const QString fileName = library.pictures.fileName(n);
    showPicture(n);
    ui.previewSerialLabel->setText(integerToText(n));
    if (withRealName)
        ui.previewRealNameLabel->setText(fileName);
    writeLabels(n);
}

void Preview::writeLabels(int n) {
    const PictureLibrary& records = library.pictures;
    ui.previewFileNameLabel->setText(records.fileName(n));
    ui.previewDescriptionLabel->setText(records.description(n));
    ui.previewCategoryLabel->setText(records.category(n));
    ui.pictureBox->setAccessibleName(QStringLiteral("第%1张图片：%2").arg(n).arg(records.description(n)));
}

void Preview::recordChanged(int n) {
    if (textToInteger(ui.previewSerialLabel->text()) == n)
        writeLabels(n);
}

void Preview::ShowRow() {
    const int k = ui.recordList->currentRowIndex();
    const int files = library.pictures.fileCount();
    const int n = textToInteger(ui.recordList->cell(k, 0));
    // A blank row names no record; a record beyond the files in the data folder is not shown.
    if (n < 1 || n > files)
        return;
    showRecord(n, true);
}

void Preview::step(int n) {
    showRecord(n, false);
    library.CurrentPage = TextRules::pageOfRecord(n);
    pages.ShowPage(library.CurrentPage);
    SelectRecordRow();
    ui.hitCountCaption->hide();
    ui.hitCountLabel->hide();
    ui.categoryViewBox->setCurrentItem(0);
}

void Preview::StepNext() {
    const int n = textToInteger(ui.previewSerialLabel->text());
    if (n >= library.pictures.RecordCount())
        return;
    step(std::max(n, 0) + 1);
}

void Preview::StepPrevious() {
    const int n = textToInteger(ui.previewSerialLabel->text());
    // A preview that names no record has nothing before it either.
    if (n <= 1 || n > library.pictures.RecordCount())
        return;
    step(n - 1);
}

void Preview::SelectRecordRow() {
    const int n = textToInteger(ui.previewSerialLabel->text());
    ui.recordList->setCurrentRowIndex(TextRules::rowOfRecord(n));
    ui.recordList->setFocus();
}

void Preview::JumpToRecord(int n) {
    const int recordCount = library.pictures.RecordCount();
    if (n > recordCount || n < 1) {
        messages.show(n < 1 ? QStringLiteral("序号从1开始，总项数共") + integerToText(recordCount) +
                                  QStringLiteral("个，请重新输入")
                            : QStringLiteral("你输入的数值大于总项数") + integerToText(recordCount) +
                                  QStringLiteral("个，请重新输入"),
                      MessageBoxService::Ok, QStringLiteral("注意："));
        ui.recordNumberBox->writeText(QString());
        return;
    }
    ui.previewSerialLabel->setText(integerToText(n));
    library.CurrentPage = TextRules::pageOfRecord(n);
    pages.ShowPage(library.CurrentPage);
    SelectRecordRow();
}

void Preview::showNothing() {
    ui.pictureBox->setPictureBytes(QByteArray());
    for (auto* label : {ui.previewSerialLabel, ui.previewRealNameLabel, ui.previewFileNameLabel, ui.previewDescriptionLabel, ui.previewCategoryLabel})
        label->setText(QString());
    library.CurrentPage = 1;
    pages.ShowPage(1);
}

void Preview::jumpClicked() {
    if (ui.recordNumberBox->text().isEmpty()) {
        messages.show(QStringLiteral("请输入跳转并转到的相应位置的序号"), MessageBoxService::Ok,
                      QStringLiteral("注意："));
        return;
    }
    JumpToRecord(textToInteger(ui.recordNumberBox->text()));
    ui.recordNumberBox->writeText(QString());
}

void Preview::keyDown(int virtualKey) {
    if (virtualKey == 39)
        StepNext();
    else if (virtualKey == 37)
        StepPrevious();
}
