/*
 * Opens a network directory as one store per described server and carries IPX packets between
 * workstation sockets and those servers. Engine::Open loads the description, creates the stores
 * and hands the router plain pointers to them; the engine keeps ownership, so the router must not
 * be used after it. Route passes a packet to a server's metering service or to the matching
 * workstation sockets, where it waits for Receive or goes to the node's sink. One mutex guards
 * sockets, sinks and counters, while the server list is read without it.
 */
#include "engine.h"

#include <unistd.h>

#include "bindery.h"
#include "metering.h"
#include "network/network_admin.h"

namespace qx::network {
namespace {

uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace

// Packs the six bytes into the low 48 bits, first byte highest: 02-00-00-00-00-01 becomes
// 0x020000000001.
uint64_t IpxRouter::NodeKey(const std::array<uint8_t, 6>& node) {
    uint64_t k = 0;
    for (uint8_t b : node) k = k << 8 | b;
    return k;
}

std::array<uint8_t, 6> IpxRouter::NewNode() {
    std::lock_guard lock(mutex_);
    // 02 (locally administered), the process ID's low byte pair, a counter: unique in this
    // engine and unlikely to meet another process's.
    uint32_t pid = uint32_t(getpid());
    uint32_t n = nextNode_++;
    // Process ID 0x11234 with counter 1 gives 02-12-34-00-00-01. The counter has 24 bits here, so
    // nodes repeat after 16777216 calls.
    return {0x02, uint8_t(pid >> 8), uint8_t(pid), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
}

Code IpxRouter::Open(const std::array<uint8_t, 6>& node, uint16_t* socket) {
    std::lock_guard lock(mutex_);
    uint64_t key = NodeKey(node);
    // Zero asks for a free socket: the lowest one from 0x4000 to 0x7FFF that this node has not
    // opened. Other nodes may hold the same number, since the key includes the node.
    if (*socket == 0) {
        for (uint16_t s = 0x4000; s < 0x8000; ++s)
            if (!sockets_.count({key, s})) {
                *socket = s;
                break;
            }
        if (*socket == 0) return 0xFE;
    }
    if (sockets_.count({key, *socket})) return 0xFF;
    size_t mine = 0;
    for (const auto& [k, q] : sockets_) mine += k.first == key;
    if (mine >= 150) return 0xFE;
    // Creates an empty queue; the presence of the key is what marks a socket as open.
    sockets_[{key, *socket}];
    return 0;
}

Code IpxRouter::Close(const std::array<uint8_t, 6>& node, uint16_t socket) {
    std::lock_guard lock(mutex_);
    return sockets_.erase({NodeKey(node), socket}) ? Code(0) : Code(0xFF);
}

void IpxRouter::CloseAll(const std::array<uint8_t, 6>& node) {
    std::lock_guard lock(mutex_);
    uint64_t key = NodeKey(node);
    sinks_.erase(key);
    for (auto it = sockets_.begin(); it != sockets_.end();)
        it = it->first.first == key ? sockets_.erase(it) : std::next(it);
}

ServerStore* IpxRouter::ServerOn(uint32_t network) const {
    for (ServerStore* s : servers_)
        if (s->description.networkNumber == network) return s;
    return nullptr;
}

Code IpxRouter::Route(const std::vector<uint8_t>& packet) {
    // The destination starts at byte 6: network in 6-9, node in 10-15, socket in 16-17. The packet
    // must therefore have at least 18 bytes.
    const uint8_t* dst = packet.data() + 6;
    uint32_t network = Be32(dst);
    std::array<uint8_t, 6> node;
    std::copy(dst + 4, dst + 10, node.begin());
    uint16_t socket = uint16_t(dst[10] << 8 | dst[11]);
    if (ServerStore* server = ServerOn(network)) {
        if (socket != kMeteringSocket || !server->description.meteringLoaded) return 0xFE;
        std::vector<uint8_t> reply;
        bool answered = MeteringService(*server).Datagram(packet, &reply);
        {
            // The lock covers the counter only. Route calls itself for the reply and locks the
            // same mutex, which is not recursive, so holding it any longer would deadlock.
            std::lock_guard lock(mutex_);
            ++meteringSeen_;
        }
        if (answered && reply.size() >= kIpxHeaderSize) Route(reply);
        return 0;
    }
    std::lock_guard lock(mutex_);
    if (network != kWorkstationNetwork) return 0xFE;
    bool broadcast = node == std::array<uint8_t, 6>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    bool delivered = false;
    for (auto& [key, queue] : sockets_) {
        if (key.second != socket || (!broadcast && key.first != NodeKey(node))) continue;
        delivered = true;
        if (auto sink = sinks_.find(key.first); sink != sinks_.end()) {
            // Runs with mutex_ held, so a sink must not call back into the router.
            sink->second(packet);
            continue;
        }
        // A queue holds the newest 256 packets; the oldest is dropped when one more arrives.
        queue.push_back(packet);
        if (queue.size() > 256) queue.pop_front();
    }
    // A broadcast succeeds even when no socket is listening; a packet for a single node does not.
    return delivered || broadcast ? Code(0) : Code(0xFE);
}

Code IpxRouter::Receive(const std::array<uint8_t, 6>& node, uint16_t socket,
                        std::vector<uint8_t>* packet) {
    std::lock_guard lock(mutex_);
    auto it = sockets_.find({NodeKey(node), socket});
    if (it == sockets_.end()) return 0xFF;
    // Nothing waiting is reported apart from a socket that is not open, so a caller can poll.
    if (it->second.empty()) return 0x8803;
    *packet = std::move(it->second.front());
    it->second.pop_front();
    return 0;
}

void IpxRouter::SetSink(const std::array<uint8_t, 6>& node, Sink sink) {
    std::lock_guard lock(mutex_);
    uint64_t key = NodeKey(node);
    for (auto& [k, queue] : sockets_) {
        if (k.first != key) continue;
        // The queued packets are handed over under the same lock that installs the sink, so no new
        // packet can overtake them.
        for (const auto& packet : queue) sink(packet);
        queue.clear();
    }
    sinks_[key] = std::move(sink);
}

void IpxRouter::ClearSink(const std::array<uint8_t, 6>& node) {
    std::lock_guard lock(mutex_);
    sinks_.erase(NodeKey(node));
}

size_t IpxRouter::MeteringDatagramsSeen() const {
    std::lock_guard lock(mutex_);
    return meteringSeen_;
}

std::shared_ptr<Engine> Engine::Open(const std::string& dir, std::string* error) {
    auto engine = std::shared_ptr<Engine>(new Engine);
    std::error_code ec;
    // The canonical path: it names the network in ticket files, however the directory was given.
    engine->dir_ = std::filesystem::weakly_canonical(std::filesystem::absolute(dir, ec), ec);
    if (ec) engine->dir_ = dir;
    if (!LoadDescription(engine->dir_.string(), &engine->description_, error)) return nullptr;
    try {
        std::vector<ServerStore*> raw;
        for (const auto& s : engine->description_.servers) {
            if (!std::filesystem::is_directory(ServerFolder(engine->dir_, s.name))) {
                if (error)
                    *error =
                        "server folder missing: " + ServerFolder(engine->dir_, s.name).string();
                return nullptr;
            }
            // Growing the vector moves the unique_ptrs but not the stores, so the pointers
            // collected in raw stay valid.
            engine->servers_.push_back(std::make_unique<ServerStore>(engine->dir_, s));
            raw.push_back(engine->servers_.back().get());
        }
        engine->ipx_ = std::make_unique<IpxRouter>(raw);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    return engine;
}

ServerStore* Engine::Server(const std::string& name) {
    std::string upper = UpperName(name);
    for (auto& s : servers_)
        if (s->description.name == upper) return s.get();
    return nullptr;
}

}  // namespace qx::network
