#include "LibraryFixture.h"
#include "WindowHarness.h"
#include "app/WindowOfLibrary.h"
#include "library/files/Descriptor.h"
#include "library/files/FileOps.h"
#include "library/files/LibraryLock.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"

#include <QProcess>
#include <QtTest>

#include <cstring>
#include <ctime>
#include <future>
#include <mutex>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A connection to the window that answers for `library`, as a start or a command makes one; none
// when it cannot be made.
Descriptor connectedToTheWindowOf(const QString& library) {
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(WindowOfLibrary::socketPath(library));
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return Descriptor();
    return socket;
}

bool makeFiles(const QString& folder, int count, const QString& prefix = QStringLiteral("extra")) {
    for (int i = 0; i < count; ++i) {
        QFile f(folder + prefix + QString::number(i) + QStringLiteral(".txt"));
        if (!f.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT
  private slots:
    void loadsTheLibrary_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("rows");
        QTest::newRow("65 records") << 65 << 3 << 30;
        QTest::newRow("60 records") << 60 << 2 << 30;
        QTest::newRow("30 records") << 30 << 1 << 30;
        QTest::newRow("7 records") << 7 << 1 << 7;
        QTest::newRow("empty") << 0 << 0 << 0;
    }
    void loadsTheLibrary() {
        QFETCH(int, records);
        QFETCH(int, pages);
        QFETCH(int, rows);
        LibraryFixture fixture({.records = records});
        QVERIFY(fixture.isValid());
        WindowHarness harness(fixture.path());
        QVERIFY(harness.started);
        MainWindowControls& ui = harness.ui();
        QCOMPARE(harness.scripted.messages.shown.size(), 0);
        QCOMPARE(ui.pageCountLabel->text(), QString::number(pages));
        QCOMPARE(ui.recordCountLabel->text(), QString::number(records));
        QCOMPARE(ui.currentPageLabel->text(), QStringLiteral("1"));
        QCOMPARE(harness.library.browsing.currentPage(), 1);
        QCOMPARE(ui.recordList->rowCount(), rows);
        QStringList serials;
        for (int k = 1; k <= rows; ++k)
            serials.append(QString::number(k));
        QCOMPARE(harness.column(0), serials);
        QCOMPARE(harness.library.pictures.SerialColumn().size(), records);
        QCOMPARE(harness.library.pictures.DescriptionColumn().value(records - 1),
                 records ? LibraryFixture::descriptionOf(records) : QString());
        QCOMPARE(ui.recordList->currentRowIndex(), records ? 0 : -1);
        QCOMPARE(ui.previewSerialLabel->text(), records ? QStringLiteral("1") : QString());
        QCOMPARE(ui.previewDescriptionLabel->text(),
                 records ? LibraryFixture::descriptionOf(1) : QStringLiteral("图片内容描述"));
        QCOMPARE(ui.previewCategoryLabel->text(), records ? QStringLiteral("2") : QStringLiteral("图类型"));
        QCOMPARE(ui.previewRealNameLabel->text(),
                 records ? QStringLiteral("1.png") : QStringLiteral("图片真实文件名"));
        // The default picture replaces record 1's picture (8 × 6) in the box.
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), QSize(20, 10));
        // The global hot key is grabbed once the window is on the screen.
        QVERIFY(harness.scripted.hotKeys.grabbed.isEmpty());
        harness.window->show();
        QTRY_COMPARE(harness.scripted.hotKeys.grabbed.size(), 2);
        QCOMPARE(harness.scripted.hotKeys.grabbed[0], QKeyCombination(Qt::Key_Down));
    }

    // A window shown but never painted (started minimized, say) grabs its hot key all the same.
    void hotKeyIsGrabbedWithoutAPaint() {
        LibraryFixture fixture({.records = 3});
        WindowHarness harness(fixture.path());
        harness.window->setUpdatesEnabled(false); // no paint
        harness.window->show();
        QTRY_COMPARE(harness.scripted.hotKeys.grabbed.size(), 2);
        QVERIFY(!harness.window->windowIcon().isNull());
    }

    void capacityCountsFilesNotFolders_data() {
        QTest::addColumn<int>("plainFiles");
        QTest::addColumn<bool>("hiddenFile");
        QTest::addColumn<bool>("starts");
        // Besides these, the data folder holds the default picture and one picture per record (3).
        QTest::newRow("999 files") << 995 << false << true;
        QTest::newRow("1000 files") << 996 << false << false;
        QTest::newRow("999 and a hidden file") << 995 << true << false;
    }
    void capacityCountsFilesNotFolders() {
        QFETCH(int, plainFiles);
        QFETCH(bool, hiddenFile);
        QFETCH(bool, starts);
        LibraryFixture fixture({.records = 3});
        QVERIFY(makeFiles(fixture.dataPath(), plainFiles));
        if (hiddenFile)
            QVERIFY(makeFiles(fixture.dataPath(), 1, QStringLiteral(".hidden")));
        QVERIFY(QDir().mkpath(fixture.dataPath() + "folder/inner"));
        QVERIFY(makeFiles(fixture.dataPath() + "folder/", 20));
        WindowHarness harness(fixture.path());
        QCOMPARE(harness.started, starts);
        if (starts) {
            QCOMPARE(harness.library.pictures.fileCount(), 999);
            QCOMPARE(harness.scripted.messages.shown.size(), 0);
            return;
        }
        QCOMPARE(harness.scripted.messages.shown.size(), 1);
        const auto& shown = harness.scripted.messages.shown[0];
        QCOMPARE(
            shown.text,
            QStringLiteral("      程序使用图片最大使用量为999张\r\n您已经超出了我们软件的使用标准\r\n      "
                           "程序即将关闭！！！\r\n若想继续使用，请删除部分不太重要的图片"));
        QCOMPARE(shown.style, MessageBoxService::Style::Warning);
        QCOMPARE(shown.title, QStringLiteral("用户请注意"));
        QVERIFY(!harness.library.pictureStore.isOpen());
        QCOMPARE(harness.ui().categoryViewBox->count(), 1);
    }

    // A library it refuses to run on is left as it is, even where a start would have settled an add
    // that was cut short.
    void refusedLibraryIsLeftAsItIs() {
        LibraryFixture fixture({.records = 3});
        QVERIFY(makeFiles(fixture.dataPath(), 995));
        const QString copy = fixture.dataPath() + QStringLiteral(".adding-4.png");
        QVERIFY(LibraryFixture::writePicture(copy));
        const QStringList before = QDir(fixture.dataPath()).entryList(QDir::Files | QDir::Hidden);
        {
            WindowHarness harness(fixture.path());
            QVERIFY(!harness.started);
            QCOMPARE(harness.scripted.messages.shown.size(), 1);
        }
        QCOMPARE(QDir(fixture.dataPath()).entryList(QDir::Files | QDir::Hidden), before);
        PictureStore store;
        QVERIFY(store.open(fixture.storePath(), storePassword()));
        QCOMPARE(store.recordCount(), 3);
    }

    // The window answers second starts on a socket in the user's own runtime folder; a socket of
    // that name that another user made is never talked to nor taken away.
    void socketOfAnotherUserIsNeverUsed() {
        LibraryFixture fixture({.records = 1});
        const QString path = WindowOfLibrary::socketPath(fixture.path());
        QVERIFY(!path.isEmpty());
        const QFileInfo folder(QFileInfo(path).absolutePath());
        QCOMPARE(folder.ownerId(), ::getuid());
        QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        if (::getuid() != 0)
            QSKIP("only root can make a file of another user's");
        QFile foreign(path);
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.close();
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QVERIFY(!WindowOfLibrary::bringForward(fixture.path()));
        WindowOfLibrary answering;
        QWidget window;
        QVERIFY(!answering.answerFor(&window, fixture.path()));
        QVERIFY(QFile::exists(path)); // left to its owner
        QVERIFY(QFile::remove(path));
        QVERIFY(answering.answerFor(&window, fixture.path()));
    }

    // A second start on a library hands the window that holds it what it was to offer the library.
    void secondStartHandsOnThePicturesToOffer() {
        LibraryFixture fixture({.records = 1});
        WindowOfLibrary answering;
        QWidget window;
        QVERIFY(answering.answerFor(&window, fixture.path()));
        QSignalSpy offered(&answering, &WindowOfLibrary::picturesOffered);
        const QString picture = fixture.dataPath() + QStringLiteral("图 片\n1.png");
        // The asking start waits for its answer, which this thread's event loop gives.
        std::future<bool> broughtForward =
            std::async(std::launch::async, [&] { return WindowOfLibrary::bringForward(fixture.path(), picture); });
        QTRY_COMPARE(offered.size(), 1);
        QVERIFY(broughtForward.get());
        QCOMPARE(offered[0][0].toString(), picture);
        broughtForward = std::async(std::launch::async, [&] { return WindowOfLibrary::bringForward(fixture.path()); });
        QTRY_VERIFY(broughtForward.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        QVERIFY(broughtForward.get());
        QTest::qWait(50);
        QCOMPARE(offered.size(), 1);
    }

    // A connection that says nothing, one that never ends its line and one that asks what the
    // window does not do are left unanswered; a second start behind them is answered.
    void askersThatAskNothingStopNoOne() {
        LibraryFixture fixture({.records = 1});
        WindowOfLibrary answering;
        QWidget window;
        QVERIFY(answering.answerFor(&window, fixture.path()));
        QSignalSpy steps(&answering, &WindowOfLibrary::stepAsked);
        const Descriptor silent = connectedToTheWindowOf(fixture.path());
        const Descriptor endless = connectedToTheWindowOf(fixture.path());
        const Descriptor stranger = connectedToTheWindowOf(fixture.path());
        QVERIFY(silent.valid() && endless.valid() && stranger.valid());
        QByteArray noEnd(100 * 1024, 'a');
        std::future<ssize_t> sent = std::async(std::launch::async, [&] {
            return ::send(endless.get(), noEnd.constData(), size_t(noEnd.size()), MSG_NOSIGNAL);
        });
        QVERIFY(::send(stranger.get(), "erase everything\n", 17, MSG_NOSIGNAL) == 17);
        std::future<bool> broughtForward =
            std::async(std::launch::async, [&] { return WindowOfLibrary::bringForward(fixture.path()); });
        QTRY_VERIFY(broughtForward.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        QVERIFY(broughtForward.get());
        // The stranger's connection is closed without an answer; the endless one is cut off.
        char reply[16];
        QTRY_COMPARE(::recv(stranger.get(), reply, sizeof reply, MSG_DONTWAIT), ssize_t(0));
        QTRY_COMPARE(::recv(endless.get(), reply, sizeof reply, MSG_DONTWAIT), ssize_t(0));
        QVERIFY(sent.get() > 0);
        QCOMPARE(steps.size(), 0);
    }

    // A start that asks while the window has no file descriptor left to take it with waits, and
    // the window does not spin meanwhile; it is answered once a descriptor is free again.
    void askerWaitsWhileTheWindowHasNoDescriptorLeft() {
        LibraryFixture fixture({.records = 1});
        WindowOfLibrary answering;
        QWidget window;
        QVERIFY(answering.answerFor(&window, fixture.path()));
        const Descriptor asker = connectedToTheWindowOf(fixture.path());
        QVERIFY(asker.valid());
        QCOMPARE(::send(asker.get(), "show\n", 5, MSG_NOSIGNAL), ssize_t(5));
        // The lowest free descriptor is the limit: every one below it is taken.
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        const rlimit before = limit;
        {
            const Descriptor lowestFree(::open("/dev/null", O_RDONLY | O_CLOEXEC));
            limit.rlim_cur = rlim_t(lowestFree.get());
        }
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        timespec from{}, to{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &from);
        QTest::qWait(500);
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &to);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &before), 0);
        const double busyMs = (to.tv_sec - from.tv_sec) * 1e3 + (to.tv_nsec - from.tv_nsec) / 1e6;
        QVERIFY2(busyMs < 100, qPrintable(QStringLiteral("%1 ms busy").arg(busyMs)));
        QByteArray reply;
        const auto answered = [&] {
            char bytes[16];
            const ssize_t n = ::recv(asker.get(), bytes, sizeof bytes, MSG_DONTWAIT);
            if (n > 0)
                reply.append(bytes, n);
            return n == 0 || reply.endsWith('\n');
        };
        QTRY_VERIFY(answered());
        QCOMPARE(reply, QByteArray("shown\n"));
    }

    // picture-manager --next, --previous and --pick reach the window that holds their library, and
    // say so with exit code 1 when none does; they need no display.
    void commandsReachTheWindowOfTheirLibrary() {
        LibraryFixture fixture({.records = 1});
        const auto command = [&](const QString& option, const QString& library, const QString& token = {}) {
            QProcess program;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove("DISPLAY");
            environment.remove("WAYLAND_DISPLAY");
            environment.remove("XDG_ACTIVATION_TOKEN");
            if (!token.isEmpty())
                environment.insert("XDG_ACTIVATION_TOKEN", token);
            program.setProcessEnvironment(environment);
            program.start(QStringLiteral(PROGRAM), {option, library});
            // The window answers from this thread's event loop.
            if (!QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 20000))
                return std::pair{-1, QString()};
            return std::pair{program.exitCode(), QString::fromLocal8Bit(program.readAllStandardError())};
        };
        const auto [exitCode, said] = command("--next", fixture.path());
        QCOMPARE(exitCode, 1);
        QVERIFY2(said.contains("no window of the library"), qPrintable(said));

        WindowOfLibrary answering;
        QWidget window;
        QVERIFY(answering.answerFor(&window, fixture.path()));
        QSignalSpy steps(&answering, &WindowOfLibrary::stepAsked);
        QSignalSpy picks(&answering, &WindowOfLibrary::pickAsked);
        QCOMPARE(command("--next", fixture.path()).first, 0);
        QCOMPARE(command("--previous", fixture.path() + "/").first, 0);
        QCOMPARE(command("--pick", fixture.path()).first, 0);
        QCOMPARE(command("--pick", fixture.path(), "token-1 with blanks").first, 0);
        QCOMPARE(steps.size(), 2);
        QCOMPARE(steps[0][0].toBool(), true);
        QCOMPARE(steps[1][0].toBool(), false);
        QCOMPARE(picks.size(), 2);
        QCOMPARE(picks[0][0].toByteArray(), QByteArray());
        // The desktop's activation token goes to the window, for the picker to take the focus with.
        QCOMPARE(picks[1][0].toByteArray(), "token-1 with blanks");
    }

    // A store of another layout (the favourite mark a text field) is said in the fatal report, and
    // the program ends with code -1, after its usual ending: nothing of the library was changed.
    void storeOfAnotherLayoutEndsTheProgram() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("data"));
        QList<PictureStore::Field> fields = PictureStore::pictureFields();
        fields[4].type = PictureStore::FieldType::Text;
        QVERIFY(PictureStore::create(folder.filePath("data.edb"), storePassword(), fields));
        QProcess program;
        program.start(QStringLiteral(SCRIPTED_PROGRAM), {folder.path()});
        QVERIFY(program.waitForFinished(30000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 255);
        QVERIFY2(out.startsWith(QStringLiteral("MESSAGE[错误|Error]运行时出错!\r\n\r\n错误代码：5\r\n\r\n"
                                               "错误信息：数据或数组类型不匹配")),
                 qPrintable(out));
        QVERIFY(!out.contains("STARTED"));
    }

    void capacityStopEndsTheProcessWithCodeZero() {
        LibraryFixture fixture;
        QVERIFY(makeFiles(fixture.dataPath(), 999));
        const QByteArray categories(
            "[       x       ]\r\n\xCF\xEE\xC4\xBF\xCE\xC4\xB1\xBE=       x       \r\n");
        QFile ini(fixture.file(QStringLiteral("配置.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(categories);
        ini.close();
        QProcess program;
        program.start(QStringLiteral(SCRIPTED_PROGRAM), {fixture.path()});
        QVERIFY(program.waitForFinished(30000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(
            out.startsWith(QStringLiteral("MESSAGE[用户请注意|Warning]      程序使用图片最大使用量为999张")),
            qPrintable(out));
        QVERIFY(!out.contains("STARTED"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), categories);
    }

    // The default picture is read where it is decoded: the interface thread reads only its first
    // bytes, so that a large one keeps the window's first paint waiting no longer.
    void defaultPictureIsReadOffTheInterfaceThread() {
        LibraryFixture fixture({.records = 3});
        std::mutex mutex;
        QList<bool> readOnInterfaceThread;
        const QString defaultPicture = fixture.dataPath() + "001.jpg";
        FileOps::setReadObserver([&](const QString& path) {
            const std::lock_guard lock(mutex);
            if (path == defaultPicture)
                readOnInterfaceThread.append(QThread::currentThread() == qApp->thread());
        });
        {
            WindowHarness harness(fixture.path());
            QVERIFY(harness.started);
            QTRY_COMPARE(drawnPicture(*harness.ui().pictureBox).size(), QSize(20, 10));
        }
        FileOps::setReadObserver(nullptr);
        QVERIFY(!readOnInterfaceThread.isEmpty());
        QVERIFY(!readOnInterfaceThread.contains(true));
    }

    // An imported library has no default picture (or one that is none): record 1's stays on preview.
    void withoutADefaultPictureRecordOnesIsShown_data() {
        QTest::addColumn<QByteArray>("defaultPicture");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a picture") << QByteArray("just some words");
    }
    void withoutADefaultPictureRecordOnesIsShown() {
        QFETCH(QByteArray, defaultPicture);
        LibraryFixture fixture({.records = 3, .defaultPicture = false});
        if (!defaultPicture.isEmpty()) {
            QFile file(fixture.dataPath() + "001.jpg");
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(defaultPicture) > 0);
        }
        WindowHarness harness(fixture.path());
        QVERIFY(harness.started);
        QCOMPARE(harness.ui().previewSerialLabel->text(), QStringLiteral("1"));
        QCOMPARE(drawnPicture(*harness.ui().pictureBox).size(), QSize(8, 6));
    }

    // A library file that is a pipe or an endless device is no picture: the window comes up.
    void specialFilesInTheDataFolderShowNoPicture() {
        LibraryFixture fixture({.records = 2});
        QVERIFY(QFile::remove(fixture.dataPath() + "001.jpg") && QFile::remove(fixture.dataPath() + "1.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(fixture.dataPath() + "001.jpg").constData(), 0600), 0);
        QVERIFY(QFile::link("/dev/zero", fixture.dataPath() + "1.png"));
        WindowHarness harness(fixture.path());
        QVERIFY(harness.started);
        QCOMPARE(harness.ui().previewSerialLabel->text(), QStringLiteral("1"));
        QVERIFY(drawnPicture(*harness.ui().pictureBox).isNull());
        harness.ui().nextPictureButton->click();
        QVERIFY(!drawnPicture(*harness.ui().pictureBox).isNull());
    }

    void unopenableStoreGivesAnEmptyLibrary_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("missing") << "missing";
        QTest::newRow("missing folder") << "missing folder";
        QTest::newRow("wrong password") << "password";
        QTest::newRow("damaged") << "damaged";
        QTest::newRow("empty password setting") << "empty password";
    }
    void unopenableStoreGivesAnEmptyLibrary() {
        QFETCH(QString, damage);
        LibraryFixture fixture({.records = 5});
        if (damage == u"missing") {
            QVERIFY(QFile::remove(fixture.storePath()));
        } else if (damage == u"missing folder") {
            QVERIFY(QDir(fixture.path()).removeRecursively());
        } else if (damage == u"password") {
            qputenv("PICTURE_STORE_PASSWORD", "another password");
        } else if (damage == u"empty password") {
            qputenv("PICTURE_STORE_PASSWORD", "");
        } else {
            QFile f(fixture.storePath());
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(0);
            f.write(QByteArray(64, 'x'));
        }
        WindowHarness harness(fixture.path());
        qunsetenv("PICTURE_STORE_PASSWORD");
        QVERIFY(harness.started);
        QCOMPARE(harness.scripted.messages.shown.size(), 1);
        const QString message = harness.lastMessages()[0];
        // A store that does not open with the set password asks for its own; here that is cancelled.
        const bool asked = damage == u"password" || damage == u"damaged";
        QCOMPARE(harness.scripted.passwords.asked.size(), asked ? 1 : 0);
        QVERIFY2(message.startsWith(asked ? QStringLiteral("没有输入图片数据库的密码，图库没有打开。")
                                          : QStringLiteral("无法打开图片数据库 data.edb：")),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("图库文件夹：") + fixture.path()), qPrintable(message));
        // Only a missing store needs a library made for it.
        QCOMPARE(message.contains(QStringLiteral("picture-store init \"%1\"").arg(fixture.path())),
                 damage.startsWith(u"missing"));
        if (damage.startsWith(u"missing"))
            QVERIFY2(message.contains(QStringLiteral("：文件不存在")), qPrintable(message));
        if (damage == u"empty password")
            QVERIFY2(message.contains(QStringLiteral("PICTURE_STORE_PASSWORD 是空的")), qPrintable(message));
        MainWindowControls& ui = harness.ui();
        QCOMPARE(ui.pageCountLabel->text(), QStringLiteral("0"));
        QCOMPARE(ui.recordCountLabel->text(), QStringLiteral("0"));
        QCOMPARE(ui.recordList->rowCount(), 0);
        // No action reads the store now: none of these ends the program.
        for (QPushButton* button : {ui.nextPageButton, ui.previousPageButton, ui.firstPageButton,
                                    ui.nextPictureButton, ui.previousPictureButton, ui.favouriteButton})
            button->click();
        ui.categoryViewBox->setCurrentItem(0);
        emit ui.categoryViewBox->itemChosen(0);
        ui.recordNumberBox->writeText("1");
        ui.jumpToRecordButton->click();
        ui.addButton->click();
        QVERIFY(harness.lastMessages()[0].contains(QStringLiteral("没有打开")));
        QCOMPARE(ui.recordList->rowCount(), 0);
    }

    // A store with a password of its own: the program asks for it, up to three times.
    void storeOfItsOwnPasswordIsAskedFor_data() {
        QTest::addColumn<QList<std::optional<QString>>>("answers");
        QTest::addColumn<bool>("opened");
        QTest::newRow("right at the second try") << QList<std::optional<QString>>{"wrong", "自己的"} << true;
        QTest::newRow("cancel") << QList<std::optional<QString>>{std::nullopt} << false;
        QTest::newRow("three wrong") << QList<std::optional<QString>>{"a", "b", "c", "自己的"} << false;
    }
    void storeOfItsOwnPasswordIsAskedFor() {
        QFETCH(QList<std::optional<QString>>, answers);
        QFETCH(bool, opened);
        LibraryFixture fixture({.records = 5});
        {
            PictureStore store;
            QVERIFY(store.open(fixture.storePath(), storePassword()));
            QVERIFY(store.copyTo(fixture.file("own.edb"), QStringLiteral("自己的")));
        }
        QVERIFY(QFile::remove(fixture.storePath()) &&
                QFile::rename(fixture.file("own.edb"), fixture.storePath()));

        WindowHarness harness(fixture.path(), false, [&](ScriptedServices& scripted) {
            scripted.passwords.answers.assign(answers.cbegin(), answers.cend());
        });
        QVERIFY(harness.started);
        const auto& asked = harness.scripted.passwords.asked;
        QCOMPARE(asked.size(), std::min<qsizetype>(answers.size(), 3));
        QCOMPARE(asked[0].title, QStringLiteral("请输入图片数据库密码"));
        if (asked.size() > 1)
            QVERIFY2(asked[1].text.contains(QStringLiteral("密码不对")), qPrintable(asked[1].text));
        QCOMPARE(harness.ui().recordCountLabel->text(), opened ? QStringLiteral("5") : QStringLiteral("0"));
        QCOMPARE(harness.scripted.messages.shown.size(), opened ? 0 : 1);
        if (!opened) {
            // A Cancel is no damage; the store library's own words are details, apart from the text.
            const bool cancelled = answers.size() == 1;
            const QString said = harness.lastMessages()[0];
            QVERIFY2(said.contains(cancelled ? QStringLiteral("没有输入图片数据库的密码")
                                             : QStringLiteral("密码错误或文件已损坏")),
                     qPrintable(said));
            QVERIFY2(!said.contains(QStringLiteral("损坏")) || !cancelled, qPrintable(said));
            QVERIFY2(!said.contains("file is not a database"), qPrintable(said));
            QCOMPARE(harness.scripted.messages.shown[0].details.isEmpty(), cancelled);
        }
    }

    // A maintenance command at work on the library (or another window on it): the program says so
    // and stops before reading anything.
    void libraryInUseStopsTheStart() {
        LibraryFixture fixture({.records = 2});
        LibraryLock held;
        QString reason;
        QCOMPARE(held.acquire(fixture.path(), &reason), LibraryLock::Result::Held);
        WindowHarness harness(fixture.path());
        QVERIFY(!harness.started);
        QVERIFY(harness.lastMessages()[0].contains(QStringLiteral("图库正被另一个程序使用")));
        // A start that came to nothing ends with exit code 1.
        QProcess program;
        program.start(QStringLiteral(SCRIPTED_PROGRAM), {fixture.path()});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY(!QString::fromUtf8(program.readAllStandardOutput()).contains("STARTED"));
    }
};

QTEST_MAIN(TestStartUp)
#include "TestStartUp.moc"
