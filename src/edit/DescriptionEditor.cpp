#include "edit/DescriptionEditor.h"

#include "app/controls/EditBox.h"
#include "app/controls/ListView.h"
#include "library/BrowsingModel.h"
#include "library/PictureLibrary.h"
#include "library/platform/MessageBoxService.h"

#include <QCheckBox>

#include <utility>

DescriptionEditor::DescriptionEditor(const Controls& controls, const BrowsingModel& browsing,
                                     PictureLibrary& library, MessageBoxService& messages)
    : ui(controls), browsing(browsing), library(library), messages(messages) {}

void DescriptionEditor::cellDoubleClicked(int row, int column) {
    ListView* list = ui.recordList;
    const int n = browsing.recordAt(row);
    if (!ui.editInPlaceCheckBox->isChecked() || column != BrowsingModel::DescriptionColumn || n < 1)
        return;
    m_record = n;
    EditBox* editor = ui.inPlaceDescriptionBox;
    editor->writeText(library.description(n));
    const QRect cell = list->visualRect(list->model()->index(row, column));
    const QPoint topLeft = list->viewport()->mapTo(editor->parentWidget(), cell.topLeft());
    editor->setGeometry(QRect(topLeft, cell.size()).adjusted(0, 0, 0, 1));
    editor->show();
    editor->raise();
    editor->setFocus();
    editor->selectAll();
}

// The library shows what it stored in the record's row, wherever the list holds it now (the
// clean-up timer may have moved it while the editor was open); a text that could not be stored
// leaves the stored one there.
void DescriptionEditor::commit() {
    const int n = std::exchange(m_record, 0);
    if (n == 0)
        return;
    ui.inPlaceDescriptionBox->hide();
    QString error;
    if (!library.setDescription(n, ui.inPlaceDescriptionBox->text(), &error))
        messages.show(QStringLiteral("图片描述没有保存：") + error, MessageBoxService::Style::Warning,
                      QStringLiteral("注意："));
}

void DescriptionEditor::confirm() {
    // The list takes the focus straight from the editor, not the control after it; that loss of
    // focus commits already where the window is active, and then the commit here has nothing to do.
    ui.recordList->setFocus();
    commit();
}

void DescriptionEditor::cancel() {
    m_record = 0;
    ui.inPlaceDescriptionBox->hide();
    ui.recordList->setFocus();
}
