#include "app/platform/TerminationSignals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};

// Where the handler writes the signal's number; -1 while no TerminationSignals is made.
volatile sig_atomic_t writeEnd = -1;

void onSignal(int signal) {
    // Only what is safe in a handler: one byte to the event loop (never blocking: the socket
    // does not wait), errno as it was.
    const int saved = errno;
    const auto number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    errno = saved;
}

// Whether `signal` is ignored, as a program started by nohup finds SIGHUP: it stays so.
bool ignored(int signal) {
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void handleWith(void (*handler)(int), int flags, const std::vector<int>& which) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    for (const int signal : which)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
        // The signals then end the program at once, as they do without this.
        std::fprintf(stderr, "picture-manager: the signals to end cannot be awaited: %s\n", std::strerror(errno));
        return;
    }
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    writeEnd = m_writeEnd;
    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    for (const int signal : kSignals)
        if (!ignored(signal))
            m_handled.push_back(signal);
    // The handler gives way to the default once it has run: the second signal ends the program.
    handleWith(onSignal, SA_RESTART | SA_RESETHAND, m_handled);
}

TerminationSignals::~TerminationSignals() {
    if (m_readEnd < 0)
        return;
    handleWith(SIG_DFL, 0, m_handled);
    writeEnd = -1;
    m_notifier.reset();
    ::close(m_readEnd);
    ::close(m_writeEnd);
}

void TerminationSignals::readSignals() {
    unsigned char number = 0;
    while (::read(m_readEnd, &number, 1) == 1)
        emit received(number);
}
