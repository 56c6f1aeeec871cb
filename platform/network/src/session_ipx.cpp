// The workstation's IPX sockets on the engine's router.
#include "session.h"

#include "session_internal.h"

namespace qx::network {

Code WorkstationSession::IpxInitialize() {
    ipxUp_ = true;  // on the node the session was given
    return 0;
}

Code WorkstationSession::IpxOpenSocket(uint16_t* socket) {
    if (!ipxUp_) IpxInitialize();
    Code code = engine_->Ipx().Open(node_, socket);
    if (code == 0) sockets_.push_back(*socket);
    return code;
}

Code WorkstationSession::IpxCloseSocket(uint16_t socket) {
    if (!ipxUp_) return 0xFF;
    sockets_.erase(std::remove(sockets_.begin(), sockets_.end(), socket), sockets_.end());
    return engine_->Ipx().Close(node_, socket);
}

IpxAddress WorkstationSession::IpxLocalAddress() {
    if (!ipxUp_) IpxInitialize();
    return IpxAddress{kWorkstationNetwork, node_, 0};
}

Code WorkstationSession::IpxSend(uint16_t socket, const std::vector<uint8_t>& packet) {
    if (!ipxUp_ || std::find(sockets_.begin(), sockets_.end(), socket) == sockets_.end())
        return 0xFF;
    if (packet.size() < kIpxHeaderSize || packet.size() > 576) return 0xFF;
    std::vector<uint8_t> p = packet;
    p[0] = p[1] = 0xFF;  // checksum
    p[2] = uint8_t(p.size() >> 8);
    p[3] = uint8_t(p.size());
    p[4] = 0;  // transport control
    uint8_t* src = p.data() + 18;
    src[0] = uint8_t(kWorkstationNetwork >> 24);
    src[1] = uint8_t(kWorkstationNetwork >> 16);
    src[2] = uint8_t(kWorkstationNetwork >> 8);
    src[3] = uint8_t(kWorkstationNetwork);
    std::copy(node_.begin(), node_.end(), src + 4);
    src[10] = uint8_t(socket >> 8);
    src[11] = uint8_t(socket);
    return engine_->Ipx().Route(p);
}

Code WorkstationSession::IpxReceive(uint16_t socket, std::vector<uint8_t>* packet) {
    if (!ipxUp_) return 0xFF;
    return engine_->Ipx().Receive(node_, socket, packet);
}

Code WorkstationSession::IpxGetLocalTarget(const IpxAddress& destination,
                                           std::array<uint8_t, 6>* immediate,
                                           uint16_t* transportTime) {
    if (destination.network == kWorkstationNetwork) {
        *immediate = destination.node;
    } else if (ServerStore* s = engine_->Ipx().ServerOn(destination.network)) {
        *immediate = s->description.node;  // each server routes to its own internal network
    } else {
        return 0xFA;  // no path to the network
    }
    if (transportTime) *transportTime = 1;
    return 0;
}

}  // namespace qx::network
