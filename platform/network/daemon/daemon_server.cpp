#include "daemon_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "crypto.h"
#include "rpc.h"
#include "session.h"

namespace qx::network {
namespace {

// Decodes and performs one request on the workstation's session.
bool Dispatch(rpc::Op op, ServiceClient& session, wire::Reader& in, wire::Writer& out) {
    // The list macro expands to one case per operation, so each name in it must be both an rpc::Op
    // value and a ServiceClient method. A number without a case answers false, which Serve reports
    // as malformed.
    switch (op) {
#define QX_RPC_CASE(name) \
    case rpc::Op::name: return rpc::Serve(&ServiceClient::name, session, in, out);
        QX_RPC_OPERATIONS(QX_RPC_CASE)
#undef QX_RPC_CASE
        default: return false;
    }
}

}  // namespace

DaemonServer::~DaemonServer() {
    // Shutting the sockets down wakes workers blocked in a receive; without it the joins could
    // wait on idle clients. The descriptors close last, when no worker is left.
    Stop();
    for (auto& w : workers_)
        if (w.thread.joinable()) w.thread.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    if (udpFd_ >= 0) ::close(udpFd_);
}

bool DaemonServer::Listen(const std::string& address, uint16_t port, std::string* error) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) {
        if (error) *error = "not an IPv4 address: " + address;
        return false;
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0) {
        if (error)
            *error = "cannot listen on " + address + ":" + std::to_string(port) + ": " +
                     std::strerror(errno);
        return false;
    }
    socklen_t len = sizeof addr;
    // With port 0 the system has chosen the number, so it is read back; addr then carries it into
    // the UDP bind, which tries for the same one.
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    udpFd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (udpFd_ < 0 || ::bind(udpFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        addr.sin_port = 0;  // the TCP port number is taken for UDP: any free one
        if (udpFd_ < 0 || ::bind(udpFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            if (error)
                *error = std::string("cannot bind the datagram port: ") + std::strerror(errno);
            return false;
        }
    }
    len = sizeof addr;
    getsockname(udpFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    udpPort_ = ntohs(addr.sin_port);
    return true;
}

void DaemonServer::ServeDatagrams() {
    uint8_t buf[2048];
    while (!stopping_) {
        pollfd p{udpFd_, POLLIN, 0};
        // The wait is limited to 200 ms so that stopping_ is noticed even when no datagram comes.
        if (::poll(&p, 1, 200) <= 0) continue;
        sockaddr_storage from{};
        socklen_t len = sizeof from;
        ssize_t n =
            ::recvfrom(udpFd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n > 0) OnDatagram(buf, size_t(n), &from, len);
    }
}

// "QXIP", token, u16 socket, IPX packet (or nothing: registration).
void DaemonServer::OnDatagram(const uint8_t* data, size_t size, const void* from,
                              unsigned fromLength) {
    constexpr size_t kHead = 4 + wire::kTokenSize + 2;
    if (size < kHead || !std::equal(data, data + 4, wire::kDatagramToDaemon)) return;
    size_t packetSize = size - kHead;
    if (packetSize != 0 && (packetSize < kIpxHeaderSize || packetSize > 576)) return;
    std::string token(reinterpret_cast<const char*>(data + 4), wire::kTokenSize);
    uint16_t socket = uint16_t(data[20] | data[21] << 8);
    std::lock_guard lock(mutex_);
    auto it = workstations_.find(token);
    if (it == workstations_.end()) return;
    std::lock_guard sessionLock(*it->second.lock);
    WorkstationSession& session = *it->second.session;
    std::array<uint8_t, 6> node{};
    if (!session.IpxNode(&node)) return;
    sockaddr_storage peer{};
    std::memcpy(&peer, from, std::min<size_t>(fromLength, sizeof peer));
    socklen_t peerLength = fromLength;
    int fd = udpFd_;
    session.GetEngine().Ipx().SetSink(
        node, [fd, peer, peerLength](const std::vector<uint8_t>& packet) {
            std::vector<uint8_t> out(wire::kDatagramToClient, wire::kDatagramToClient + 4);
            out.insert(out.end(), packet.begin(), packet.end());
            ::sendto(fd, out.data(), out.size(), MSG_DONTWAIT,
                     reinterpret_cast<const sockaddr*>(&peer), peerLength);
        });
    if (packetSize == 0) {
        ::sendto(udpFd_, wire::kDatagramAck, 4, MSG_DONTWAIT, static_cast<const sockaddr*>(from),
                 fromLength);
        return;
    }
    session.IpxSend(socket, std::vector<uint8_t>(data + kHead, data + size));
}

void DaemonServer::Run() {
    std::thread datagrams([this] { ServeDatagrams(); });
    // Out of descriptors (EMFILE/ENFILE) the pending connection stays in the queue and poll
    // reports it again at once: wait before trying again, longer each time, instead of spinning.
    constexpr int kFirstBackOffMs = 50, kLongestBackOffMs = 1000;
    int backOffMs = 0;
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        int n = ::poll(&p, 1, 200);
        if (n <= 0) continue;
        if (AcceptOne()) {
            backOffMs = 0;
            continue;
        }
        // errno is still the one from accept4, since AcceptOne returns at once when that fails.
        // Other errors go straight back to poll.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // The waits run 50, 100, 200, 400, 800 and then 1000 ms, slept in steps of 50 so that
            // a stop is not held up. A successful accept starts over.
            backOffMs = backOffMs ? std::min(2 * backOffMs, kLongestBackOffMs) : kFirstBackOffMs;
            for (int waited = 0; waited < backOffMs && !stopping_; waited += 50)
                ::usleep(50 * 1000);
        }
    }
    // Repeated here for a connection accepted after another thread's Stop had already gone through
    // the list.
    Stop();
    datagrams.join();
}

// Called with mutex_ held. That cannot deadlock, because the flag is set after Serve has returned,
// when the worker no longer needs the mutex.
void DaemonServer::JoinFinishedWorkers() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (*it->done) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

bool DaemonServer::AcceptOne() {
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return false;
    int one = 1;
    // Replies are often small, and Nagle's algorithm could hold them back.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::lock_guard lock(mutex_);
    JoinFinishedWorkers();
    if (clients_.size() >= limits_.maxConnections) {
        ::close(fd);  // above the cap: no thread, no buffer
        // A refused connection still counts as accepted, so Run does not back off.
        return true;
    }
    // Listed before its thread starts, so that Stop can reach it. The done flag is shared because
    // both the thread and the list entry use it.
    clients_.push_back(fd);
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({std::thread([this, fd, done] {
                            Serve(fd);
                            *done = true;
                        }),
                        done});
    return true;
}

void DaemonServer::Stop() {
    stopping_ = true;
    std::lock_guard lock(mutex_);
    // Shut down but not closed: the worker owns the descriptor and closes it itself.
    for (int fd : clients_) ::shutdown(fd, SHUT_RDWR);
}

void DaemonServer::Serve(int fd) {
    std::unique_ptr<WorkstationSession> session;
    std::mutex sessionLock;
    std::string token;
    std::vector<uint8_t> request;
    while (!stopping_ && wire::ReceiveFrame(fd, &request, limits_.frameTimeoutMs)) {
        wire::Reader in(request.data(), request.size());
        wire::Writer out;
        uint16_t opNumber = 0;
        if (!in.Int(&opNumber)) {
            out.Int<uint8_t>(wire::kMalformed);
        } else if (opNumber == uint16_t(rpc::Op::Hello)) {
            uint32_t version = 0;
            std::string logon;
            if (session || !in.Int(&version) || version != wire::kProtocolVersion ||
                !wire::Get(in, &logon) || !in.AtEnd()) {
                out.Int<uint8_t>(wire::kMalformed);
            } else {
                session = std::make_unique<WorkstationSession>(engine_, logon, int64_t(getpid()));
                std::vector<uint8_t> random = RandomBytes(wire::kTokenSize);
                token.assign(random.begin(), random.end());
                {
                    std::lock_guard lock(mutex_);
                    workstations_[token] = Workstation{session.get(), &sessionLock};
                }
                out.Int<uint8_t>(wire::kDone);
                out.Int<uint16_t>(udpPort_);
                out.Raw(random.data(), random.size());
            }
        } else if (!session) {
            out.Int<uint8_t>(wire::kNoHello);
        } else if (opNumber >= uint16_t(rpc::Op::End)) {
            out.Int<uint8_t>(wire::kUnknownOp);
        } else {
            bool ok = false;
            try {
                std::lock_guard lock(sessionLock);
                ok = Dispatch(rpc::Op(opNumber), *session, in, out);
            } catch (const std::exception&) {
                ok = false;
            }
            if (!ok) {
                out = wire::Writer();
                out.Int<uint8_t>(wire::kMalformed);
            }
        }
        if (!wire::SendFrame(fd, out.Bytes())) break;
    }
    {
        std::lock_guard lock(mutex_);
        workstations_.erase(token);
        clients_.remove(fd);
    }
    {
        std::lock_guard lock(sessionLock);
        std::array<uint8_t, 6> node{};
        if (session && session->IpxNode(&node)) engine_->Ipx().ClearSink(node);
        session.reset();  // ends the workstation's stations
    }
    ::close(fd);
}

}  // namespace qx::network
