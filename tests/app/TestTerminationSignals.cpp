/*
 * Raises real signals in the test process and checks that TerminationSignals reports them through
 * the event loop, gives a signal back its default action once received, and leaves alone one that
 * was already ignored. handlerOf reads the process-wide handlers that the object changes while it
 * lives.
 */
#include "app/platform/TerminationSignals.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

namespace {

using Handler = void (*)(int);

Handler handlerOf(int signal) {
    // With a null new action, sigaction only reports the current one and changes nothing.
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

} // namespace

class TestTerminationSignals : public QObject {
    Q_OBJECT
  private slots:
    void signalReachesTheEventLoopOnce_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void signalReachesTheEventLoopOnce() {
        QFETCH(int, signal);
        TerminationSignals termination;
        QSignalSpy received(&termination, &TerminationSignals::received);
        QCOMPARE(::raise(signal), 0);
        // The signal is reported by a later turn of the event loop, which QTRY_COMPARE runs while
        // it waits.
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toInt(), signal);
        // The same signal again would end the program at once.
        QVERIFY(handlerOf(signal) == SIG_DFL);
    }

    void ignoredSignalStaysIgnored() {
        ::signal(SIGHUP, SIG_IGN); // as nohup starts a program
        {
            TerminationSignals termination;
            QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
            QVERIFY(handlerOf(SIGTERM) != SIG_DFL);
        }
        QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
        // Leaving the scope has put the default back.
        QVERIFY(handlerOf(SIGTERM) == SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
    }
};

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "TestTerminationSignals.moc"
