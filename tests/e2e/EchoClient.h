/*
 * Connects to the peer over TCP, sends from a second thread while the caller's thread reads the
 * echo, and succeeds once at least `bytes` have come back.
 */
#pragma once
// Moves data through a link: sends `bytes` to the peer's echo service and reads them back.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "PppPeer.h"

inline bool EchoThroughLink(const std::string& address, std::size_t bytes) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    timeval tv{60, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(cardsim::PppPeer::kServicePort);
    ::inet_pton(AF_INET, address.c_str(), &addr.sin_addr);
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(s);
        return false;
    }
    // Sending and reading must overlap: with a large amount, unread echo would fill the buffers
    // and block both ends. One megabyte goes out as 64 chunks of 16384 bytes, more if sends are
    // partial.
    std::thread writer([&] {
        std::vector<char> chunk(16384, 'z');
        for (std::size_t sent = 0; sent < bytes;) {
            const ssize_t n = ::send(s, chunk.data(), std::min(chunk.size(), bytes - sent), MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    });
    std::vector<char> buf(65536);
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t n = ::recv(s, buf.data(), buf.size(), 0);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::shutdown(s, SHUT_RDWR);
    // The shutdown above wakes a writer still blocked in send, so the join cannot hang. The socket
    // is closed only after the thread has finished with it.
    writer.join();
    ::close(s);
    return got >= bytes;
}
