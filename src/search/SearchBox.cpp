#include "SearchBox.h"

#include "MainWindowControls.h"
#include "SearchFilter.h"
#include "TextRules.h"

SearchBox::SearchBox(MainWindowControls& ui, SearchFilter& filter) : ui(ui), filter(filter) {}

void SearchBox::textChanged(const QString& text) {
    if (text.isEmpty() || text == placeholder())
        return;
    ui.标签14->setText(TextRules::integerToText(filter.Filter()));
    ui.标签13->show();
    ui.标签14->show();
    // The clean-up timer takes the blank rows of the misses away, one a tick.
    if (ui.超级列表框1->nextBlankRow() >= 0 && !ui.时钟1->isActive())
        ui.时钟1->start();
}

void SearchBox::gotFocus() {
    ui.编辑框1->writeText(QString());
}

void SearchBox::lostFocus() {
    ui.编辑框1->writeText(placeholder());
}
