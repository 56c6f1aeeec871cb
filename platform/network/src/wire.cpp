/*
 * Moves length-prefixed frames over a blocking stream socket. SendFrame builds header and payload
 * in one buffer and hands it to WriteAll; ReceiveFrame reads the header, checks the length and
 * collects the payload through ReadAppending. After a false result the stream may stand in the
 * middle of a frame, so the connection cannot be used for further frames.
 */
#include "wire.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>

namespace qx::network::wire {
namespace {

bool WriteAll(int fd, const uint8_t* p, size_t n) {
    while (n) {
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE could end the
        // process.
        ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= size_t(k);
    }
    return true;
}

// Reads exactly n bytes, appending them to *out in pieces as they arrive. deadline: the time by
// which they must have come (none when unset).
bool ReadAppending(int fd, size_t n, std::vector<uint8_t>* out,
                   std::optional<std::chrono::steady_clock::time_point> deadline) {
    constexpr size_t kPiece = 64 * 1024;
    uint8_t piece[kPiece];
    while (n) {
        if (deadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            // Milliseconds are rounded down, so less than one left counts as expired.
            if (left.count() <= 0) return false;
            pollfd p{fd, POLLIN, 0};
            // Each wait lasts at most a second, which also keeps the value within int; on a
            // timeout the loop checks the deadline again.
            int r = ::poll(&p, 1, int(std::min<int64_t>(left.count(), 1000)));
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return false;
            if (r == 0) continue;
        }
        ssize_t k = ::recv(fd, piece, std::min(n, kPiece), 0);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        out->insert(out->end(), piece, piece + k);
        n -= size_t(k);
    }
    return true;
}

}  // namespace

bool SendFrame(int fd, const std::vector<uint8_t>& payload) {
    if (payload.size() > kMaxFrame) return false;
    uint8_t head[4];
    uint32_t n = uint32_t(payload.size());
    // Least significant byte first: a payload of 300 bytes is announced as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) head[i] = uint8_t(n >> (8 * i));
    std::vector<uint8_t> frame(head, head + 4);
    frame.insert(frame.end(), payload.begin(), payload.end());
    return WriteAll(fd, frame.data(), frame.size());
}

bool ReceiveFrame(int fd, std::vector<uint8_t>* payload, int frameTimeoutMs) {
    std::vector<uint8_t> head;
    head.reserve(4);
    // The first byte may be long in coming (an idle workstation); the rest of the frame may not.
    if (!ReadAppending(fd, 1, &head, std::nullopt)) return false;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (frameTimeoutMs >= 0)
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(frameTimeoutMs);
    if (!ReadAppending(fd, 3, &head, deadline)) return false;
    uint32_t n = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 |
                 uint32_t(head[3]) << 24;
    // The length comes from the peer, so it is checked before any payload is read.
    if (n > kMaxFrame) return false;
    payload->clear();
    payload->shrink_to_fit();
    return ReadAppending(fd, n, payload, deadline);
}

}  // namespace qx::network::wire
