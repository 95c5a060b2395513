#include "platform/accessibility/session_bus_probe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace lintaro::platform {
namespace {

// Where the session bus listens, from its address (or libdbus's place for it
// in the runtime folder): a socket path, or an abstract name starting with a
// zero byte; empty where the address names no Unix socket.
std::string SessionBusSocket() {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        return runtime.isEmpty() ? std::string() : runtime.toStdString() + "/bus";
    }
    for (const QByteArray& entry : address.split(';')) {
        if (!entry.startsWith("unix:")) continue;
        for (const QByteArray& pair : entry.mid(5).split(',')) {
            const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(pair.indexOf('=') + 1));
            if (pair.startsWith("path=")) return value.toStdString();
            if (pair.startsWith("abstract=")) return std::string(1, '\0') + value.toStdString();
        }
    }
    return {};
}

// Asks the bus at socket the first line of D-Bus's authentication. Returns
// once the bus answers (OK or REJECTED alike) or the connection fails: either
// way, Qt's own connection will not wait.
void AskBus(const std::string& socketName) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    const size_t length = std::min(socketName.size(), sizeof(where.sun_path));
    std::memcpy(where.sun_path, socketName.data(), length);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), socklen_t(offsetof(sockaddr_un, sun_path) + length)) == 0) {
        std::string request(1, '\0');
        request += "AUTH EXTERNAL " + QByteArray::number(::getuid()).toHex().toStdString() + "\r\n";
        char reply = 0;
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) ::recv(fd, &reply, 1, 0);
    }
    ::close(fd);
}

}  // namespace

// A session bus that accepts connections and never answers held the program
// for ever before its first window: Qt's first call for the session bus (the
// accessibility bridge's, made by the first widget) waits in dbus_bus_register
// with no time limit. The bus is asked off this thread first; one that has not
// answered within a bound is left alone, and the program runs without it
// until it answers.
constexpr std::chrono::milliseconds SessionBusBound{300};

bool SessionBusAnswersSoon(std::function<void()> answerLate) {
    const std::string socketName = SessionBusSocket();
    if (socketName.empty()) return true;  // no Unix socket to ask: Qt finds out itself
    struct TAnswer {
        std::mutex Lock;
        std::condition_variable Given;
        bool Answered = false;
        bool Late = false;  // the bound passed first
    };
    auto answer = std::make_shared<TAnswer>();
    std::thread([answer, socketName, answerLate = std::move(answerLate)] {
        AskBus(socketName);
        {
            const std::lock_guard lock(answer->Lock);
            answer->Answered = true;
            answer->Given.notify_all();
            if (!answer->Late) return;
        }
        answerLate();
    }).detach();
    std::unique_lock lock(answer->Lock);
    if (answer->Given.wait_for(lock, SessionBusBound, [&] { return answer->Answered; })) return true;
    answer->Late = true;
    return false;
}

}  // namespace lintaro::platform
