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
#include <cstdint>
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

// D-Bus's Hello call, the first of every connection, marshalled as libdbus
// marshals it (little-endian, serial 1, no body).
std::string HelloCall() {
    std::string message("l\x01\x00\x01", 4);  // method call, no flags, protocol 1
    const auto align = [&message](std::size_t to) { message.resize((message.size() + to - 1) / to * to, '\0'); };
    const auto number = [&message](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) message += char(value >> shift);
    };
    const auto field = [&](char code, char type, const std::string& value) {
        align(8);
        message += {code, '\x01', type, '\0'};
        number(std::uint32_t(value.size()));
        message += value;
        message += '\0';
    };
    number(0);  // body length
    number(1);  // serial
    const std::size_t fieldsAt = message.size();
    number(0);  // the header fields' length, filled in below
    field(1, 'o', "/org/freedesktop/DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', "Hello");
    field(6, 's', "org.freedesktop.DBus");
    const auto fields = std::uint32_t(message.size() - fieldsAt - 4);
    for (int i = 0; i < 4; ++i) message[fieldsAt + i] = char(fields >> (8 * i));
    align(8);
    return message;
}

bool SendAll(int fd, const std::string& data) {
    return ::send(fd, data.data(), data.size(), MSG_NOSIGNAL) == ssize_t(data.size());
}

// Asks the bus at socket what Qt's connection will ask first: D-Bus's
// authentication and, once that is accepted, the Hello call. Returns once the
// bus has answered both, or refused (Qt's connection then fails at once), or
// the connection fails. A bus that took the authentication and never answered
// Hello held the program's window for 25 s, libdbus's bound on that call.
void AskBus(const std::string& socketName) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    const size_t length = std::min(socketName.size(), sizeof(where.sun_path));
    std::memcpy(where.sun_path, socketName.data(), length);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), socklen_t(offsetof(sockaddr_un, sun_path) + length)) == 0 &&
        SendAll(fd, std::string(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(::getuid()).toHex().toStdString() +
                        "\r\n")) {
        std::string line;
        char next = 0;
        while (line.size() < 512 && ::recv(fd, &next, 1, 0) == 1 && next != '\n') line += next;
        if (line.starts_with("OK ") && SendAll(fd, "BEGIN\r\n" + HelloCall())) ::recv(fd, &next, 1, 0);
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
