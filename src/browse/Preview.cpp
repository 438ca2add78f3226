#include "browse/Preview.h"

#include "app/controls/ComboBox.h"
#include "app/controls/EditBox.h"
#include "app/controls/PictureBox.h"
#include "browse/PagedList.h"
#include "library/BrowsingModel.h"
#include "library/PictureLibrary.h"
#include "library/filing/LibraryFolder.h"
#include "library/platform/MessageBoxService.h"
#include "library/text/TextRules.h"

using TextRules::integerToText;
using TextRules::textToInteger;

Preview::Preview(BrowsingModel& browsing, const PictureLibrary& library, const Controls& controls,
                 MessageBoxService& messages, PagedList& pages)
    : browsing(browsing), library(library), ui(controls), messages(messages), pages(pages) {}

QString Preview::pathOf(int n) const {
    return LibraryFolder::picturePath(library.fileName(n));
}

QStringList Preview::aheadOf(int n) const {
    // The record a step the way the user last stepped would show first, then the one a step back
    // would, then the one after the next: a user who takes a while over each picture then finds
    // the next decoded even where one decode takes about as long as the look (a large HEIC).
    const int way = m_steppedBack ? -1 : 1;
    QStringList ahead;
    for (const int m : {n + way, n - way, n + 2 * way})
        if (m >= 1 && m <= library.RecordCount())
            ahead.append(pathOf(m));
    return ahead;
}

void Preview::showPicture(int n) {
    const QString path = pathOf(n);
    const QStringList ahead = aheadOf(n);
    // Only the file's stamp is looked at here: its bytes are read by the decode that needs them.
    const PictureSource source = PictureSource::ofFile(path);
    if (m_listener)
        m_listener({source, ahead});
    const QSize area = ui.picture->pictureArea();
    if (const std::shared_ptr<DecodeJob> readAlready =
            source.isFile() ? readAhead.take(path, area, *source.stamp) : nullptr)
        ui.picture->setDecodeJob(source, readAlready, area);
    else
        ui.picture->setPicture(source);
    if (!m_lookedAtElsewhere && !m_readingAheadHeld)
        readAhead.want(path, ahead, area);
}

void Preview::readAheadAroundShown() {
    const int n = browsing.recordOnShow();
    if (m_lookedAtElsewhere || m_readingAheadHeld || n < 1 || n > library.fileCount())
        readAhead.want({}, {}, {});
    else
        readAhead.want(pathOf(n), aheadOf(n), ui.picture->pictureArea());
}

void Preview::setLookedAtElsewhere(bool elsewhere) {
    m_lookedAtElsewhere = elsewhere;
    ui.picture->holdDecodes(elsewhere);
    // Back in the window, the neighbours of the record on show are read ahead again.
    readAheadAroundShown();
}

void Preview::holdReadingAhead(bool hold) {
    m_readingAheadHeld = hold;
    readAheadAroundShown();
}

void Preview::showRecord(int n) {
    showPicture(n);
    browsing.setRecordOnShow(n);
}

void Preview::ShowRow(int row) {
    const int n = browsing.recordAt(row);
    // A blank row names no record; a record beyond the files in the data folder is not shown.
    if (n < 1 || n > library.fileCount())
        return;
    showRecord(n);
}

void Preview::step(int n) {
    m_steppedBack = n < browsing.recordOnShow();
    showRecord(n);
    pages.ShowPage(TextRules::pageOfRecord(n));
    SelectRecordRow();
    browsing.hideHitCount();
    ui.categoryViewBox->setCurrentItem(0);
}

void Preview::StepNext() {
    const int n = browsing.recordOnShow();
    if (n >= library.RecordCount())
        return;
    step(n + 1);
}

void Preview::StepPrevious() {
    const int n = browsing.recordOnShow();
    // A preview that names no record has nothing before it either.
    if (n <= 1 || n > library.RecordCount())
        return;
    step(n - 1);
}

void Preview::SelectRecordRow() {
    browsing.setCurrentRow(TextRules::rowOfRecord(browsing.recordOnShow()));
    ui.list->setFocus();
}

void Preview::JumpToRecord(int n) {
    const int recordCount = library.RecordCount();
    if (n > recordCount || n < 1) {
        messages.show(n < 1 ? QStringLiteral("序号从1开始，总项数共") + integerToText(recordCount) +
                                  QStringLiteral("个，请重新输入")
                            : QStringLiteral("你输入的数值大于总项数") + integerToText(recordCount) +
                                  QStringLiteral("个，请重新输入"),
                      MessageBoxService::Style::Ok, QStringLiteral("注意："));
        ui.recordNumberBox->writeText(QString());
        return;
    }
    browsing.setRecordOnShow(n);
    pages.ShowPage(TextRules::pageOfRecord(n));
    SelectRecordRow();
}

void Preview::showNothing() {
    ui.picture->setPictureBytes(QByteArray());
    browsing.setRecordOnShow(0);
    pages.ShowPage(1);
}

void Preview::jumpClicked() {
    if (ui.recordNumberBox->text().isEmpty()) {
        messages.show(QStringLiteral("请输入跳转并转到的相应位置的序号"), MessageBoxService::Style::Ok,
                      QStringLiteral("注意："));
        return;
    }
    JumpToRecord(textToInteger(ui.recordNumberBox->text()));
    ui.recordNumberBox->writeText(QString());
}

void Preview::keyDown(Qt::Key key) {
    if (key == Qt::Key_Right)
        StepNext();
    else if (key == Qt::Key_Left)
        StepPrevious();
}
