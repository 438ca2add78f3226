#include "app/StartUp.h"

#include "app/MainWindowControls.h"
#include "app/WindowOfLibrary.h"
#include "browse/PagedList.h"
#include "library/LibraryState.h"
#include "library/files/FileOps.h"
#include "library/files/LibraryLayout.h"
#include "library/filing/LibraryFolder.h"
#include "library/filing/PictureFiling.h"
#include "library/pictures/PictureDecoder.h"
#include "library/platform/FatalReport.h"
#include "library/platform/PlatformServices.h"
#include "library/store/StoreOpening.h"
#include "library/store/StorePassword.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

#include <cerrno>

namespace {
constexpr int kCleanUpPeriodMs = 10;
constexpr int kPasswordTries = 3;
// Enough of a file's start to tell every picture type by (an HEIF's brands lie in its first box).
constexpr qint64 kFormatBytes = 4096;

const QString kReadOnlyNotice =
    QStringLiteral("这个图库只能读取：可以浏览、搜索和复制图片，不能添加、修改或删除");

QString storeFile() {
    return QDir(LibraryFolder::path()).filePath(LibraryLayout::kStoreFileName);
}
} // namespace

StartUp::StartUp(MainWindowControls& ui, LibraryState& library, PlatformServices& services,
                 StoreOpening& opening, PagedList& pages)
    : ui(ui), library(library), services(services), opening(opening), pages(pages) {}

std::optional<int> StartUp::run(const QString& picturesToOffer) {
    if (const QString reason = opening.lockProblem(); !reason.isEmpty()) {
        // The window that holds the library is the one the user wants: it comes to the front.
        if (WindowOfLibrary::bringForward(LibraryFolder::path(), picturesToOffer))
            return 0;
        services.messages.show(reason + QStringLiteral("\r\n请等它结束后再打开。"),
                               MessageBoxService::Style::Warning, QStringLiteral("用户请注意"));
        // Scripts and desktop launchers can tell that this start came to nothing.
        return 1;
    }
    // The worker that opens the store reads the rest beside it (StartingRead), the listing and the
    // categories always; what else it could not read is read here.
    QString openingProblem;
    const bool opened = opening.finish(&openingProblem);
    StartingRead& ahead = library.startingRead;
    // The files the data folder holds now; the live library keeps their number up to date.
    QStringList LibraryFileList = std::move(ahead.dataFiles);
    if (LibraryFileList.size() > LibraryLayout::kCapacity) {
        services.messages.show(
            QStringLiteral("      程序使用图片最大使用量为999张\r\n您已经超出了我们软件的使用标准\r\n"
                           "      程序即将关闭！！！\r\n若想继续使用，请删除部分不太重要的图片"),
            MessageBoxService::Style::Warning, QStringLiteral("用户请注意"));
        // The store opened in the background is of no use now: it is left closed.
        library.pictureStore.close();
        return 0;
    }
    if (!opened)
        openStoreAfterAll(openingProblem);
    // An add that was cut short is finished or undone before anything reads the library.
    if (!ahead.backFromTheTrash)
        PictureFiling::finishInterruptedChanges(library.pictureStore, LibraryFolder::dataDirectory(),
                                                LibraryFileList);
    offerPicturesBackFromTheTrash(ahead.backFromTheTrash
                                      ? *ahead.backFromTheTrash
                                      : PictureFiling::picturesBackFromTheTrash(library.pictureStore,
                                                                                LibraryFolder::dataDirectory()));
    // Every record is read once, here or by the worker: the page, the preview, the search and
    // the views read the live library from now on.
    PictureLibrary& pictures = library.pictures;
    if (ahead.records)
        pictures.load(LibraryFolder::dataDirectory(), int(LibraryFileList.size()), std::move(*ahead.records));
    else
        pictures.load(LibraryFolder::dataDirectory(), int(LibraryFileList.size()));
    // The window said why a store of another layout cannot be used.
    if (!pictures.brokenReport().isEmpty())
        return FatalReport::kExitCode;
    pages.ShowPage(1);
    library.browsing.setCurrentRow(0);
    // Read and decoded while the window is being shown, painted when ready: only the first bytes
    // are read here, to tell a picture. A library without a default picture (an imported one,
    // say) keeps record 1's, which the first row put on preview.
    const QString defaultPicture = LibraryFolder::dataDirectory() + LibraryLayout::kDefaultPictureName;
    const PictureSource defaultSource = PictureSource::ofFile(defaultPicture);
    const QByteArray defaultStart =
        defaultSource.isEmpty() ? QByteArray() : FileOps::readFileStart(defaultPicture, kFormatBytes);
    if (PictureDecoder::detectFormat(defaultStart) != PictureDecoder::Format::Unknown)
        ui.pictureBox->setPicture(defaultSource, PictureBox::Decoding::Ahead);
    else
        ui.pictureBox->setPicture(ui.pictureBox->picture(), PictureBox::Decoding::Ahead);
    // The clean-up runs only while a listing has blank rows; until then it rests.
    ui.cleanUpTimer->setInterval(kCleanUpPeriodMs);
    loadCategories();
    // Said until something else is: every add, change and delete would fail.
    if (library.pictureStore.isOpen() && (library.pictureStore.isReadOnly() || !LibraryFolder::canBeWritten()))
        ui.statusBar->showMessage(kReadOnlyNotice);
    return std::nullopt;
}

void StartUp::openStoreAfterAll(QString reason) {
    if (library.pictureStore.passwordRejected() && askForPassword(&reason))
        return;
    const QString folder = QDir::toNativeSeparators(LibraryFolder::path());
    // A password not given is no damage: the message says only that.
    QString text = reason.isEmpty()
                       ? QStringLiteral("没有输入图片数据库的密码，图库没有打开。\r\n图库文件夹：") + folder
                       : QStringLiteral("无法打开图片数据库 data.edb：") + reason +
                             QStringLiteral("\r\n图库文件夹：") + folder;
    // Only a library folder that can be looked into and holds no store is offered the way to make one.
    if (FileOps::lookUpError(storeFile()) == ENOENT)
        text += QStringLiteral("\r\n新建图库：picture-store init \"%1\"\r\n导入图片：picture-store import "
                               "\"%1\" 图片所在的文件夹")
                    .arg(folder);
    services.messages.show(text + QStringLiteral("\r\n程序将以空图库运行，不能添加图片。"),
                           MessageBoxService::Style::Warning, QStringLiteral("用户请注意"));
}

bool StartUp::askForPassword(QString* reason) {
    const QString title = QStringLiteral("请输入图片数据库密码");
    QString text = QStringLiteral("图片数据库 data.edb 设有自己的密码，请输入：");
    for (int tries = 1; tries <= kPasswordTries; ++tries) {
        std::optional<QString> password = services.passwords.askPassword(title, text);
        if (!password) {
            reason->clear(); // none was given
            return false;
        }
        const bool opened = library.pictureStore.open(storeFile(), *password, reason);
        wipePassword(*password);
        if (opened || !library.pictureStore.passwordRejected())
            return opened;
        text = QStringLiteral("密码不对，请重新输入（还可以试 %1 次）：").arg(kPasswordTries - tries);
    }
    return false;
}

void StartUp::offerPicturesBackFromTheTrash(const QList<PictureFiling::RemovedPicture>& backFromTheTrash) {
    PictureStore& store = library.pictureStore;
    for (const PictureFiling::RemovedPicture& removed : backFromTheTrash) {
        const int record = std::min(removed.record, store.recordCount() + 1);
        const QString question =
            QStringLiteral("删除过的图片“%1”已经从回收站放回图库的 data 文件夹。\r\n"
                           "要把它恢复为第%2张图片（描述：%3）吗？\r\n选“否”，这个文件留在 data 文件夹中，不属于任何记录。")
                .arg(removed.fileName)
                .arg(record)
                .arg(removed.description);
        if (services.messages.show(question, MessageBoxService::Style::Question, QStringLiteral("恢复图片")) !=
            MessageBoxService::Answer::Yes) {
            store.forgetRemoved(removed.trashed.file);
            continue;
        }
        QString problem;
        if (PictureFiling::reinstateRecord(store, removed, &problem) == 0)
            services.messages.show(QStringLiteral("图片“%1”没有恢复：").arg(removed.fileName) + problem,
                                   MessageBoxService::Style::Warning, QStringLiteral("注意："));
    }
}

void StartUp::loadCategories() {
    // The file stays where it is: it is rewritten whole whenever the categories change.
    const QStringList items = std::move(library.startingRead.categories);
    library.categories.load(items);
    for (int k = 1; k <= items.size(); ++k) {
        ui.addCategoryBox->insertValueItem(k - 1, items[k - 1], k);
        ui.categoryViewBox->insertValueItem(k, items[k - 1], k);
    }
}
