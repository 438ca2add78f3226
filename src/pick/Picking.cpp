#include "pick/Picking.h"

#include "library/LibraryState.h"
#include "library/platform/PlatformServices.h"
#include "use/PictureActions.h"

#include <QGuiApplication>

namespace {

// The thumbnails are made for the sharpest screen there is.
int thumbnailSide() {
    return qCeil(QuickPicker::kThumbnailSide * qGuiApp->devicePixelRatio());
}

} // namespace

Picking::Picking(LibraryState& library, PlatformServices& services, PictureActions& actions,
                 std::function<void(const QString&)> say)
    : m_library(library), m_services(services), m_actions(actions), m_say(std::move(say)),
      m_thumbnails(library.pictures, thumbnailSide()), m_picker(library.pictures, m_thumbnails, services.windowShelf) {
    connect(&m_picker, &QuickPicker::picked, this, &Picking::pick);
    connect(&m_picker, &QuickPicker::dismissed, this, [this](bool byKey) {
        if (byKey)
            m_services.focusReturn.giveBack();
    });
}

void Picking::open() {
    if (!m_picker.isOpen())
        m_services.focusReturn.noteFocusedWindow();
    m_picker.open();
    // A file changed since the last look gets its thumbnail anew, once the picker is drawn; a
    // look under way goes on.
    m_thumbnails.lookAgainSoon();
}

void Picking::makeThumbnails() {
    m_thumbnails.refresh();
    // After the thumbnails kept are read, and once the events waiting now are handled.
    QTimer::singleShot(0, &m_picker, &QuickPicker::prepare);
}

void Picking::pick(int n) {
    m_services.focusReturn.giveBack();
    QString error;
    if (!m_library.pictures.notePicked(n, &error))
        qWarning("The pick is not kept: %s", qUtf8Printable(error));
    const QString description = m_library.pictures.description(n);
    m_actions.copyPicture(n, [this, n, description] {
        m_say(description.isEmpty() ? QStringLiteral("已选取第%1张图片，已复制到剪贴板").arg(n)
                                    : QStringLiteral("已选取第%1张图片：%2，已复制到剪贴板").arg(n).arg(description));
        if (m_pasteAfterPick)
            QTimer::singleShot(kPasteDelayMs, this, [this] {
                if (!m_services.focusReturn.paste())
                    m_say(QStringLiteral("无法自动粘贴：请按 Ctrl+V"));
            });
    });
}
