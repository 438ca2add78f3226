/*
 * Checks that two buttons open their addresses and that a left click on the download address
 * copies what the box holds. The harness's scripted services record each opening and each copied
 * text, and the whole lists are compared, so an extra, missing or misplaced call fails too.
 */
#include "LibraryFixture.h"
#include "WindowHarness.h"
#include "app/Addresses.h"

#include <QtTest>

class TestFeedbackLinks : public QObject {
    Q_OBJECT
  private slots:
    void buttonsOpenTheirAddresses() {
        LibraryFixture fixture;
        WindowHarness harness(fixture.path());
        harness.ui().contactAuthorButton->click();
        harness.ui().joinGroupButton->click();
        QCOMPARE(harness.scripted.addresses.opened,
                 (QStringList{QString::fromUtf8(Addresses::kContact), QString::fromUtf8(Addresses::kGroup)}));
    }

    void clickCopiesTheAddressAsItStands() {
        LibraryFixture fixture;
        WindowHarness harness(fixture.path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        MainWindowControls& ui = harness.ui();
        QCOMPARE(ui.downloadAddressBox->text(), QString::fromUtf8(Addresses::kDownload));
        QTest::mouseClick(ui.downloadAddressBox, Qt::LeftButton);
        QVERIFY(!ui.copiedNoticeLabel->isHidden());
        ui.downloadAddressBox->setText(QStringLiteral("https://example.org/新版本"));
        QTest::mouseClick(ui.downloadAddressBox, Qt::LeftButton);
        // An emptied box still copies, giving an empty text. The right click after it copies
        // nothing, so four clicks leave three entries.
        ui.downloadAddressBox->clear();
        QTest::mouseClick(ui.downloadAddressBox, Qt::LeftButton);
        QTest::mouseClick(ui.downloadAddressBox, Qt::RightButton);
        QCOMPARE(harness.scripted.clipboard.texts,
                 (QStringList{QString::fromUtf8(Addresses::kDownload), "https://example.org/新版本", ""}));
        // The notice stays up until the address box loses the focus.
        ui.addDescriptionBox->setFocus();
        QVERIFY(ui.copiedNoticeLabel->isHidden());
    }
};

QTEST_MAIN(TestFeedbackLinks)
#include "TestFeedbackLinks.moc"
