// The wire protocol between the remote client and qxnetd.
//
// Frames: a 4-byte little-endian length (at most kMaxFrame) followed by that many bytes.
// Request: u16 operation (rpc.h), then the call's arguments in order. Reply: u8 status (0 done,
// 1 malformed request, 2 unknown operation, 3 no hello yet), then the call's result and its
// output arguments. Values: integers little-endian (size_t as u64), bool one byte 0/1, text as
// u32 length + bytes (at most kMaxText), byte arrays raw, vectors as u32 count + items (at most
// kMaxItems), records field by field. Every field is checked on reading: a short, long or
// out-of-range message is refused, never acted on.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "network/types.h"

namespace qx::network::wire {

inline constexpr uint32_t kMaxFrame = 1u << 20;
inline constexpr uint32_t kMaxText = 64 * 1024;
inline constexpr uint32_t kMaxItems = 65536;
inline constexpr uint32_t kProtocolVersion = 1;

// Hello's reply: status, u16 the daemon's UDP port, the session token.
inline constexpr size_t kTokenSize = 16;
// IPX datagrams over UDP. To the daemon: "QXIP", token, u16 source socket (little-endian), the
// IPX packet (none: registers the sender, answered by "QXIA"). To the workstation: "QXID",
// the IPX packet.
inline constexpr uint8_t kDatagramToDaemon[4] = {'Q', 'X', 'I', 'P'};
inline constexpr uint8_t kDatagramAck[4] = {'Q', 'X', 'I', 'A'};
inline constexpr uint8_t kDatagramToClient[4] = {'Q', 'X', 'I', 'D'};

enum Status : uint8_t { kDone = 0, kMalformed = 1, kUnknownOp = 2, kNoHello = 3 };

class Writer {
public:
    void Raw(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        buf_.insert(buf_.end(), b, b + n);
    }
    template <typename T>
    void Int(T v) {
        for (size_t i = 0; i < sizeof(T); ++i) buf_.push_back(uint8_t(uint64_t(v) >> (8 * i)));
    }
    std::vector<uint8_t>& Bytes() { return buf_; }

private:
    std::vector<uint8_t> buf_;
};

class Reader {
public:
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    bool Raw(void* out, size_t n) {
        if (!ok_ || n > n_ - pos_) return ok_ = false;
        std::memcpy(out, p_ + pos_, n);
        pos_ += n;
        return true;
    }
    template <typename T>
    bool Int(T* v) {
        uint8_t b[sizeof(T)];
        if (!Raw(b, sizeof(T))) return false;
        uint64_t x = 0;
        for (size_t i = 0; i < sizeof(T); ++i) x |= uint64_t(b[i]) << (8 * i);
        *v = T(x);
        return true;
    }
    bool Fail() { return ok_ = false; }
    bool AtEnd() const { return ok_ && pos_ == n_; }
    bool Ok() const { return ok_; }

private:
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// ----- values ----------------------------------------------------------------------------------

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsByteArray : std::false_type {};
template <size_t N>
struct IsByteArray<std::array<uint8_t, N>> : std::true_type {};
template <typename T>
struct IsPair : std::false_type {};
template <typename A, typename B>
struct IsPair<std::pair<A, B>> : std::true_type {};

// Records: the fields each record travels with, in order.
// clang-format off
template <typename F> void Fields(ServerSummary& s, F f) { f(s.name); f(s.kind); f(s.networkNumber); f(s.node); f(s.meteringLoaded); f(s.domain); }
template <typename F> void Fields(StationEntry& s, F f) { f(s.station); f(s.objectName); f(s.objectType); f(s.objectId); f(s.loginTime); f(s.processId); }
template <typename F> void Fields(ConnectionInfo& s, F f) { f(s.objectName); f(s.objectType); f(s.objectId); f(s.loginTime); }
template <typename F> void Fields(FileServerInfo& s, F f) { f(s.name); f(s.majorVersion); f(s.minorVersion); f(s.revision); f(s.maxConnections); f(s.maxConnectionsUsed); f(s.connectionsInUse); f(s.numberOfVolumes); }
template <typename F> void Fields(ObjectEntry& s, F f) { f(s.id); f(s.name); f(s.type); f(s.hasProperties); f(s.flags); f(s.security); }
template <typename F> void Fields(PropertyEntry& s, F f) { f(s.name); f(s.flags); f(s.security); f(s.hasValue); f(s.moreProperties); }
template <typename F> void Fields(Segment& s, F f) { f(s.data); f(s.more); f(s.flags); }
template <typename F> void Fields(Broadcast& s, F f) { f(s.fromStation); f(s.text); f(s.time); }
template <typename F> void Fields(FileEntry& s, F f) { f(s.name); f(s.attributes); f(s.size); f(s.lastWriteDate); f(s.lastWriteTime); f(s.creationDate); }
template <typename F> void Fields(SearchContext& s, F f) { f(s.volume); f(s.dirId); f(s.sequence); }
template <typename F> void Fields(ParsedPath& s, F f) { f(s.server); f(s.conn); f(s.volume); f(s.dirPath); }
template <typename F> void Fields(AfpInfo& s, F f) { f(s.entryId); f(s.parentId); f(s.attributes); f(s.dataForkLength); f(s.resourceForkLength); f(s.finderInfo); f(s.longName); f(s.shortName); }
template <typename F> void Fields(IpxAddress& s, F f) { f(s.network); f(s.node); f(s.socket); }
// clang-format on

template <typename T>
concept Record = requires(T& t) {
    Fields(t, [](auto&) {});
};

template <typename T>
void Put(Writer& w, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        w.Int<uint8_t>(v ? 1 : 0);
    } else if constexpr (std::is_same_v<T, ServerKind>) {
        w.Int<uint8_t>(uint8_t(v));
    } else if constexpr (std::is_same_v<T, size_t>) {
        w.Int<uint64_t>(v);
    } else if constexpr (std::is_integral_v<T>) {
        w.Int<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.Int<uint32_t>(uint32_t(v.size()));
        w.Raw(v.data(), v.size());
    } else if constexpr (IsByteArray<T>::value) {
        w.Raw(v.data(), v.size());
    } else if constexpr (IsVector<T>::value) {
        w.Int<uint32_t>(uint32_t(v.size()));
        for (const auto& item : v) Put(w, item);
    } else if constexpr (IsPair<T>::value) {
        Put(w, v.first);
        Put(w, v.second);
    } else {
        static_assert(Record<T>, "no wire form for this type");
        Fields(const_cast<T&>(v), [&](auto& field) { Put(w, field); });
    }
}

template <typename T>
bool Get(Reader& r, T* v) {
    if constexpr (std::is_same_v<T, bool>) {
        uint8_t b = 0;
        if (!r.Int(&b) || b > 1) return r.Fail();
        *v = b == 1;
        return true;
    } else if constexpr (std::is_same_v<T, ServerKind>) {
        uint8_t b = 0;
        if (!r.Int(&b) || b > uint8_t(ServerKind::NT)) return r.Fail();
        *v = ServerKind(b);
        return true;
    } else if constexpr (std::is_same_v<T, size_t>) {
        uint64_t x = 0;
        if (!r.Int(&x)) return false;
        *v = size_t(x);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return r.Int(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        uint32_t n = 0;
        if (!r.Int(&n) || n > kMaxText) return r.Fail();
        v->resize(n);
        return r.Raw(v->data(), n);
    } else if constexpr (IsByteArray<T>::value) {
        return r.Raw(v->data(), v->size());
    } else if constexpr (IsVector<T>::value) {
        uint32_t n = 0;
        if (!r.Int(&n) || n > kMaxItems) return r.Fail();
        v->clear();
        v->reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            typename T::value_type item{};
            if (!Get(r, &item)) return false;
            v->push_back(std::move(item));
        }
        return true;
    } else if constexpr (IsPair<T>::value) {
        return Get(r, &v->first) && Get(r, &v->second);
    } else {
        static_assert(Record<T>, "no wire form for this type");
        bool ok = true;
        Fields(*v, [&](auto& field) { ok = ok && Get(r, &field); });
        return ok;
    }
}

// ----- frames over a socket ---------------------------------------------------------------------

// Blocking; false on a closed or broken connection or an oversized frame.
bool SendFrame(int fd, const std::vector<uint8_t>& payload);
// Receives one frame. The payload grows as its bytes arrive (a header announcing 1 MiB costs
// nothing until the bytes come). frameTimeoutMs >= 0: once the first byte of a frame has come, the
// whole frame must follow within that time, else false (a peer idling in a half-sent frame).
// Waiting for a frame to begin is not limited.
bool ReceiveFrame(int fd, std::vector<uint8_t>* payload, int frameTimeoutMs = -1);

}  // namespace qx::network::wire
