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
        harness.ui().按钮9->click();
        harness.ui().按钮8->click();
        QCOMPARE(harness.scripted.addresses.opened,
                 (QStringList{QString::fromUtf8(Addresses::kContact), QString::fromUtf8(Addresses::kGroup)}));
    }

    void clickCopiesTheAddressAsItStands() {
        LibraryFixture fixture;
        WindowHarness harness(fixture.path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        MainWindowControls& ui = harness.ui();
        QCOMPARE(ui.编辑框6->text(), QString::fromUtf8(Addresses::kDownload));
        QTest::mouseClick(ui.编辑框6, Qt::LeftButton);
        QVERIFY(!ui.标签19->isHidden());
        ui.编辑框6->setText(QStringLiteral("https://example.org/新版本"));
        QTest::mouseClick(ui.编辑框6, Qt::LeftButton);
        ui.编辑框6->clear();
        QTest::mouseClick(ui.编辑框6, Qt::LeftButton);
        QTest::mouseClick(ui.编辑框6, Qt::RightButton);
        QCOMPARE(harness.scripted.clipboard.texts,
                 (QStringList{QString::fromUtf8(Addresses::kDownload), "https://example.org/新版本", ""}));
        ui.编辑框4->setFocus();
        QVERIFY(ui.标签19->isHidden());
    }
};

QTEST_MAIN(TestFeedbackLinks)
#include "TestFeedbackLinks.moc"
