#include "daemon_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "rpc.h"
#include "session.h"

namespace qx::network {
namespace {

// Decodes and performs one request on the workstation's session.
bool Dispatch(rpc::Op op, ServiceClient& session, wire::Reader& in, wire::Writer& out) {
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
    Stop();
    for (auto& t : workers_)
        if (t.joinable()) t.join();
    if (listenFd_ >= 0) ::close(listenFd_);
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
        if (error) *error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        return false;
    }
    socklen_t len = sizeof addr;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    return true;
}

void DaemonServer::Run() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        int n = ::poll(&p, 1, 200);
        if (n <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::lock_guard lock(mutex_);
        clients_.push_back(fd);
        workers_.emplace_back([this, fd] { Serve(fd); });
    }
}

void DaemonServer::Stop() {
    stopping_ = true;
    std::lock_guard lock(mutex_);
    for (int fd : clients_) ::shutdown(fd, SHUT_RDWR);
}

void DaemonServer::Serve(int fd) {
    std::unique_ptr<Session> session;
    std::vector<uint8_t> request;
    while (!stopping_ && wire::ReceiveFrame(fd, &request)) {
        wire::Reader in(request.data(), request.size());
        wire::Writer out;
        uint16_t opNumber = 0;
        if (!in.Int(&opNumber)) {
            out.Int<uint8_t>(wire::kMalformed);
        } else if (opNumber == uint16_t(rpc::Op::Hello)) {
            uint32_t version = 0;
            std::string logon;
            if (session || !in.Int(&version) || version != wire::kProtocolVersion || !wire::Get(in, &logon) ||
                !in.AtEnd()) {
                out.Int<uint8_t>(wire::kMalformed);
            } else {
                session = std::make_unique<Session>(engine_, logon, int64_t(getpid()));
                out.Int<uint8_t>(wire::kDone);
            }
        } else if (!session) {
            out.Int<uint8_t>(wire::kNoHello);
        } else if (opNumber >= uint16_t(rpc::Op::End)) {
            out.Int<uint8_t>(wire::kUnknownOp);
        } else {
            bool ok = false;
            try {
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
    session.reset();  // ends the workstation's stations
    std::lock_guard lock(mutex_);
    clients_.remove(fd);
    ::close(fd);
}

}  // namespace qx::network
