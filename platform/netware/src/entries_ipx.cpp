// IPX entries. The client keeps the sockets and their queues of received datagrams; this library
// keeps the caller's event control blocks: a posted listen block waits here until a datagram for
// its socket arrives, which happens whenever the caller gives the processor away
// (IPX_RelinquishControl) or posts another block. Sends complete at once.
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <vector>

#include "qxclock.h"
#include "qxnw.h"
#include "service/boundary.h"
#include "service/client_holder.h"
#include "service/fragments.h"

using qx::network::Client;
using qx::service::Workstation;

namespace {

constexpr uint16_t kUnavailable = 0xFF;
constexpr uint8_t kCompleted = 0x00;
constexpr uint8_t kCancelled = 0xFC;
constexpr uint8_t kOverflow = 0xFD;
constexpr uint8_t kFailed = 0xFF;
constexpr uint8_t kListening = 0xFE;
constexpr uint8_t kSending = 0xFF;
constexpr uint32_t kTaskId = 0x51580001;  // one IPX task per process

// The listen blocks posted and not yet completed, oldest first.
std::deque<ECB*>& Listening() {
    static std::deque<ECB*> blocks;
    return blocks;
}

// Sockets travel high byte first in the caller's 16-bit fields.
uint16_t SocketNumber(uint16_t wire) { return __builtin_bswap16(wire); }
uint16_t WireSocket(uint16_t number) { return __builtin_bswap16(number); }

bool FragmentsUsable(const ECB* ecb) {
    if (ecb->fragmentCount < 1 || ecb->fragmentCount > 2) return false;
    return qx::service::FragmentsAddressed(ecb->fragments, ecb->fragmentCount);
}

void Complete(ECB* ecb, uint8_t completionCode) {
    ecb->completionCode = completionCode;
    ecb->inUseFlag = 0;
}

// Copies a received datagram into the block's fragments; answers false when it did not fit.
bool Scatter(ECB* ecb, const std::vector<uint8_t>& packet) {
    return qx::service::ScatterFragments(ecb->fragments, ecb->fragmentCount, packet);
}

std::vector<uint8_t> Gather(const ECB* ecb) {
    return qx::service::GatherFragments(ecb->fragments, ecb->fragmentCount);
}

// Hands waiting datagrams to the posted listen blocks, oldest block first.
void Deliver(Client& c) {
    auto& blocks = Listening();
    for (auto it = blocks.begin(); it != blocks.end();) {
        ECB* ecb = *it;
        std::vector<uint8_t> packet;
        uint16_t code = c.IpxReceive(SocketNumber(ecb->socketNumber), &packet);
        if (code == NWCC_NO_MORE_ENTRIES) {
            ++it;
            continue;
        }
        if (code == NWCC_SUCCESS)
            Complete(ecb, Scatter(ecb, packet) ? kCompleted : kOverflow);
        else
            Complete(ecb, kFailed);
        it = blocks.erase(it);
    }
}

}  // namespace

extern "C" {

QXNW_EXPORT uint16_t IPX_Initialize(uint32_t* taskID, uint16_t /*maxECBs*/,
                                    uint16_t /*maxPacketSize*/) {
    if (!taskID) return kUnavailable;
    return Workstation().With(kUnavailable, [&](Client& c) -> uint16_t {
        if (c.IpxInitialize() != NWCC_SUCCESS) return kUnavailable;
        *taskID = kTaskId;
        return NWCC_SUCCESS;
    });
}

QXNW_EXPORT uint16_t IPX_OpenSocket(uint32_t /*taskID*/, uint16_t* socket, uint8_t /*longevity*/) {
    if (!socket) return kUnavailable;
    return Workstation().With(kUnavailable, [&](Client& c) -> uint16_t {
        uint16_t number = SocketNumber(*socket);
        uint16_t code = c.IpxOpenSocket(&number);
        if (code == NWCC_SUCCESS) *socket = WireSocket(number);
        return code;
    });
}

// Closing a socket cancels the blocks still listening on it.
QXNW_EXPORT uint16_t IPX_CloseSocket(uint32_t /*taskID*/, uint16_t socket) {
    return Workstation().With(kUnavailable, [&](Client& c) -> uint16_t {
        auto& blocks = Listening();
        for (auto it = blocks.begin(); it != blocks.end();) {
            if ((*it)->socketNumber == socket) {
                Complete(*it, kCancelled);
                it = blocks.erase(it);
            } else {
                ++it;
            }
        }
        return c.IpxCloseSocket(SocketNumber(socket));
    });
}

QXNW_EXPORT uint16_t IPX_ListenForPacket(uint32_t /*taskID*/, ECB* ecb) {
    if (!ecb) return kUnavailable;
    if (!FragmentsUsable(ecb)) {
        Complete(ecb, kFailed);
        return kUnavailable;
    }
    return Workstation().With(kUnavailable, [&](Client& c) -> uint16_t {
        auto& blocks = Listening();
        if (std::find(blocks.begin(), blocks.end(), ecb) == blocks.end()) blocks.push_back(ecb);
        ecb->completionCode = kCompleted;
        ecb->inUseFlag = kListening;
        Deliver(c);
        return NWCC_SUCCESS;
    });
}

QXNW_EXPORT uint16_t IPX_SendPacket(uint32_t /*taskID*/, ECB* ecb) {
    if (!ecb) return kUnavailable;
    if (!FragmentsUsable(ecb) || ecb->fragments[0].size < sizeof(IPXHeader)) {
        Complete(ecb, kFailed);
        return kUnavailable;
    }
    ecb->inUseFlag = kSending;
    uint16_t code = Workstation().With(kFailed, [&](Client& c) -> uint16_t {
        return c.IpxSend(SocketNumber(ecb->socketNumber), Gather(ecb));
    });
    Complete(ecb, code == NWCC_SUCCESS ? kCompleted : static_cast<uint8_t>(code));
    return code;
}

QXNW_EXPORT uint16_t IPX_GetLocalTarget(uint32_t /*taskID*/, const uint8_t destination[12],
                                        uint8_t immediateAddress[6], uint16_t* transportTime) {
    if (!destination || !immediateAddress || !transportTime) return kUnavailable;
    return Workstation().With(kUnavailable, [&](Client& c) -> uint16_t {
        qx::network::IpxAddress to;
        to.network = (uint32_t{destination[0]} << 24) | (uint32_t{destination[1]} << 16) |
                     (uint32_t{destination[2]} << 8) | destination[3];
        std::memcpy(to.node.data(), destination + 4, 6);
        to.socket = static_cast<uint16_t>((destination[10] << 8) | destination[11]);
        std::array<uint8_t, 6> immediate{};
        uint16_t code = c.IpxGetLocalTarget(to, &immediate, transportTime);
        if (code == NWCC_SUCCESS) std::memcpy(immediateAddress, immediate.data(), 6);
        return code;
    });
}

QXNW_EXPORT uint16_t IPX_RelinquishControl(void) {
    Workstation().With(kUnavailable, [&](Client& c) -> uint16_t {
        c.IpxPump();
        Deliver(c);
        return NWCC_SUCCESS;
    });
    QxClock_Yield();
    return NWCC_SUCCESS;
}

// SPX is never opened by this library; there is nothing to release.
QXNW_EXPORT uint16_t IPX_SPXDeinit(uint32_t /*taskID*/) { return NWCC_SUCCESS; }

}  // extern "C"
