// The caller's fragment lists ({address, size} pairs: NWFragment of NW_Request, ECBFragment of
// an event control block), gathered into one buffer and scattered back in order.
#ifndef QX_SERVICE_FRAGMENTS_H
#define QX_SERVICE_FRAGMENTS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qx::service {

// True when every fragment that has bytes has an address.
template <class Fragment>
bool FragmentsAddressed(const Fragment* fragments, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (fragments[i].size && !fragments[i].address) return false;
    return true;
}

template <class Fragment>
std::size_t FragmentBytes(const Fragment* fragments, std::size_t count) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) total += fragments[i].size;
    return total;
}

template <class Fragment>
std::vector<uint8_t> GatherFragments(const Fragment* fragments, std::size_t count) {
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i < count; ++i) {
        auto* p = static_cast<const uint8_t*>(fragments[i].address);
        bytes.insert(bytes.end(), p, p + fragments[i].size);
    }
    return bytes;
}

// Copies bytes over the fragments in order; answers false when they did not all fit.
template <class Fragment>
bool ScatterFragments(Fragment* fragments, std::size_t count, const std::vector<uint8_t>& bytes) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < count && at < bytes.size(); ++i) {
        std::size_t n = std::min<std::size_t>(fragments[i].size, bytes.size() - at);
        std::memcpy(fragments[i].address, bytes.data() + at, n);
        at += n;
    }
    return at == bytes.size();
}

}  // namespace qx::service

#endif  // QX_SERVICE_FRAGMENTS_H
