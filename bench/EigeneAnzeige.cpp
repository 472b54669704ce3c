#include "bench/EigeneAnzeige.h"

#include <cerrno>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

EigeneAnzeige::EigeneAnzeige()
{
    // Xvfb picks a free display itself and writes its number to the descriptor it is given.
    int rohr[2];
    if (::pipe(rohr) != 0)
        return;
    const std::string fd = std::to_string(rohr[1]);
    const char *argumente[]
        = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addclose(&aktionen, rohr[0]);
    // Its complaints about missing fonts or extensions are no part of the benchmark's output.
    posix_spawn_file_actions_addopen(&aktionen, 2, "/dev/null", O_WRONLY, 0);
    const int fehler = ::posix_spawnp(&m_pid, "Xvfb", &aktionen, nullptr, const_cast<char **>(argumente), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    ::close(rohr[1]);
    if (fehler != 0) {
        m_pid = -1;
        ::close(rohr[0]);
        return;
    }
    std::string nummer;
    pollfd warten{rohr[0], POLLIN, 0};
    // Ten seconds is far more than a start takes; a server that does not answer by then is
    // as good as none.
    while (::poll(&warten, 1, 10000) > 0) {
        char c = 0;
        if (::read(rohr[0], &c, 1) != 1 || c == '\n')
            break;
        nummer += c;
    }
    ::close(rohr[0]);
    if (nummer.empty()) {
        beenden();
        return;
    }
    m_name = QStringLiteral(":") + QString::fromStdString(nummer);
}

EigeneAnzeige::~EigeneAnzeige()
{
    beenden();
}

void EigeneAnzeige::beenden()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}
