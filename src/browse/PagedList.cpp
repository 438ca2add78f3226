#include "browse/PagedList.h"

#include "app/MainWindowControls.h"
#include "library/LibraryState.h"
#include "library/platform/MessageBoxService.h"
#include "library/text/TextRules.h"

using TextRules::integerToText;
using TextRules::kPageSize;

PagedList::PagedList(MainWindowControls& ui, LibraryState& library, MessageBoxService& messages)
    : ui(ui), library(library), messages(messages) {}

void PagedList::ShowPage(int p) {
    ListView* list = ui.recordList;
    const PictureLibrary& pictures = library.pictures;
    const int recordCount = pictures.RecordCount();
    // A step within the page on show: the rows a refill would give are there already, untouched
    // since. Only what deleting them would do is done: no row current, the view at its top.
    if (p == m_filledPage && recordCount == m_filledRecordCount &&
        list->contentVersion() == m_filledVersion) {
        list->setCurrentRowIndex(-1);
        list->scrollToTop();
        ui.currentPageLabel->setText(integerToText(p));
        return;
    }
    list->deleteAllRows();
    const int r = recordCount % kPageSize;
    int first;
    if (p != pictures.PageCount())
        first = p * kPageSize - kPageSize;
    else if (r == 0)
        first = recordCount - kPageSize;
    else
        first = recordCount - r;
    ui.currentPageLabel->setText(integerToText(p));
    for (int i = 1; i <= kPageSize; ++i) {
        const int n = first + i;
        if (n > recordCount)
            break;
        const int row = list->appendRow();
        list->setCell(row, 0, pictures.serial(n));
        list->setCell(row, 1, pictures.description(n));
    }
    m_filledPage = p;
    m_filledRecordCount = recordCount;
    m_filledVersion = list->contentVersion();
}

void PagedList::previousPage() {
    if (library.CurrentPage <= 1)
        return;
    --library.CurrentPage;
    ShowPage(library.CurrentPage);
}

void PagedList::firstPage() {
    library.CurrentPage = 1;
    ShowPage(1);
    ui.hitCountCaption->hide();
    ui.hitCountLabel->hide();
}

void PagedList::nextPage() {
    // An empty library has no next page either.
    if (library.CurrentPage >= library.pictures.PageCount())
        return;
    ++library.CurrentPage;
    ShowPage(library.CurrentPage);
}

void PagedList::jumpToPage() {
    const QString text = ui.pageNumberBox->text();
    if (text.isEmpty()) {
        messages.show(QStringLiteral("请输入将要跳转的页数！！！"), MessageBoxService::Ok,
                      QStringLiteral("注意："));
        return;
    }
    const int p = TextRules::textToInteger(text);
    ui.pageNumberBox->setInputMode(EditBox::IntegerText);
    const int pageCount = library.pictures.PageCount();
    if (p > pageCount) {
        messages.show(QStringLiteral("你已经超出总页数，总页数共") + integerToText(pageCount) +
                      QStringLiteral("页，请重新输入！！！"));
    } else if (p < 1) {
        messages.show(QStringLiteral("页数从1开始，总页数共") + integerToText(pageCount) +
                      QStringLiteral("页，请重新输入！！！"));
    } else {
        library.CurrentPage = p;
        ShowPage(p);
        ui.recordList->setCurrentRowIndex(-1);
    }
    ui.pageNumberBox->writeText(QString());
}

void PagedList::recordChanged(int n) {
    const PictureLibrary& pictures = library.pictures;
    const QString serial = pictures.serial(n);
    ListView* list = ui.recordList;
    if (!serial.isEmpty())
        list->setCell(list->findRow(serial), 1, pictures.description(n));
}

void PagedList::removeOneBlankRow() {
    ListView* list = ui.recordList;
    list->deleteRow(list->nextBlankRow());
    // With nothing left to clean the timer rests until the search leaves blank rows again.
    if (list->nextBlankRow() < 0)
        ui.cleanUpTimer->stop();
}
