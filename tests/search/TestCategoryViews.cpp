/*
 * Drives the category box of a whole main window and checks what the record list, hit count,
 * preview and store hold afterwards. Depending on two check boxes, choosing an entry lists the
 * matching records, gives the category to the current row, or only shows a message. Entry 0 is the
 * favourites and the entries after it are categories, which a case adds before choosing them.
 * Store reads and writes act on the record last gone to, so goTo comes before them.
 */
#include "LibraryFixture.h"
#include "WindowHarness.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"

#include <QtTest>

namespace {

// Chooses item `index` of categoryViewBox as a user does.
void choose(MainWindowControls& ui, int index) {
    // The box is set before the signal goes out, so a slot that looks at the box and one that uses
    // the argument see the same entry.
    ui.categoryViewBox->setCurrentItem(index);
    emit ui.categoryViewBox->itemChosen(index);
}

void addCategories(MainWindowControls& ui, int count) {
    // Starts at 1 because entry 0 is the favourites. Position and value are both k, so choose(ui,
    // k) means category k.
    for (int k = 1; k <= count; ++k)
        ui.categoryViewBox->insertValueItem(k, QStringLiteral("       类%1       ").arg(k), k);
}

} // namespace

// In each case the fixture is declared before the harness, so it is destroyed last and outlives
// the window opened on its path.
class TestCategoryViews : public QObject {
    Q_OBJECT
  private slots:
    void listsACategoryInRecordOrder() {
        // Record k has category k % 3 + 1: category 1 holds 3, 6, 9.
        LibraryFixture fixture({.records = 10});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        addCategories(ui, 4);
        choose(ui, 1);
        QCOMPARE(harness.column(0), (QStringList{"3", "6", "9"}));
        QCOMPARE(harness.column(1)[0], LibraryFixture::descriptionOf(3));
        QCOMPARE(ui.hitCountLabel->text(), QStringLiteral("3"));
        QVERIFY(!ui.hitCountCaption->isHidden() && !ui.hitCountLabel->isHidden());
        // Listing leaves no row current, and the preview shows record 1 although it is not among
        // the hits.
        QCOMPARE(ui.recordList->currentRowIndex(), -1);
        QCOMPARE(harness.library.browsing.currentPage(), 1);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("1"));

        choose(ui, 4); // no record carries category 4
        QCOMPARE(ui.recordList->rowCount(), 0);
        QCOMPARE(ui.hitCountLabel->text(), QStringLiteral("0"));
        // An empty result is still announced: the caption stays visible beside the 0.
        QVERIFY(!ui.hitCountCaption->isHidden());
    }

    void listsTheFavourites() {
        // With every fourth of ten records a favourite, entry 0 lists 4 and 8.
        LibraryFixture fixture({.records = 10, .favouriteEvery = 4});
        WindowHarness harness(fixture.path());
        choose(harness.ui(), 0);
        QCOMPARE(harness.column(0), (QStringList{"4", "8"}));
        QCOMPARE(harness.ui().hitCountLabel->text(), QStringLiteral("2"));
    }

    void categoryTextMustBeExact() {
        LibraryFixture fixture({.records = 3});
        {
            // The inner scope destroys this store before the window opens the same library.
            PictureStore store;
            QVERIFY(store.open(fixture.storePath(), storePassword()));
            store.goTo(1);
            // As numbers 03 and " 3" would both equal 3; only record 3, whose text is exactly "3",
            // may be listed.
            store.writeText(3, "03");
            store.goTo(2);
            store.writeText(3, " 3");
            store.goTo(3);
            store.writeText(3, "3");
        }
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        addCategories(ui, 3);
        choose(ui, 3);
        QCOMPARE(harness.column(0), QStringList{"3"});
    }

    void assignsTheCategoryOfTheCurrentRow() {
        LibraryFixture fixture({.records = 10});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        addCategories(ui, 3);
        // With this box checked, choosing an entry writes to the current row and no longer lists a
        // category.
        ui.editInPlaceCheckBox->setChecked(true);
        ui.recordList->setCurrentRowIndex(3); // record 4, category 2
        const QStringList rows = harness.column(0);
        choose(ui, 3);
        // The list keeps its rows, so the user can go on to the next record.
        QCOMPARE(harness.column(0), rows);
        QCOMPARE(ui.previewCategoryLabel->text(), QStringLiteral("3")); // the preview shows what is stored
        QCOMPARE(harness.scripted.messages.shown.size(), 0);
        // Goes to record 4 explicitly, so the check does not depend on where the choice left the
        // store.
        harness.library.pictureStore.goTo(4);
        QCOMPARE(harness.library.pictureStore.readText(3), QStringLiteral("3"));

        choose(ui, 0); // the favourites entry writes 0
        harness.library.pictureStore.goTo(4);
        QCOMPARE(harness.library.pictureStore.readText(3), QStringLiteral("0"));

        // Unchecked, the same choice lists again. Record 4 now carries 0, so category 3 must not
        // show it.
        ui.editInPlaceCheckBox->setChecked(false);
        choose(ui, 3);
        QVERIFY(!harness.column(0).contains("4"));
    }

    void assignmentWithoutCurrentRowIsRefused() {
        LibraryFixture fixture({.records = 3});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        addCategories(ui, 3);
        // Clears the current row first, since an assignment needs one to act on.
        ui.recordList->setCurrentRowIndex(-1);
        ui.editInPlaceCheckBox->setChecked(true);
        choose(ui, 2);
        // The refusal is a single message, in contrast to a successful assignment, which shows
        // none.
        QCOMPARE(harness.scripted.messages.shown.size(), 1);
        QCOMPARE(harness.scripted.messages.shown[0].title, QStringLiteral("注意："));
        harness.library.pictureStore.goTo(1);
        QCOMPARE(harness.library.pictureStore.readText(3), QStringLiteral("2"));
    }

    void editingModeOnlyTellsWhatToDo() {
        LibraryFixture fixture({.records = 3});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        addCategories(ui, 2);
        ui.modifyCategoriesCheckBox->setChecked(true);
        // Kept to show that the list stays as it was; a normal choice of category 1 would leave
        // record 3 alone.
        const QStringList rows = harness.column(0);
        choose(ui, 1);
        QCOMPARE(harness.lastMessages(), QStringList{QStringLiteral("请按照右边提示步骤修改分类！！！")});
        QCOMPARE(harness.scripted.messages.shown[0].title, QStringLiteral("信息："));
        QVERIFY(!ui.addCategoryButton->isEnabled());
        QCOMPARE(harness.column(0), rows);
    }

    void pictureAddedInThisRunIsListed() {
        LibraryFixture fixture({.records = 2});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        addCategories(ui, 2);
        QString error;
        // Added through the library while the window is already open, as a favourite of category
        // 2. The call returns the new record's number, 3 after the two existing ones.
        QCOMPARE(harness.library.pictures.addPicture(fixture.dataPath() + "1.png", "2", "新图", true, &error),
                 3);
        choose(ui, 2);
        // Record 1 has category 1 % 3 + 1 = 2 from the fixture, and the new record joins it
        // without a restart.
        QCOMPARE(harness.column(0), (QStringList{"1", "3"}));
        choose(ui, 0);
        QCOMPARE(harness.column(0), (QStringList{"3"}));
    }
};

QTEST_MAIN(TestCategoryViews)
#include "TestCategoryViews.moc"
