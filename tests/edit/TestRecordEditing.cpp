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
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_old;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoFileGrowth() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    NoFileGrowth(const NoFileGrowth&) = delete;
    NoFileGrowth& operator=(const NoFileGrowth&) = delete;

  private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// Gives 组合框2 `count` categories and chooses the last one as a user does.
void addCategoriesAndChoose(MainWindowControls& ui, int count) {
    for (int k = 1; k <= count; ++k)
        ui.组合框2->insertValueItem(k, QStringLiteral("       类%1       ").arg(k), k);
    ui.组合框2->setCurrentItem(count);
    emit ui.组合框2->itemChosen(count);
}

} // namespace

class TestRecordEditing : public QObject {
    Q_OBJECT
  private slots:
    void favouriteToggle() {
        LibraryFixture fixture({.records = 3});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        ScriptedMessageBox& messages = harness.scripted.messages;
        PictureStore& store = harness.library.pictureStore;
        ui.超级列表框1->setCurrentRowIndex(1); // record 2 on preview
        const auto favourite = [&] {
            store.goTo(2);
            return store.readLogical(5);
        };

        ui.按钮17->click();
        QVERIFY(favourite());
        QCOMPARE(messages.shown.last().text,
                 QStringLiteral("该图片已经设置为常用图片了！可以放心使用！！！"));
        QCOMPARE(messages.shown.last().title, QStringLiteral("恭喜："));

        messages.answers.push_back(MessageBoxService::AnswerNo);
        ui.按钮17->click();
        QCOMPARE(messages.shown.last().text,
                 QStringLiteral("该图片已经设置为常用图片了\r\n请问是否取消图片常用设置？"));
        QCOMPARE(messages.shown.last().style, 36);
        QCOMPARE(messages.shown.last().title, QStringLiteral("主人：请勿重复"));
        QVERIFY(favourite());

        messages.answers.push_back(MessageBoxService::AnswerYes);
        ui.按钮17->click();
        QVERIFY(!favourite());
        QCOMPARE(messages.shown.size(), 3); // no message after Yes

        ui.按钮17->click();
        QVERIFY(favourite());
        QCOMPARE(messages.shown.size(), 4);
        store.goTo(1);
        QVERIFY(!store.readLogical(5));
    }

    void favouriteNeedsAPictureOnPreview() {
        LibraryFixture fixture({.records = 3});
        WindowHarness harness(fixture.path());
        harness.ui().透明标签1->setText(QString());
        harness.ui().按钮17->click();
        QCOMPARE(harness.scripted.messages.shown.last().title, QStringLiteral("注意："));
        harness.library.pictureStore.goTo(1);
        QVERIFY(!harness.library.pictureStore.readLogical(5));
    }

    void editingNoticeOncePerTick() {
        LibraryFixture fixture({.records = 1});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        ui.选择框1->click();
        QCOMPARE(harness.scripted.messages.shown.size(), 1);
        QCOMPARE(harness.scripted.messages.shown[0].title, QStringLiteral("注意：正在修改数据："));
        QVERIFY(harness.scripted.messages.shown[0].text.endsWith(QStringLiteral("你是否进行分类！")));
        ui.选择框1->click();
        QCOMPARE(harness.scripted.messages.shown.size(), 1);
    }

    void descriptionEditorCommitsAndCancels() {
        LibraryFixture fixture({.records = 5});
        WindowHarness harness(fixture.path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        MainWindowControls& ui = harness.ui();
        PictureStore& store = harness.library.pictureStore;
        const auto description = [&](int n) {
            store.goTo(n);
            return store.readText(4);
        };

        emit ui.超级列表框1->cellDoubleClicked(2, 1); // without the tick: nothing
        QVERIFY(ui.编辑框5->isHidden());

        ui.选择框1->setChecked(true);
        ui.超级列表框1->setCurrentRowIndex(2); // record 3 on preview
        emit ui.超级列表框1->cellDoubleClicked(2, 1);
        QVERIFY(!ui.编辑框5->isHidden());
        QVERIFY(ui.编辑框5->hasFocus());
        QCOMPARE(ui.编辑框5->text(), LibraryFixture::descriptionOf(3));
        ui.编辑框5->selectAll();
        ui.编辑框5->insert(QStringLiteral("新的描述"));
        ui.编辑框4->setFocus(); // losing the focus commits
        QVERIFY(ui.编辑框5->isHidden());
        QCOMPARE(ui.超级列表框1->cell(2, 1), QStringLiteral("新的描述"));
        QCOMPARE(description(3), QStringLiteral("新的描述"));
        // The preview's labels and the search show it at once.
        QCOMPARE(ui.透明标签4->text(), QStringLiteral("新的描述"));
        QCOMPARE(harness.library.pictures.DescriptionColumn()[2], QStringLiteral("新的描述"));

        emit ui.超级列表框1->cellDoubleClicked(1, 1); // Enter commits too
        ui.编辑框5->selectAll();
        ui.编辑框5->insert(QStringLiteral("回车确认"));
        QTest::keyClick(ui.编辑框5, Qt::Key_Return);
        QVERIFY(ui.编辑框5->isHidden());
        QVERIFY(ui.超级列表框1->hasFocus());
        QCOMPARE(description(2), QStringLiteral("回车确认"));
        QCOMPARE(ui.超级列表框1->cell(1, 1), QStringLiteral("回车确认"));

        emit ui.超级列表框1->cellDoubleClicked(3, 1);
        ui.编辑框5->insert(QStringLiteral("作废"));
        QTest::keyClick(ui.编辑框5, Qt::Key_Escape);
        QVERIFY(ui.编辑框5->isHidden());
        QVERIFY(harness.window->isVisible()); // Esc cancelled the editor, not the window
        QCOMPARE(description(4), LibraryFixture::descriptionOf(4));
        QCOMPARE(ui.超级列表框1->cell(3, 1), LibraryFixture::descriptionOf(4));

        emit ui.超级列表框1->cellDoubleClicked(1, 0); // the serial column is not edited
        QVERIFY(ui.编辑框5->isHidden());
    }

    // The edit belongs to its record, wherever its row is when it is stored (a row taken away
    // above it by the clean-up timer, say).
    void editorFollowsItsRowWhenRowsMove() {
        LibraryFixture fixture({.records = 5});
        WindowHarness harness(fixture.path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        MainWindowControls& ui = harness.ui();
        ui.选择框1->setChecked(true);
        emit ui.超级列表框1->cellDoubleClicked(3, 1); // record 4
        ui.编辑框5->setText(QStringLiteral("改过的"));
        ui.超级列表框1->deleteRow(0); // the rows move up meanwhile
        ui.编辑框4->setFocus();
        QCOMPARE(ui.超级列表框1->cell(2, 1), QStringLiteral("改过的"));
        harness.library.pictureStore.goTo(4);
        QCOMPARE(harness.library.pictureStore.readText(4), QStringLiteral("改过的"));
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
        ui.超级列表框1->setCurrentRowIndex(1); // record 2 on preview
        ui.选择框1->setChecked(true);
        emit ui.超级列表框1->cellDoubleClicked(1, 1);
        ui.编辑框5->setText(QStringLiteral("存不下的描述"));
        {
            const NoFileGrowth diskFull;
            ui.编辑框4->setFocus();
            addCategoriesAndChoose(ui, 2); // an assignment to record 2, of category 3
        }
        const QStringList said = harness.lastMessages(2);
        QVERIFY2(said[0].startsWith(QStringLiteral("图片描述没有保存：")), qPrintable(said[0]));
        QVERIFY2(said[1].startsWith(QStringLiteral("分类没有保存：")), qPrintable(said[1]));
        const QString stored = LibraryFixture::descriptionOf(2);
        QCOMPARE(ui.超级列表框1->cell(1, 1), stored);
        QCOMPARE(ui.透明标签4->text(), stored);
        QCOMPARE(ui.透明标签5->text(), QStringLiteral("3"));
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
        const QString longest(10000, QChar(u'长')), tooLong(10001, QChar(u'长'));
        for (EditBox* box : {ui.编辑框4, ui.编辑框5}) {
            box->insert(tooLong);
            QCOMPARE(box->text(), longest);
        }
        QString error;
        QVERIFY(!harness.library.pictures.setDescription(1, tooLong, &error));
        QVERIFY2(error.contains(QStringLiteral("最多只能有10000个字")), qPrintable(error));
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
        ui.选择框1->setChecked(true);
        emit ui.超级列表框1->cellDoubleClicked(1, 1);
        ui.编辑框5->setText(QStringLiteral("关窗前写的"));
        QVERIFY(ui.编辑框5->hasFocus());
        harness.window->close();
        harness.library.pictureStore.goTo(2);
        QCOMPARE(harness.library.pictureStore.readText(4), QStringLiteral("关窗前写的"));

        harness.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        ui.编辑框6->setFocus();
        int handled = 0;
        QObject::connect(ui.编辑框6, &EditBox::lostFocus, harness.window.get(), [&] { ++handled; });
        harness.window.reset();
        QCOMPARE(handled, 0);
    }
};

QTEST_MAIN(TestRecordEditing)
#include "TestRecordEditing.moc"
