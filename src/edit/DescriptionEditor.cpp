#include "DescriptionEditor.h"

#include "LibraryState.h"
#include "MainWindowControls.h"
#include "MessageBoxService.h"
#include "TextRules.h"

namespace {
constexpr int kDescriptionColumn = 1;
}

DescriptionEditor::DescriptionEditor(MainWindowControls& ui, LibraryState& library,
                                     MessageBoxService& messages)
    : ui(ui), library(library), messages(messages) {}

void DescriptionEditor::cellDoubleClicked(int row, int column) {
    ListView* list = ui.超级列表框1;
    const QString serial = list->cell(row, 0);
    const int n = TextRules::textToInteger(serial);
    if (!ui.选择框1->isChecked() || column != kDescriptionColumn || n < 1 || n > library.RecordCount)
        return;
    EditTarget = {row, column};
    m_serial = serial;
    m_editing = true;
    EditBox* editor = ui.编辑框5;
    editor->writeText(list->cell(row, column));
    const QRect cell = list->visualRect(list->model()->index(row, column));
    const QPoint topLeft = list->viewport()->mapTo(editor->parentWidget(), cell.topLeft());
    editor->setGeometry(QRect(topLeft, cell.size()).adjusted(0, 0, 0, 1));
    editor->show();
    editor->raise();
    editor->setFocus();
    editor->selectAll();
}

void DescriptionEditor::commit() {
    if (!m_editing)
        return;
    m_editing = false;
    ListView* list = ui.超级列表框1;
    const QString text = ui.编辑框5->text();
    // The clean-up timer may have moved the row while the editor was open.
    if (list->cell(EditTarget.row, 0) != m_serial)
        EditTarget.row = list->findRow(m_serial);
    list->setCell(EditTarget.row, EditTarget.column, text);
    ui.编辑框5->hide();
    const int n = TextRules::textToInteger(list->cell(EditTarget.row, 0));
    if (EditTarget.row < 0 || n < 1 || n > library.RecordCount)
        return;
    library.pictureStore.goTo(n);
    QString error;
    if (!library.pictureStore.writeText(4, text, &error))
        messages.show(QStringLiteral("图片描述没有保存：") + error, MessageBoxService::OkExclamation,
                      QStringLiteral("注意："));
}

void DescriptionEditor::cancel() {
    m_editing = false;
    ui.编辑框5->hide();
    ui.超级列表框1->setFocus();
}
