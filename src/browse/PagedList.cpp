/*
 * Turns the paging buttons and a typed page number into showPage() calls on the browsing model,
 * and clears blank rows from the list by timer. ShowPage() passes its number on unchecked, so the
 * stepping and jumping methods test the limits first. A new listing starts the timer if it holds a
 * blank row; each tick removes one, and the timer stops when none is left.
 */
#include "browse/PagedList.h"

#include "app/controls/EditBox.h"
#include "library/BrowsingModel.h"
#include "library/PictureLibrary.h"
#include "library/platform/MessageBoxService.h"
#include "library/text/TextRules.h"

#include <QTimer>

using TextRules::integerToText;

PagedList::PagedList(BrowsingModel& browsing, const PictureLibrary& library, EditBox* pageNumberBox,
                     QTimer* cleanUpTimer, MessageBoxService& messages)
    : browsing(browsing), library(library), pageNumberBox(pageNumberBox), cleanUpTimer(cleanUpTimer),
      messages(messages) {
    // The timer is the context of both connections, so they end with it. The lambdas use this
    // object, which must still exist whenever either signal comes.
    QObject::connect(cleanUpTimer, &QTimer::timeout, cleanUpTimer, [this] { removeOneBlankRow(); });
    // Every listing may hold blank rows; the timer wakes for them and rests while there are none.
    QObject::connect(&browsing, &BrowsingModel::listingReplaced, cleanUpTimer, [this] {
        // Starting a running timer would begin its interval anew, and listings in quick succession
        // could keep putting the removal off.
        if (this->browsing.nextBlankRow() >= 0 && !this->cleanUpTimer->isActive())
            this->cleanUpTimer->start();
    });
}

void PagedList::ShowPage(int p) {
    browsing.showPage(p);
}

void PagedList::previousPage() {
    if (browsing.currentPage() <= 1)
        return;
    ShowPage(browsing.currentPage() - 1);
}

void PagedList::firstPage() {
    ShowPage(1);
    browsing.hideHitCount();
}

void PagedList::nextPage() {
    // An empty library has no next page either.
    if (browsing.currentPage() >= library.PageCount())
        return;
    ShowPage(browsing.currentPage() + 1);
}

void PagedList::jumpToPage() {
    const QString text = pageNumberBox->text();
    if (text.isEmpty()) {
        messages.show(QStringLiteral("请输入将要跳转的页数！！！"), MessageBoxService::Style::Ok,
                      QStringLiteral("注意："));
        return;
    }
    const int p = TextRules::textToInteger(text);
    pageNumberBox->setInputMode(EditBox::IntegerText);
    const int pageCount = library.PageCount();
    // With 5 pages, 6 is refused here, 0 by the next test, and 5 is shown. With a count of 0, even
    // page 1 is refused here.
    if (p > pageCount) {
        messages.show(QStringLiteral("你已经超出总页数，总页数共") + integerToText(pageCount) +
                      QStringLiteral("页，请重新输入！！！"));
    } else if (p < 1) {
        messages.show(QStringLiteral("页数从1开始，总页数共") + integerToText(pageCount) +
                      QStringLiteral("页，请重新输入！！！"));
    } else {
        ShowPage(p);
    }
    // The box is emptied after a refused number as well as after a jump.
    pageNumberBox->writeText(QString());
}

void PagedList::removeOneBlankRow() {
    browsing.removeOneBlankRow();
    // Asked after the removal, so that the tick that takes the last blank row also stops the
    // timer.
    if (browsing.nextBlankRow() < 0)
        cleanUpTimer->stop();
}
