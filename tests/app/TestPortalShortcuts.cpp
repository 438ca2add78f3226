#include "LibraryFixture.h"
#include "ScriptedServices.h"
#include "app/InterfaceLanguage.h"
#include "app/MainWindow.h"
#include "app/platform/PortalShortcuts.h"
#include "app/platform/QtPlatformServices.h"
#include "library/LibraryState.h"
#include "library/filing/LibraryFolder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The scripted portal, running on the test's session bus until it is destroyed.
class FakePortal {
  public:
    explicit FakePortal(const QStringList& arguments = {}) {
        m_process.start(FAKE_PORTAL, arguments);
        ready = QTest::qWaitFor([this] { return said().contains("ready"); }, 10000);
    }
    ~FakePortal() {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool ready = false;
    // Everything the portal printed so far.
    QString said() {
        m_said += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_said;
    }
    void press(const QString& id) {
        QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.portal.Desktop", "/test",
                                                           "test.FakePortal", "Press");
        call << id;
        QDBusConnection::sessionBus().call(call);
    }

  private:
    QProcess m_process;
    QString m_said;
};

const QKeyCombination kCtrlAltP(Qt::ControlModifier | Qt::AltModifier, Qt::Key_P);

} // namespace

// Where no program may take keys, the desktop's global shortcuts portal binds the hot keys.
class TestPortalShortcuts : public QObject {
    Q_OBJECT
  private slots:
    void triggersAreTheDesktopsKeyNames_data() {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("arrow") << QKeyCombination(Qt::Key_Down) << "Down";
        QTest::newRow("letter") << kCtrlAltP << "CTRL+ALT+p";
        QTest::newRow("function key") << QKeyCombination(Qt::ShiftModifier, Qt::Key_F9) << "SHIFT+F9";
        QTest::newRow("digit") << QKeyCombination(Qt::AltModifier, Qt::Key_7) << "ALT+7";
    }
    void triggersAreTheDesktopsKeyNames() {
        QFETCH(QKeyCombination, key);
        QFETCH(QString, trigger);
        QCOMPARE(PortalShortcuts::triggerText(key), trigger);
    }

    // Both keys are bound in one session with their triggers and descriptions; an Activated
    // signal steps the preview or opens the picker; the window says the desktop gives the keys.
    void portalBindsTheKeysAndItsSignalsDriveTheWindow() {
        FakePortal portal;
        QVERIFY(portal.ready);
        LibraryFixture fixture({.records = 3});
        LibraryFolder::enter(fixture.path());
        InterfaceLanguage::useInterfaceFont();
        ScriptedServices scripted;
        DesktopHotKeys hotKeys;
        PlatformServices services{scripted.messages, scripted.fileDialog, scripted.addresses, scripted.clipboard,
                                  hotKeys,           scripted.passwords,  scripted.focusReturn, scripted.windowShelf};
        LibraryState library;
        MainWindow window(services, library);
        QVERIFY(!window.startUp());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(portal.said().contains(QStringLiteral("bound picture-manager-2 CTRL+ALT+p 打开快速选图")));
        QVERIFY(portal.said().contains(QStringLiteral("bound picture-manager-1 Down 切换到下一张图片")));
        QCOMPARE(portal.said().count("session "), 1);
        QVERIFY(!portal.said().contains("unknown session"));
        QTRY_COMPARE(window.controls().statusBar->currentMessage(), QStringLiteral("热键由桌面提供"));

        portal.press("picture-manager-1");
        QTRY_COMPARE(window.controls().previewSerialLabel->text(), QStringLiteral("2"));
        portal.press("picture-manager-2");
        QTRY_VERIFY(window.pickingPictures().picker().isVisible());
    }

    // A portal that refuses the keys, and a session without the portal, leave the program running
    // and saying so; nothing waits for the portal.
    void refusedOrMissingPortalIsSaid() {
        {
            FakePortal portal({"--refuse"});
            QVERIFY(portal.ready);
            DesktopHotKeys hotKeys;
            QSignalSpy lost(&hotKeys, &HotKeyService::lost);
            QSignalSpy bound(&hotKeys, &HotKeyService::boundByDesktop);
            QVERIFY(hotKeys.grab(kCtrlAltP, "打开快速选图"));
            QTRY_COMPARE(lost.size(), 1);
            QVERIFY2(lost[0][0].toString().contains("BindShortcuts"), qPrintable(lost[0][0].toString()));
            QCOMPARE(bound.size(), 0);
        }
        DesktopHotKeys hotKeys;
        QSignalSpy lost(&hotKeys, &HotKeyService::lost);
        QVERIFY(hotKeys.grab(kCtrlAltP, "打开快速选图"));
        QTRY_COMPARE(lost.size(), 1);
        QVERIFY2(lost[0][0].toString().contains("CreateSession"), qPrintable(lost[0][0].toString()));
    }
};

QTEST_MAIN(TestPortalShortcuts)
#include "TestPortalShortcuts.moc"
