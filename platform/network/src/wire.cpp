#include "wire.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace qx::network::wire {
namespace {

bool WriteAll(int fd, const uint8_t* p, size_t n) {
    while (n) {
        ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= size_t(k);
    }
    return true;
}

bool ReadAll(int fd, uint8_t* p, size_t n) {
    while (n) {
        ssize_t k = ::recv(fd, p, n, 0);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= size_t(k);
    }
    return true;
}

}  // namespace

bool SendFrame(int fd, const std::vector<uint8_t>& payload) {
    if (payload.size() > kMaxFrame) return false;
    uint8_t head[4];
    uint32_t n = uint32_t(payload.size());
    for (int i = 0; i < 4; ++i) head[i] = uint8_t(n >> (8 * i));
    std::vector<uint8_t> frame(head, head + 4);
    frame.insert(frame.end(), payload.begin(), payload.end());
    return WriteAll(fd, frame.data(), frame.size());
}

bool ReceiveFrame(int fd, std::vector<uint8_t>* payload) {
    uint8_t head[4];
    if (!ReadAll(fd, head, 4)) return false;
    uint32_t n = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
    if (n > kMaxFrame) return false;
    payload->resize(n);
    return n == 0 || ReadAll(fd, payload->data(), n);
}

}  // namespace qx::network::wire
