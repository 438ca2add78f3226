#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>
#include <vector>

// The signals by which the system asks a program to end (SIGTERM as the session ends or the
// machine shuts down, SIGHUP as its terminal goes, SIGINT for Ctrl+C there), handed to the event
// loop as `received`, so that the program can end as when its window is closed: what is being
// typed kept, the store left as sound. Each of them ends the program at once the second time, as
// it would without this: a program whose event loop is stuck still goes. A signal ignored when
// the program started (SIGHUP under nohup) stays ignored. One at a time.
class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    TerminationSignals();
    // The signals end the program at once again.
    ~TerminationSignals() override;

  signals:
    void received(int signal);

  private:
    void readSignals();

    // The signals handled here: those not ignored when the program started.
    std::vector<int> m_handled;
    int m_readEnd = -1;
    int m_writeEnd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
