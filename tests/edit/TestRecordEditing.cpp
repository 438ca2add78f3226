/*
 * Changes stored records through the main window's controls: the favourite mark, descriptions
 * edited in place, and categories. Each test builds a LibraryFixture, puts a WindowHarness over
 * its path, acts on the widgets, and then compares widgets, scripted message boxes and the store.
 * The store is read through a cursor, so goTo(n) has to come before the reads of record n, whose
 * fields here are 3 for the category, 4 for the description and 5 for the favourite mark. Records
 * count from 1 but rows from 0, so row 2 is record 3 while the list shows all records from the
 * first.
 */
#include "LibraryFixture.h"
#include "WindowHarness.h"

#include <QtTest>

#include <csignal>

#include <sys/resource.h>

namespace {

// While it lives no file of the process may grow, as on a full disk: the store's writes fail.
class NoFileGrowth {
  public:
    NoFileGrowth() {
        // The old limits are read before anything changes: the new limits start as a copy of them,
        // and the destructor puts them back.
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write call fails with an error instead, and that error can reach the
        // code under test.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_old;
        // Only the soft limit drops to 0. An unprivileged process may raise its soft limit up to
        // the hard one but cannot raise a lowered hard limit, so lowering both could not be
        // undone.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoFileGrowth() {
        // The limit goes back before the handler; in the other order a write in between could
        // still raise the signal with its default action restored.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would put the limit and the handler back a second time, perhaps while another guard
    // still relies on them.
    NoFileGrowth(const NoFileGrowth&) = delete;
    NoFileGrowth& operator=(const NoFileGrowth&) = delete;

  private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// Gives categoryViewBox `count` categories and chooses the last one as a user does.
void addCategoriesAndChoose(MainWindowControls& ui, int count) {
    for (int k = 1; k <= count; ++k)
        ui.categoryViewBox->insertValueItem(k, QStringLiteral("       类%1       ").arg(k), k);
    ui.categoryViewBox->setCurrentItem(count);
    // The signal is emitted by hand, so the handlers run whether or not setCurrentItem announces
    // the change. With count 2 the box gets 类1 and 类2, and 2 is sent as the choice.
    emit ui.categoryViewBox->itemChosen(count);
}

} // namespace

// Every slot has its own fixture and harness because the tests write into the store.
class TestRecordEditing : public QObject {
    Q_OBJECT
  private slots:
    void favouriteToggle() {
        LibraryFixture fixture({.records = 3});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        ScriptedMessageBox& messages = harness.scripted.messages;
        PictureStore& store = harness.library.pictureStore;
        ui.recordList->setCurrentRowIndex(1); // record 2 on preview
        // Reads the mark from the store, not from the window, and moves the cursor to record 2
        // each time because the click's handler may have left it elsewhere.
        const auto favourite = [&] {
            store.goTo(2);
            return store.readLogical(5);
        };

        ui.favouriteButton->click();
        QVERIFY(favourite());
        QCOMPARE(messages.shown.last().text,
                 QStringLiteral("该图片已经设置为常用图片了！可以放心使用！！！"));
        QCOMPARE(messages.shown.last().title, QStringLiteral("恭喜："));

        // The answer is queued before the click, since click() runs the handler, and with it the
        // question, before it returns.
        messages.answers.push_back(MessageBoxService::Answer::No);
        ui.favouriteButton->click();
        QCOMPARE(messages.shown.last().text,
                 QStringLiteral("该图片已经设置为常用图片了\r\n请问是否取消图片常用设置？"));
        QCOMPARE(messages.shown.last().style, MessageBoxService::Style::Question);
        QCOMPARE(messages.shown.last().title, QStringLiteral("主人：请勿重复"));
        QVERIFY(favourite());

        messages.answers.push_back(MessageBoxService::Answer::Yes);
        ui.favouriteButton->click();
        QVERIFY(!favourite());
        // The three are the notice after the first click and the two questions; taking the mark
        // off adds none. Setting it again below brings the fourth.
        QCOMPARE(messages.shown.size(), 3); // no message after Yes

        ui.favouriteButton->click();
        QVERIFY(favourite());
        QCOMPARE(messages.shown.size(), 4);
        // Record 1 was never on preview, so its mark must still be off.
        store.goTo(1);
        QVERIFY(!store.readLogical(5));
    }

    void favouriteNeedsAPictureOnPreview() {
        LibraryFixture fixture({.records = 3});
        WindowHarness harness(fixture.path());
        // 0 means that no record is on show. The click then brings a notice, and record 1 must not
        // be marked in its place.
        harness.library.browsing.setRecordOnShow(0);
        harness.ui().favouriteButton->click();
        QCOMPARE(harness.scripted.messages.shown.last().title, QStringLiteral("注意："));
        harness.library.pictureStore.goTo(1);
        QVERIFY(!harness.library.pictureStore.readLogical(5));
    }

    void editingNoticeOncePerTick() {
        LibraryFixture fixture({.records = 1});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        ui.editInPlaceCheckBox->click();
        QCOMPARE(harness.scripted.messages.shown.size(), 1);
        QCOMPARE(harness.scripted.messages.shown[0].title, QStringLiteral("注意：正在修改数据："));
        QVERIFY(harness.scripted.messages.shown[0].text.endsWith(QStringLiteral("你是否进行分类！")));
        // This click takes the tick off again, which must not repeat the notice, so the count
        // stays at 1.
        ui.editInPlaceCheckBox->click();
        QCOMPARE(harness.scripted.messages.shown.size(), 1);
    }

    void descriptionEditorCommitsAndCancels() {
        LibraryFixture fixture({.records = 5});
        WindowHarness harness(fixture.path(), true);
        // Focus is only given in a window that is really up, and both hasFocus() and the commit on
        // losing focus depend on it.
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        MainWindowControls& ui = harness.ui();
        PictureStore& store = harness.library.pictureStore;
        const auto description = [&](int n) {
            store.goTo(n);
            return store.readText(4);
        };

        emit ui.recordList->cellDoubleClickedEvent(2, 1); // without the tick: nothing
        QVERIFY(ui.inPlaceDescriptionBox->isHidden());

        ui.editInPlaceCheckBox->setChecked(true);
        ui.recordList->setCurrentRowIndex(2); // record 3 on preview
        emit ui.recordList->cellDoubleClickedEvent(2, 1);
        QVERIFY(!ui.inPlaceDescriptionBox->isHidden());
        QVERIFY(ui.inPlaceDescriptionBox->hasFocus());
        QCOMPARE(ui.inPlaceDescriptionBox->text(), LibraryFixture::descriptionOf(3));
        // insert() replaces the selection; without selectAll() the new words would be added to the
        // old description.
        ui.inPlaceDescriptionBox->selectAll();
        ui.inPlaceDescriptionBox->insert(QStringLiteral("新的描述"));
        ui.addDescriptionBox->setFocus(); // losing the focus commits
        QVERIFY(ui.inPlaceDescriptionBox->isHidden());
        QCOMPARE(ui.recordList->cell(2, 1), QStringLiteral("新的描述"));
        QCOMPARE(description(3), QStringLiteral("新的描述"));
        // The preview's labels and the search show it at once.
        QCOMPARE(ui.previewDescriptionLabel->text(), QStringLiteral("新的描述"));
        QCOMPARE(harness.library.pictures.DescriptionColumn()[2], QStringLiteral("新的描述"));

        emit ui.recordList->cellDoubleClickedEvent(1, 1); // Enter commits too
        ui.inPlaceDescriptionBox->selectAll();
        ui.inPlaceDescriptionBox->insert(QStringLiteral("回车确认"));
        QTest::keyClick(ui.inPlaceDescriptionBox, Qt::Key_Return);
        QVERIFY(ui.inPlaceDescriptionBox->isHidden());
        QVERIFY(ui.recordList->hasFocus());
        QCOMPARE(description(2), QStringLiteral("回车确认"));
        QCOMPARE(ui.recordList->cell(1, 1), QStringLiteral("回车确认"));

        emit ui.recordList->cellDoubleClickedEvent(3, 1);
        // Nothing is selected here, so the box holds the old description with the new word added.
        // After Esc neither the store nor the cell may show that word.
        ui.inPlaceDescriptionBox->insert(QStringLiteral("作废"));
        QTest::keyClick(ui.inPlaceDescriptionBox, Qt::Key_Escape);
        QVERIFY(ui.inPlaceDescriptionBox->isHidden());
        QVERIFY(harness.window->isVisible()); // Esc cancelled the editor, not the window
        QCOMPARE(description(4), LibraryFixture::descriptionOf(4));
        QCOMPARE(ui.recordList->cell(3, 1), LibraryFixture::descriptionOf(4));

        emit ui.recordList->cellDoubleClickedEvent(1, 0); // the serial column is not edited
        QVERIFY(ui.inPlaceDescriptionBox->isHidden());
    }

    // The edit belongs to its record, wherever its row is when it is stored (a row taken away
    // above it by the clean-up timer, say).
    void editorFollowsItsRowWhenRowsMove() {
        LibraryFixture fixture({.records = 5});
        WindowHarness harness(fixture.path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        MainWindowControls& ui = harness.ui();
        ui.editInPlaceCheckBox->setChecked(true);
        emit ui.recordList->cellDoubleClickedEvent(3, 1); // record 4
        ui.inPlaceDescriptionBox->setText(QStringLiteral("改过的"));
        // Record 4 moves from row 3 to row 2 while its editor is open, and row 3 now holds record
        // 5. A commit that went by the row remembered at the double click would change the wrong
        // record.
        harness.library.browsing.showHits({2, 3, 4, 5}); // the rows move up meanwhile
        ui.addDescriptionBox->setFocus();
        QCOMPARE(ui.recordList->cell(2, 1), QStringLiteral("改过的"));
        harness.library.pictureStore.goTo(4);
        QCOMPARE(harness.library.pictureStore.readText(4), QStringLiteral("改过的"));
        // Record 3 was in row 2 before the move. Working out the record as row + 1 from the new
        // row would give 3 and overwrite this description.
        harness.library.pictureStore.goTo(3);
        QCOMPARE(harness.library.pictureStore.readText(4), LibraryFixture::descriptionOf(3));
    }

    // A write the disk refuses is said, and the list, the preview and the search keep showing what
    // is stored.
    void failedWritesLeaveWhatIsStored() {
        LibraryFixture fixture({.records = 5});
        WindowHarness harness(fixture.path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        MainWindowControls& ui = harness.ui();
        // The preview decides which record a chosen category goes to, so record 2 has to be on
        // show before the block below.
        ui.recordList->setCurrentRowIndex(1); // record 2 on preview
        ui.editInPlaceCheckBox->setChecked(true);
        emit ui.recordList->cellDoubleClickedEvent(1, 1);
        ui.inPlaceDescriptionBox->setText(QStringLiteral("存不下的描述"));
        {
            // The guard covers just the two writes. It ends with the block, so the comparisons run
            // under the normal limit.
            const NoFileGrowth diskFull;
            ui.addDescriptionBox->setFocus();
            addCategoriesAndChoose(ui, 2); // an assignment to record 2, of category 3
        }
        // The messages come in the order of the failures: losing the focus stored the description
        // first, then the category was chosen.
        const QStringList said = harness.lastMessages(2);
        QVERIFY2(said[0].startsWith(QStringLiteral("图片描述没有保存：")), qPrintable(said[0]));
        QVERIFY2(said[1].startsWith(QStringLiteral("分类没有保存：")), qPrintable(said[1]));
        const QString stored = LibraryFixture::descriptionOf(2);
        QCOMPARE(ui.recordList->cell(1, 1), stored);
        QCOMPARE(ui.previewDescriptionLabel->text(), stored);
        // The fixture gives record k the category k % 3 + 1, so record 2 has 3. The choice that
        // failed was 2, so a 3 here shows that the label did not run ahead of the store.
        QCOMPARE(ui.previewCategoryLabel->text(), QStringLiteral("3"));
        QCOMPARE(harness.library.pictures.DescriptionColumn()[1], stored);
        QCOMPARE(harness.library.pictures.category(2), QStringLiteral("3"));
        harness.library.pictureStore.goTo(2);
        QCOMPARE(harness.library.pictureStore.readText(4), stored);
        QCOMPARE(harness.library.pictureStore.readText(3), QStringLiteral("3"));
    }

    // A description holds at most 10,000 characters: the boxes take no more, nor does the library.
    void descriptionsHaveALimit() {
        LibraryFixture fixture({.records = 2});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        // Each 长 is one QChar but three bytes in UTF-8, so a limit counted in bytes would show up
        // here as a shorter text.
        const QString longest(10000, QChar(u'长')), tooLong(10001, QChar(u'长'));
        for (EditBox* box : {ui.addDescriptionBox, ui.inPlaceDescriptionBox}) {
            // The boxes cut the text to its first 10,000 characters, while setDescription below
            // refuses the whole of it and gives a reason.
            box->insert(tooLong);
            QCOMPARE(box->text(), longest);
        }
        QString error;
        QVERIFY(!harness.library.pictures.setDescription(1, tooLong, &error));
        QVERIFY2(error.contains(QStringLiteral("最多只能有10000个字")), qPrintable(error));
        // Exactly 10,000 characters must still be accepted and come back from the store uncut.
        QVERIFY(harness.library.pictures.setDescription(1, longest, &error));
        harness.library.pictureStore.goTo(1);
        QCOMPARE(harness.library.pictureStore.readText(4), longest);
    }

    // Closing the window keeps an edit in progress; destroying it runs no handler any more.
    void closingKeepsTheEditAndRunsNothingAfterwards() {
        LibraryFixture fixture({.records = 5});
        WindowHarness harness(fixture.path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        MainWindowControls& ui = harness.ui();
        ui.editInPlaceCheckBox->setChecked(true);
        emit ui.recordList->cellDoubleClickedEvent(1, 1);
        ui.inPlaceDescriptionBox->setText(QStringLiteral("关窗前写的"));
        // The editor still has the focus, so nothing has committed the text yet and close() itself
        // has to get it stored.
        QVERIFY(ui.inPlaceDescriptionBox->hasFocus());
        harness.window->close();
        harness.library.pictureStore.goTo(2);
        QCOMPARE(harness.library.pictureStore.readText(4), QStringLiteral("关窗前写的"));

        harness.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        // The focused box is destroyed along with the window, which could make it report a lost
        // focus in the middle of the teardown.
        ui.downloadAddressBox->setFocus();
        int handled = 0;
        // The window is the connection's context, so the connection can outlast the start of the
        // window's destruction. A signal sent by a dying child would then raise the counter, a
        // local that outlives the window.
        QObject::connect(ui.downloadAddressBox, &EditBox::lostFocus, harness.window.get(),
                         [&] { ++handled; });
        harness.window.reset();
        QCOMPARE(handled, 0);
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestRecordEditing)
#include "TestRecordEditing.moc"
