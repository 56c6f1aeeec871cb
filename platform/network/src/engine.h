// The network engine: one network directory opened in this process — its description, a store
// per server, and the IPX router between the workstations' sockets and the servers.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "network/types.h"
#include "server_store.h"

namespace qx::network {

// Workstations sit on this IPX network; their nodes are 02-xx-xx-xx-xx-xx.
inline constexpr uint32_t kWorkstationNetwork = 0x0000FEED;

class IpxRouter {
public:
    explicit IpxRouter(std::vector<ServerStore*> servers) : servers_(std::move(servers)) {}

    std::array<uint8_t, 6> NewNode();
    // 0, 0xFF already open, 0xFE table full.
    Code Open(const std::array<uint8_t, 6>& node, uint16_t* socket);
    Code Close(const std::array<uint8_t, 6>& node, uint16_t socket);
    void CloseAll(const std::array<uint8_t, 6>& node);
    // packet has its header complete (source filled in). 0, 0xFE unreachable.
    Code Route(const std::vector<uint8_t>& packet);
    Code Receive(const std::array<uint8_t, 6>& node, uint16_t socket, std::vector<uint8_t>* packet);
    // Datagrams for `node` go to `sink` instead of its queues (qxnetd forwards them over UDP);
    // what is already queued for the node goes first.
    using Sink = std::function<void(const std::vector<uint8_t>&)>;
    void SetSink(const std::array<uint8_t, 6>& node, Sink sink);
    void ClearSink(const std::array<uint8_t, 6>& node);
    // A server on `network`, or null.
    ServerStore* ServerOn(uint32_t network) const;
    // Datagrams that reached a metering service socket (0xF3F3).
    size_t MeteringDatagramsSeen() const;

private:
    using Key = std::pair<uint64_t, uint16_t>;
    static uint64_t NodeKey(const std::array<uint8_t, 6>& node);

    mutable std::mutex mutex_;
    std::vector<ServerStore*> servers_;
    std::map<Key, std::deque<std::vector<uint8_t>>> sockets_;
    std::map<uint64_t, Sink> sinks_;
    size_t meteringSeen_ = 0;
    uint32_t nextNode_ = 1;
};

class Engine {
public:
    // Opens the network in `dir`. nullptr with a reason when there is none or it is damaged.
    static std::shared_ptr<Engine> Open(const std::string& dir, std::string* error);

    const std::filesystem::path& Dir() const { return dir_; }
    const NetworkDescription& Description() const { return description_; }
    ServerStore* Server(const std::string& name);
    const std::vector<std::unique_ptr<ServerStore>>& Servers() const { return servers_; }
    IpxRouter& Ipx() { return *ipx_; }

private:
    std::filesystem::path dir_;
    NetworkDescription description_;
    std::vector<std::unique_ptr<ServerStore>> servers_;
    std::unique_ptr<IpxRouter> ipx_;
};

}  // namespace qx::network
