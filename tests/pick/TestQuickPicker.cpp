#include "LibraryFixture.h"
#include "app/controls/CachedScrollBar.h"
#include "app/controls/KeptPanelStyle.h"
#include "PictureEncoding.h"
#include "WindowHarness.h"
#include "library/files/FileOps.h"
#include "search/SearchFilter.h"

#include <QAccessible>
#include <QDirIterator>
#include <QKeyEvent>
#include <QScrollBar>
#include <QtTest>

namespace {

void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &event);
}

// Every file under `folder` with its size, to tell that nothing was written beside the store.
QMap<QString, qint64> filesUnder(const QString& folder) {
    QMap<QString, qint64> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.insert(it.filePath(), it.fileInfo().size());
    }
    return files;
}

// Records 1..n with pictures told apart by their sizes: record k's is (20 + 10k) x 30.
std::unique_ptr<LibraryFixture> distinctPictures(int records, int favouriteEvery = 0) {
    auto fixture = std::make_unique<LibraryFixture>(
        LibraryFixture::Options{.records = records, .favouriteEvery = favouriteEvery});
    for (int k = 1; k <= records; ++k)
        LibraryFixture::writePicture(fixture->dataPath() + QString::number(k) + ".png", 20 + 10 * k, 30);
    return fixture;
}

bool thumbnailsMade(Picking& picking) {
    // Made at the lowest priority: on a busy machine they wait for everything else.
    return QTest::qWaitFor([&] { return picking.thumbnails().upToDate(); }, 60000);
}

} // namespace

class TestQuickPicker : public QObject {
    Q_OBJECT
  private slots:
    void init() { m_cache.emplace(); qputenv("XDG_CACHE_HOME", m_cache->path().toUtf8()); }

    // Thumbnails are made in the background, upright and shrunk to fit, kept in the store and
    // nowhere else, made anew when a file changes and forgotten with their record.
    void thumbnailsLiveInTheStoreAndFollowTheirFiles() {
        const auto fixture = distinctPictures(4);
        LibraryFixture::writePicture(fixture->dataPath() + "2.png", 900, 300);
        QFile garbage(fixture->dataPath() + "4.png");
        QVERIFY(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate) && garbage.write("no picture") > 0);
        garbage.close();
        WindowHarness harness(fixture->path());
        Picking& picking = harness.window->pickingPictures();
        const int side = picking.thumbnails().side();
        const auto before = filesUnder(fixture->path());
        picking.makeThumbnails();
        QVERIFY(thumbnailsMade(picking));
        QCOMPARE(picking.thumbnails().toMake(), 4);
        QCOMPARE(picking.thumbnails().thumbnail(1).size(), QSize(30, 30));
        QCOMPARE(picking.thumbnails().thumbnail(2).size(), QSize(side, side / 3));
        QVERIFY(picking.thumbnails().thumbnail(4).isNull());
        QVERIFY(picking.thumbnails().unreadable(4));
        QCOMPARE(harness.library.pictureStore.keptForFiles(PictureStore::FileValues::Thumbnails).size(), 4);
        // Only the store changed: no thumbnail file in the library or the desktop's cache.
        auto after = filesUnder(fixture->path());
        QCOMPARE(after.keys(), before.keys());
        QVERIFY(filesUnder(m_cache->path()).isEmpty());

        // A second look finds nothing to make; a changed file is made again.
        picking.makeThumbnails();
        QTRY_COMPARE(picking.thumbnails().toMake(), 0);
        LibraryFixture::writePicture(fixture->dataPath() + "1.png", 200, 100);
        picking.makeThumbnails();
        QVERIFY(thumbnailsMade(picking));
        QCOMPARE(picking.thumbnails().toMake(), 1);
        QCOMPARE(picking.thumbnails().thumbnail(1).size(), QSize(side, side / 2));

        QString error;
        QVERIFY(harness.library.pictures.removePicture(1, &error));
        QCOMPARE(harness.library.pictureStore.keptForFiles(PictureStore::FileValues::Thumbnails).size(), 3);
    }

    // Fifty pictures drawn in the picker's grid leave no thumbnail in a clear file: the library
    // holds the files it held (its store grew), and the desktop's thumbnail cache stays empty.
    void fiftyPicturesShownLeaveNoClearThumbnail() {
        const auto fixture = distinctPictures(50);
        const auto before = filesUnder(fixture->path());
        WindowHarness harness(fixture->path(), true);
        Picking& picking = harness.window->pickingPictures();
        picking.makeThumbnails();
        QVERIFY(thumbnailsMade(picking));
        harness.window->openPicker();
        QuickPicker& picker = picking.picker();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QListView& grid = picker.grid();
        QScrollBar* scrollBar = grid.verticalScrollBar();
        QSet<int> drawn;
        for (;;) {
            grid.viewport()->repaint();
            for (int row = 0; row < grid.model()->rowCount(); ++row)
                if (grid.viewport()->rect().intersects(grid.visualRect(grid.model()->index(row, 0))))
                    drawn.insert(row);
            if (scrollBar->value() == scrollBar->maximum())
                break;
            scrollBar->setValue(scrollBar->value() + scrollBar->pageStep());
        }
        QCOMPARE(drawn.size(), 50);
        QVERIFY(!picking.thumbnails().thumbnail(50).isNull());
        QCOMPARE(filesUnder(fixture->path()).keys(), before.keys());
        QVERIFY(filesUnder(m_cache->path()).isEmpty());
    }

    // A new library's thumbnails come from the store at the next start, without being made again.
    void thumbnailsKeptAreUsedAtTheNextStart() {
        const auto fixture = distinctPictures(3);
        {
            WindowHarness harness(fixture->path());
            harness.window->pickingPictures().makeThumbnails();
            QVERIFY(thumbnailsMade(harness.window->pickingPictures()));
        }
        WindowHarness harness(fixture->path());
        Picking& picking = harness.window->pickingPictures();
        picking.makeThumbnails();
        QTRY_COMPARE(picking.thumbnails().thumbnail(3).size(), QSize(50, 30));
        QCOMPARE(picking.thumbnails().toMake(), 0);
    }

    // Thumbnails are written to the store a batch at a time: those made before the window closes
    // in the middle of a look are kept all the same, and only the rest are made at the next start.
    void thumbnailsMadeBeforeTheWindowClosesAreKept() {
        constexpr int kRecords = 60;
        const auto fixture = distinctPictures(kRecords);
        int madeBeforeClosing = 0;
        {
            WindowHarness harness(fixture->path());
            Picking& picking = harness.window->pickingPictures();
            picking.makeThumbnails();
            QTRY_VERIFY(picking.thumbnails().made() > 0);
            madeBeforeClosing = picking.thumbnails().made();
        }
        WindowHarness harness(fixture->path());
        Picking& picking = harness.window->pickingPictures();
        picking.makeThumbnails();
        QVERIFY(thumbnailsMade(picking));
        QCOMPARE(picking.thumbnails().toMake(), kRecords - madeBeforeClosing);
    }

    // A thumbnail waiting to be written when its record is removed is not written after it.
    void thumbnailOfARecordRemovedMeanwhileIsNotKept() {
        const auto fixture = distinctPictures(20);
        WindowHarness harness(fixture->path());
        Picking& picking = harness.window->pickingPictures();
        QString removedFile;
        QObject::connect(&picking.thumbnails(), &PictureThumbnails::thumbnailMade, &picking,
                         [&](const QString& fileName) {
                             if (!removedFile.isEmpty())
                                 return;
                             removedFile = fileName;
                             QString error;
                             QVERIFY(harness.library.pictures.removePicture(1, &error));
                         });
        picking.makeThumbnails();
        QVERIFY(thumbnailsMade(picking));
        QCOMPARE(removedFile, QStringLiteral("1.png"));
        const auto kept = harness.library.pictureStore.keptForFiles(PictureStore::FileValues::Thumbnails);
        QVERIFY(!kept.isEmpty());
        for (const PictureStore::KeptForFile& thumbnail : kept)
            QVERIFY2(thumbnail.fileName != removedFile, qPrintable(thumbnail.fileName));
    }

    // With the box empty: favourites, then the pictures picked last, then the rest; typing
    // narrows the grid as the window's search does, and a picture added is in the next grid.
    void gridShowsFavouritesThenPicksAndNarrowsAsTyped() {
        const auto fixture = distinctPictures(7, 3);
        QVERIFY(fixture->describe({{2, QStringLiteral("笑话一则")}, {5, QStringLiteral("开心的笑")}}));
        WindowHarness harness(fixture->path());
        Picking& picking = harness.window->pickingPictures();
        QString error;
        QVERIFY(harness.library.pictures.notePicked(5, &error));
        QVERIFY(harness.library.pictures.notePicked(3, &error));
        QVERIFY(harness.library.pictures.notePicked(1, &error));
        harness.window->openPicker();
        QuickPicker& picker = picking.picker();
        QCOMPARE(picker.hits(), (QList<int>{3, 6, 1, 5, 2, 4, 7}));
        QCOMPARE(picker.grid().currentIndex().row(), 0);
        QCOMPARE(picker.focusWidget(), &picker.searchBox());

        QTest::keyClicks(&picker.searchBox(), "kaixin");
        QCOMPARE(picker.hits(), QList<int>{5});
        // Inside the words typed, the arrows move the cursor.
        QTest::keyClick(&picker.searchBox(), Qt::Key_Left);
        QCOMPARE(picker.searchBox().cursorPosition(), 5);
        QCOMPARE(picker.grid().currentIndex().row(), 0);
        picker.searchBox().setText(QStringLiteral("笑"));
        QCOMPARE(picker.hits(), (QList<int>{2, 5}));
        QCOMPARE(picker.hits(), SearchFilter::hits(harness.library.pictures, u"笑"));

        picker.searchBox().clear();
        QVERIFY(harness.library.pictures.addPicture(fixture->dataPath() + "1.png", "1", QStringLiteral("新来的笑脸"),
                                                    false, &error) == 8);
        picker.searchBox().setText(QStringLiteral("笑"));
        QCOMPARE(picker.hits(), (QList<int>{2, 5, 8}));

        // Each cell is named by its record and description, for a screen reader.
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&picker.grid());
        QVERIFY(grid && grid->childCount() >= 3);
        QStringList names;
        for (int i = 0; i < grid->childCount(); ++i)
            names.append(grid->child(i)->text(QAccessible::Name));
        QVERIFY2(names.contains(QStringLiteral("第8张：新来的笑脸")), qPrintable(names.join("|")));
    }

    // Every way to pick: the picture goes to the clipboard as a copy puts it, the pick is noted
    // and kept over a restart, the focus goes back, and the window says what was picked.
    void keysAndClicksPickTheirCell_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("picked");
        QTest::newRow("Enter picks the first hit") << "Enter" << 1;
        QTest::newRow("Down in the box moves a row") << "Down Enter" << 6;
        QTest::newRow("a digit in the grid") << "Tab 3" << 3;
        QTest::newRow("Alt and a digit in the box") << "Alt+4" << 4;
        QTest::newRow("Right in the grid") << "Tab Right Right Enter" << 3;
        QTest::newRow("Right and Left in the box, at the end of its text") << "Right Right Left Enter" << 2;
        QTest::newRow("a click") << "click2" << 2;
    }
    void keysAndClicksPickTheirCell() {
        QFETCH(QString, keys);
        QFETCH(int, picked);
        const auto fixture = distinctPictures(8);
        {
            WindowHarness harness(fixture->path(), true);
            harness.window->openPicker();
            QuickPicker& picker = harness.window->pickingPictures().picker();
            QVERIFY(QTest::qWaitForWindowExposed(&picker));
            // Keys go to the box, and after Tab to the grid.
            QWidget* target = &picker.searchBox();
            for (const QString& key : keys.split(' ')) {
                if (key == "click2") {
                    const QRect cell = picker.grid().visualRect(picker.grid().model()->index(1, 0));
                    QTest::mouseClick(picker.grid().viewport(), Qt::LeftButton, {}, cell.center());
                } else if (key == "Tab") {
                    target = &picker.grid();
                } else if (key == "Alt+4") {
                    press(target, Qt::Key_4, Qt::AltModifier, "4");
                } else if (key.size() == 1) {
                    press(target, Qt::Key(Qt::Key_0 + key.toInt()), {}, key);
                } else {
                    const QHash<QString, Qt::Key> named{{"Enter", Qt::Key_Return}, {"Down", Qt::Key_Down},
                                                        {"Right", Qt::Key_Right}, {"Left", Qt::Key_Left}};
                    press(target, named.value(key));
                }
            }
            QVERIFY(!picker.isOpen());
            QTRY_COMPARE(harness.scripted.clipboard.pictures.size(), 1);
            QCOMPARE(harness.scripted.clipboard.pictures[0].path, fixture->dataPath() + QString::number(picked) + ".png");
            QCOMPARE(harness.scripted.clipboard.pictures[0].picture.size(), QSize(20 + 10 * picked, 30));
            QCOMPARE(harness.scripted.focusReturn.givenBack, 1);
            QCOMPARE(harness.scripted.focusReturn.pasted, 0);
            QTRY_VERIFY(harness.ui().statusBar->currentMessage().startsWith(QStringLiteral("已选取第%1张图片").arg(picked)));
        }
        WindowHarness again(fixture->path());
        QCOMPARE(again.library.pictures.recentlyPicked(), QList<int>{picked});
    }

    // The grid's scroll bar shows its kept drawing only while it would draw the same: as the style
    // draws a scroll bar, before and after it moves or is disabled.
    void gridScrollBarDrawsAsTheStyleDraws() {
        CachedScrollBar cached(Qt::Vertical);
        QScrollBar plain(Qt::Vertical);
        const auto both = [&](const std::function<void(QScrollBar&)>& change) {
            change(cached);
            change(plain);
        };
        both([](QScrollBar& bar) {
            bar.setRange(0, 100);
            bar.setPageStep(10);
            bar.resize(16, 200);
        });
        const QImage top = cached.grab().toImage();
        QCOMPARE(top, plain.grab().toImage());
        QCOMPARE(cached.grab().toImage(), top);
        both([](QScrollBar& bar) { bar.setValue(60); });
        const QImage moved = cached.grab().toImage();
        QVERIFY(moved != top);
        QCOMPARE(moved, plain.grab().toImage());
        both([](QScrollBar& bar) { bar.setEnabled(false); });
        QCOMPARE(cached.grab().toImage(), plain.grab().toImage());
    }

    // The search box's panel is drawn from its kept drawing only while it would be drawn the same:
    // as the style draws it, before and after the box grows, is written in or is disabled.
    void searchBoxPanelDrawsAsTheStyleDraws() {
        QLineEdit kept, plain;
        KeptPanelStyle style;
        kept.setStyle(&style);
        const auto both = [&](const std::function<void(QLineEdit&)>& change) {
            change(kept);
            change(plain);
            QCOMPARE(kept.grab().toImage(), plain.grab().toImage());
        };
        both([](QLineEdit& box) {
            box.setPlaceholderText(QStringLiteral("输入描述中的字词或拼音"));
            box.resize(300, 24);
        });
        both([](QLineEdit& box) { box.resize(200, 30); });
        both([](QLineEdit& box) { box.setText(QStringLiteral("日落")); });
        both([](QLineEdit& box) { box.setEnabled(false); });
    }

    // The empty box's hint is told from words typed by its grey, also in the font of scale 1,
    // whose glyphs are not smoothed and take no half-transparent colour.
    void searchBoxHintIsGreyNotBlack() {
        const auto fixture = distinctPictures(3);
        WindowHarness harness(fixture->path());
        harness.window->openPicker();
        QLineEdit& box = harness.window->pickingPictures().picker().searchBox();
        // Without the focus, so that no cursor is drawn.
        box.clearFocus();
        const auto darkestInside = [&box] {
            const QImage drawn = box.grab().toImage();
            const qreal scale = drawn.devicePixelRatio();
            int darkest = 255;
            for (int y = int(4 * scale); y < drawn.height() - int(4 * scale); ++y)
                for (int x = int(4 * scale); x < drawn.width() - int(4 * scale); ++x)
                    darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
            return darkest;
        };
        const int hint = darkestInside();
        box.setText(QStringLiteral("日落"));
        const int typed = darkestInside();
        QVERIFY2(hint >= typed + 64, qPrintable(QStringLiteral("hint %1, typed %2").arg(hint).arg(typed)));
    }

    // Esc hides the picker unpicked and gives the focus back; the hot key, pressed in another
    // program, opens it; a removed record leaves the picks.
    void hotKeyOpensAndEscapeDismisses() {
        const auto fixture = distinctPictures(3);
        WindowHarness harness(fixture->path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        QTRY_COMPARE(harness.scripted.hotKeys.grabbed.size(), 2);
        QCOMPARE(harness.scripted.hotKeys.grabbed[1], QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_P));
        harness.scripted.hotKeys.press(1);
        QuickPicker& picker = harness.window->pickingPictures().picker();
        QTRY_VERIFY(picker.isOpen());
        QCOMPARE(harness.scripted.focusReturn.noted, 1);
        // Tab goes from the box to the grid and back.
        QCOMPARE(picker.focusWidget(), &picker.searchBox());
        press(&picker.searchBox(), Qt::Key_Tab);
        QCOMPARE(picker.focusWidget(), &picker.grid());
        press(&picker.grid(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(picker.focusWidget(), &picker.searchBox());
        press(&picker.searchBox(), Qt::Key_Escape);
        QVERIFY(!picker.isOpen());
        QCOMPARE(harness.scripted.focusReturn.givenBack, 1);
        QVERIFY(harness.scripted.clipboard.pictures.isEmpty());

        QString error;
        QVERIFY(harness.library.pictures.notePicked(2, &error));
        QVERIFY(harness.library.pictures.notePicked(3, &error));
        QVERIFY(harness.library.pictures.removePicture(3, &error));
        QCOMPARE(harness.library.pictures.recentlyPicked(), QList<int>{2});
        QCOMPARE(harness.library.pictureStore.pickedFiles(), QStringList{"2.png"});
    }

    // Where the platform keeps it drawn, a picker that leaves is put away, not hidden: it is not
    // open then (nor showing, to a screen reader), it is made ready for the next opening once the
    // pick is noted, and the hot key puts it back.
    void pickerPutAwayIsReadyForTheNextOpening() {
        const auto fixture = distinctPictures(3);
        QVERIFY(fixture->describe({{3, QStringLiteral("晚霞")}}));
        WindowHarness harness(fixture->path(), true, [](ScriptedServices& scripted) { scripted.windowShelf.keeps = true; });
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        QuickPicker& picker = harness.window->pickingPictures().picker();
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&picker);
        harness.window->openPicker();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QVERIFY(!window->state().invisible);
        picker.searchBox().setText(QStringLiteral("wanxia"));
        QCOMPARE(picker.hits(), QList<int>{3});
        press(&picker.searchBox(), Qt::Key_Return);
        QVERIFY(!picker.isOpen());
        QCOMPARE(harness.scripted.windowShelf.putAwayCount, 1);
        QVERIFY(window->state().invisible);
        QTRY_VERIFY(picker.searchBox().text().isEmpty());
        QCOMPARE(picker.hits(), (QList<int>{3, 1, 2}));

        harness.window->openPicker();
        QVERIFY(picker.isOpen());
        QCOMPARE(harness.scripted.windowShelf.putBackCount, 1);
        QCOMPARE(picker.hits(), (QList<int>{3, 1, 2}));
        QVERIFY(!window->state().invisible);
        press(&picker.searchBox(), Qt::Key_Escape);
        QVERIFY(!picker.isOpen());
        QCOMPARE(harness.scripted.windowShelf.putAwayCount, 2);
        QCOMPARE(harness.scripted.focusReturn.givenBack, 2);
    }

    // Without global hot keys (another program holds them, or a Wayland session) the window says
    // how the desktop can run the same commands.
    void hotKeysRefusedAreSaidWithTheCommandsToBind() {
        const auto fixture = distinctPictures(1);
        WindowHarness harness(fixture->path(), true, [](ScriptedServices& scripted) { scripted.hotKeys.refuse = true; });
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        QTRY_VERIFY(harness.ui().statusBar->currentMessage().contains("picture-manager --pick"));
        QVERIFY(harness.ui().statusBar->currentMessage().contains("Ctrl+Alt+P"));
    }

    // With paste after pick, Ctrl+V is typed once the clipboard holds the picture; an animated
    // picture goes to the clipboard with its own bytes as well.
    void pasteAfterPickAndAnimationBytes() {
        const auto fixture = distinctPictures(2);
        QImage first(16, 12, QImage::Format_ARGB32), second = first;
        first.fill(Qt::red);
        second.fill(Qt::blue);
        const QByteArray animation = animatedWebp({first, second}, 100);
        QFile file(fixture->dataPath() + "2.png");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(animation) == animation.size());
        file.close();
        WindowHarness harness(fixture->path(), true);
        harness.window->setPasteAfterPick(true);
        harness.window->openPicker();
        QuickPicker& picker = harness.window->pickingPictures().picker();
        picker.searchBox().setText(LibraryFixture::descriptionOf(2));
        QCOMPARE(picker.hits(), QList<int>{2});
        press(&picker.searchBox(), Qt::Key_Return);
        QTRY_COMPARE(harness.scripted.focusReturn.pasted, 1);
        QCOMPARE(harness.scripted.clipboard.pictures.size(), 1);
        QCOMPARE(harness.scripted.clipboard.pictures[0].animation, animation);
    }

  private:
    std::optional<QTemporaryDir> m_cache;
};

QTEST_MAIN(TestQuickPicker)
#include "TestQuickPicker.moc"
