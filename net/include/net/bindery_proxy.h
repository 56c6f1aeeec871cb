// The bindery proxy: a change that the logged-in user lacks the rights for is handed to the
// metering NLM of the server, which performs it with its own rights. The request travels as
// NetWare request function 200 — one 420-byte request fragment, one 80-byte reply fragment:
//
//   0    1   request code: 0xE2 submit, 0xE3 poll for the result
//   1    1   0x23
//   2    2   operation code, little-endian (ProxyOperation)
//   4   48   name 1, zero-padded          52  48  name 2          100  48  name 3
//   148  2   type 1: object type as the bindery number, little-endian
//   150  2   type 2: member type, the same way
//   152  2   segment number, little-endian
//   154  1   more-segments flag   155  1  object or property flags   156  1  security
//   157 128  data 1               285 128 data 2
//   413  4   request stamp: seconds since 1 January 1970, little-endian;  417  3  zero
#pragma once

#include <array>
#include <cstdint>

#include "net/service_entries.h"
#include "net/window_hooks.h"

namespace qx::net {

inline constexpr std::size_t kProxyRequestSize = 420;
inline constexpr std::size_t kProxyReplySize = 80;
inline constexpr uint8_t kProxySubmit = 0xE2;  // request 226
inline constexpr uint8_t kProxyPoll = 0xE3;    // request 227
inline constexpr uint32_t kProxyPollIntervalMs = 112;

enum class ProxyOperation : uint16_t {
    CreateObject = 0x10,
    CreateProperty = 0x20,
    WritePropertyValue = 0x30,
    DeleteObject = 0x40,
    VerifyObjectPassword = 0x50,
    ChangeObjectPassword = 0x55,
    AddObjectToSet = 0x60,
    DeleteObjectFromSet = 0x65,
    DeleteProperty = 0x70,
    RenameObject = 0x80,
};

// The fields of one proxied operation; those an operation does not use stay zero/empty.
struct ProxyFields {
    ProxyOperation operation = ProxyOperation::CreateObject;
    const char* name1 = nullptr;
    const char* name2 = nullptr;
    const char* name3 = nullptr;
    uint16_t type1 = 0;  // as passed to the store (swapped form)
    uint16_t type2 = 0;
    uint16_t segment = 0;
    uint8_t more = 0;
    uint8_t flags = 0;
    uint8_t security = 0;
    const uint8_t* data1 = nullptr;  // 128 bytes, or null
    const uint8_t* data2 = nullptr;
    const char* text1 = nullptr;  // zero-padded to 128 bytes into data 1 (names, passwords)
    const char* text2 = nullptr;  // into data 2
};

using ProxyRequest = std::array<uint8_t, kProxyRequestSize>;

// RunProxyExchange's answer, without sending anything, for a name longer than 47 characters or
// a text longer than 127 (the NLM would otherwise act on a cut name).
inline constexpr uint16_t kProxyFieldTooLong = NWCC_FAILURE;

// The request of `fields` with the submit code and `stamp`. Names longer than 47 characters
// and texts longer than 127 are cut at the field.
ProxyRequest BuildProxyRequest(const ProxyFields& fields, uint32_t stamp);

// The exchange: refused when a field does not fit (kProxyFieldTooLong); one stamp (platform
// clock); submit 0xE2 (its code not examined); poll 0xE3 after 112 ms while the NLM answers
// 0x8950; on 0x0051 submit the same request again; any other code is the operation's result.
uint16_t RunProxyExchange(const NetWareEntries& nw, uint16_t conn, const ProxyFields& fields,
                          bool runningUnderOS2, WindowHooks& hooks);

}  // namespace qx::net
