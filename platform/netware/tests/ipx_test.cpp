// The IPX entries with the caller's event control blocks, through a qxnetd: a second workstation
// (a client of its own) exchanges datagrams with the library's sockets.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "network/client.h"
#include "qxnw.h"
#include "support/test_network.h"

namespace {

namespace net = qx::network;
using qx::netware::testing::TestNetwork;

// The library reads its configuration at its first call, so the network and qxnetd are set up
// for the whole program; `Peer` is a second workstation on the same daemon.
class SharedWorkstation : public ::testing::Environment {
public:
    void SetUp() override {
        network = std::make_unique<TestNetwork>(qx::netware::testing::SmallNetwork());
        for (const auto& [k, v] : network->Shared(QX_QXNETD)) {
            if (v == qx::testing::kUnset)
                unsetenv(k.c_str());
            else
                setenv(k.c_str(), v.c_str(), 1);
        }
        std::string error;
        auto config = net::RequesterConfig::Load(&error);
        ASSERT_TRUE(config) << error;
        peer = net::OpenClient(*config, &error);
        ASSERT_TRUE(peer) << error;
    }
    void TearDown() override {
        peer.reset();
        network.reset();
    }
    std::unique_ptr<TestNetwork> network;
    std::unique_ptr<net::Client> peer;
};
// Registered during static initialization, before any test runs. GoogleTest owns and deletes the
// object; this pointer just gives the fixture access to the peer.
SharedWorkstation* const kShared =
    static_cast<SharedWorkstation*>(::testing::AddGlobalTestEnvironment(new SharedWorkstation));

// Both bytes are equal, so the number reads the same in either byte order and needs no Wire().
constexpr uint16_t kPeerSocket = 0x4545;
constexpr size_t kHeader = sizeof(IPXHeader);

// Swaps the two bytes, so that on a little-endian machine the high byte comes first in memory:
// 0xF3F2 becomes 0xF2F3.
uint16_t Wire(uint16_t socket) { return __builtin_bswap16(socket); }

// A datagram as the console builds one: header with the destination, then the data.
struct Datagram {
    IPXHeader header{};
    uint8_t data[64]{};
    ECB ecb{};

    // The control block points at this object's own header and data, so a Datagram must not be
    // copied or moved, and must outlive any operation posted with it. The same two fragments serve
    // for sending and for listening.
    explicit Datagram(uint16_t socketWire) {
        ecb.socketNumber = socketWire;
        ecb.fragmentCount = 2;
        ecb.fragments[0] = {&header, static_cast<uint16_t>(sizeof header)};
        ecb.fragments[1] = {data, static_cast<uint16_t>(sizeof data)};
    }
    // Takes the socket as a plain number and writes network and socket high byte first: network
    // 0x0A000001 becomes 0A 00 00 01.
    void To(const net::IpxAddress& a, uint16_t socket) {
        header.packetType = 4;
        for (int i = 0; i < 4; ++i)
            header.destination.network[i] = static_cast<uint8_t>(a.network >> (24 - 8 * i));
        std::memcpy(header.destination.node, a.node.data(), 6);
        header.destination.socket[0] = static_cast<uint8_t>(socket >> 8);
        header.destination.socket[1] = static_cast<uint8_t>(socket);
    }
};

class Ipx : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(IPX_Initialize(&task_, 20, 576), 0);
        // The peer listens on a fixed number the tests can address, while the library's socket
        // number is left to the library.
        uint16_t wanted = kPeerSocket;
        peerSocket_ = wanted;
        ASSERT_EQ(Peer().IpxOpenSocket(&peerSocket_), 0);
        socket_ = 0;  // dynamic
        ASSERT_EQ(IPX_OpenSocket(task_, &socket_, 0xFF), 0);
        ASSERT_NE(socket_, 0);
    }
    // Results are ignored on purpose: a test may have closed the library's socket already.
    void TearDown() override {
        IPX_CloseSocket(task_, socket_);
        Peer().IpxCloseSocket(peerSocket_);
    }
    net::Client& Peer() { return *kShared->peer; }

    // What reaches the peer's socket, after the daemon has had the chance to route it.
    std::vector<uint8_t> PeerReceives() {
        std::vector<uint8_t> packet;
        // A nonzero answer means no packet yet. After 200 tries the vector comes back empty, so a
        // lost packet fails the size check instead of hanging the test.
        for (int i = 0; i < 200 && Peer().IpxReceive(peerSocket_, &packet) != 0; ++i)
            IPX_RelinquishControl();
        return packet;
    }

    uint32_t task_ = 0;
    uint16_t socket_ = 0;
    uint16_t peerSocket_ = 0;
};

TEST_F(Ipx, ADatagramTravelsBothWaysThroughTheEventControlBlocks) {
    Datagram out(socket_);
    out.To(Peer().IpxLocalAddress(), kPeerSocket);
    std::memcpy(out.data, "PING", 4);
    ASSERT_EQ(IPX_SendPacket(task_, &out.ecb), 0);
    // The send block is already finished when the call returns; there is no waiting for it here.
    EXPECT_EQ(out.ecb.inUseFlag, 0);
    EXPECT_EQ(out.ecb.completionCode, 0);

    std::vector<uint8_t> received = PeerReceives();
    // The whole 64-byte data fragment travels, not just the four bytes filled in.
    ASSERT_EQ(received.size(), kHeader + sizeof out.data);
    EXPECT_EQ(std::memcmp(received.data() + kHeader, "PING", 4), 0);

    // The answer goes back to the source of the datagram, into a posted listen block.
    Datagram in(socket_);
    // Posted before the peer answers, so that a block is waiting when the packet arrives.
    ASSERT_EQ(IPX_ListenForPacket(task_, &in.ecb), 0);
    EXPECT_NE(in.ecb.inUseFlag, 0);
    std::vector<uint8_t> answer(received.begin(), received.end());
    // In the IPX header the destination takes bytes 6 to 17 and the source bytes 18 to 29, each as
    // network, node and socket. Copying 12 bytes from 18 to 6 addresses the answer to the sender.
    std::memcpy(answer.data() + 6, received.data() + 18, 12);  // destination := source
    std::memcpy(answer.data() + kHeader, "PONG", 4);
    ASSERT_EQ(Peer().IpxSend(peerSocket_, answer), 0);
    for (int i = 0; i < 200 && in.ecb.inUseFlag; ++i) IPX_RelinquishControl();
    ASSERT_EQ(in.ecb.inUseFlag, 0);
    EXPECT_EQ(in.ecb.completionCode, 0);
    EXPECT_EQ(std::memcmp(in.data, "PONG", 4), 0);
    EXPECT_EQ(in.header.source.socket[0], static_cast<uint8_t>(kPeerSocket >> 8));
}

TEST_F(Ipx, ClosingTheSocketCancelsItsListeningBlocks) {
    Datagram in(socket_);
    ASSERT_EQ(IPX_ListenForPacket(task_, &in.ecb), 0);
    // With nothing on its way, giving up control must leave the block listening.
    IPX_RelinquishControl();
    EXPECT_NE(in.ecb.inUseFlag, 0);
    ASSERT_EQ(IPX_CloseSocket(task_, socket_), 0);
    // The block has to be released by the time the close returns, since it lives on this test's
    // stack.
    EXPECT_EQ(in.ecb.inUseFlag, 0);
    EXPECT_EQ(in.ecb.completionCode, 0xFC);
}

TEST_F(Ipx, SocketsAreHighByteFirstAndOpenOnlyOnce) {
    // 0xF3F2 has two different bytes, so a lost or doubled swap would show in the number handed
    // back.
    uint16_t fixed = Wire(0xF3F3 - 1);
    ASSERT_EQ(IPX_OpenSocket(task_, &fixed, 0xFF), 0);
    EXPECT_EQ(fixed, Wire(0xF3F3 - 1));
    uint16_t again = fixed;
    // A second open of the same number is refused with 0xFF, and the first stays open, as the
    // close below confirms.
    EXPECT_EQ(IPX_OpenSocket(task_, &again, 0xFF), 0xFF);
    EXPECT_EQ(IPX_CloseSocket(task_, fixed), 0);
}

TEST_F(Ipx, ASendFromASocketNotOpenFails) {
    Datagram out(Wire(0x7777));
    out.To(Peer().IpxLocalAddress(), kPeerSocket);
    EXPECT_NE(IPX_SendPacket(task_, &out.ecb), 0);
    // A failed send also releases the block, with the failure in its completion code, so the
    // caller can use it again.
    EXPECT_EQ(out.ecb.inUseFlag, 0);
    EXPECT_NE(out.ecb.completionCode, 0);
}

TEST_F(Ipx, TheLocalTargetOfAServerIsItsNode) {
    // Network, node and socket in 4, 6 and 2 bytes: the network is the 0x0A000001 that
    // SmallNetwork gives ALPHA, and the node is 1. The second address names a network that does
    // not exist there.
    const uint8_t alpha[12] = {0x0A, 0, 0, 0x01, 0, 0, 0, 0, 0, 0x01, 0xF3, 0xF3};
    uint8_t immediate[6] = {};
    uint16_t ticks = 0;
    ASSERT_EQ(IPX_GetLocalTarget(task_, alpha, immediate, &ticks), 0);
    const uint8_t node[6] = {0, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(immediate, node, 6), 0);
    const uint8_t nowhere[12] = {0x7F, 0x7F, 0x7F, 0x7F, 0, 0, 0, 0, 0, 0x01, 0xF3, 0xF3};
    EXPECT_NE(IPX_GetLocalTarget(task_, nowhere, immediate, &ticks), 0);
}

}  // namespace
