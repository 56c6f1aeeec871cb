// The one network client of a service library. Each library (libqxnw.so, libqxdll16.so,
// libqxnt16.so) keeps a single process-wide Client, opened at its first use from the requester
// configuration, and runs every entry's call on it under one lock.
#ifndef QX_SERVICE_CLIENT_HOLDER_H
#define QX_SERVICE_CLIENT_HOLDER_H

#include <cstdint>
#include <memory>
#include <mutex>

#include "network/client.h"
#include "service/boundary.h"

namespace qx::service {

class ClientHolder {
public:
    // Runs body(client) under the lock and answers its code. When the client cannot be opened
    // (no requester configuration, network or daemon unreachable), or body throws, the answer
    // is `failure`; the next call tries to open the client again.
    template <class Body>
    uint16_t With(uint16_t failure, Body&& body) noexcept {
        return Guarded(failure, [&]() -> uint16_t {
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            return body(Open());
        });
    }

private:
    network::Client& Open();  // throws when the client cannot be opened

    std::recursive_mutex mutex_;
    std::unique_ptr<network::Client> client_;
};

// This library's holder (one per shared library: the symbol is not exported).
ClientHolder& Workstation();

}  // namespace qx::service

#endif  // QX_SERVICE_CLIENT_HOLDER_H
