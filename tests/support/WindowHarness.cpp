/*
 * Starts a MainWindow on a library folder with scripted services and reads back what it shows. The
 * script runs first, so answers are queued before startUp can ask anything, and the folder is
 * entered before the window is made.
 */
#include "WindowHarness.h"
#include "app/InterfaceLanguage.h"
#include "app/controls/PictureBox.h"
#include "library/filing/LibraryFolder.h"

#include <QTest>

// `services` is built from `scripted`, so the header must keep `scripted` declared before it.
WindowHarness::WindowHarness(const QString& libraryFolder, bool show,
                             const std::function<void(ScriptedServices&)>& script)
    : services(scripted.services()) {
    if (script)
        script(scripted);
    LibraryFolder::enter(libraryFolder);
    InterfaceLanguage::useInterfaceFont();
    window = std::make_unique<MainWindow>(services, library);
    started = !window->startUp();
    if (show && started)
        window->show();
}

QStringList WindowHarness::column(int column) {
    QStringList texts;
    for (int row = 0; row < ui().recordList->rowCount(); ++row)
        texts.append(ui().recordList->cell(row, column));
    return texts;
}

QStringList WindowHarness::lastMessages(int count) const {
    QStringList texts;
    // Clamped at 0, so asking for 5 messages when 2 were shown gives both, oldest first.
    for (qsizetype i = std::max<qsizetype>(0, scripted.messages.shown.size() - count);
         i < scripted.messages.shown.size(); ++i)
        texts.append(scripted.messages.shown[i].text);
    return texts;
}

QImage drawnPicture(const PictureBox& box) {
    if (!QTest::qWaitFor([&box] { return !box.isDecoding(); }, 10000))
        return {};
    return box.shownImage();
}
