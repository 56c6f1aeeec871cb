// Calls of the ServiceClient interface as wire messages: the list of operations, and the two
// generic halves — Encode/Decode on the client side, Serve on the daemon side — derived from
// each member function's signature: value and const-reference parameters travel in, pointer
// parameters travel in (their current value) and back out, the result travels back.
#pragma once

#include <tuple>

#include "service_client.h"
#include "wire.h"

namespace qx::network::rpc {

// clang-format off
#define QX_RPC_OPERATIONS(X)                                                                      \
    X(IssueTicket) X(ResumeTicket) X(RevokeTicket)                                                \
    X(Servers) X(ServerConnections) X(RequesterVersion) X(Attach) X(Login) X(Logout) X(Detach)    \
    X(FreeConnectionSlot) X(ConnectionList) X(ConnectionNumber) X(ConnectionInformation)          \
    X(FileServerName) X(FileServerInformation) X(OSVersionInfo) X(IsDSServer) X(IsDSAuthenticated) \
    X(SendBroadcast) X(ReceivedBroadcasts)                                                        \
    X(CreateObject) X(DeleteObject) X(RenameObject) X(ScanObject) X(GetObjectName) X(GetObjectID) \
    X(CreateProperty) X(DeleteProperty) X(ScanProperty) X(ReadPropertyValue) X(WritePropertyValue) \
    X(AddObjectToSet) X(DeleteObjectFromSet) X(IsObjectInSet) X(VerifyObjectPassword)            \
    X(ChangeObjectPassword) X(ChangeObjectSecurity) X(ChangePropertySecurity)                     \
    X(GetBinderyAccessLevel) X(Request)                                                           \
    X(GetVolumeName) X(GetVolumeNumber) X(ParsePath) X(FileSearchInitialize) X(FileSearchContinue) \
    X(EraseFiles) X(ScanFileInformation) X(ScanDirectoryInformation) X(CreateDirectory)           \
    X(AfpSupported) X(AfpGetEntryID) X(AfpGetFileInformation)                                     \
    X(OpenRegistry) X(RegLogonName) X(RemoveLocalRegistryData) X(RegDeInit) X(RegConnectedServers) X(RegCreateObject)  \
    X(RegDeleteObject) X(RegRenameObject) X(RegScanObject) X(RegGetObjectName) X(RegGetObjectID)  \
    X(RegCreateProperty) X(RegDeleteProperty) X(RegScanProperty) X(RegReadPropertyValue)          \
    X(RegWritePropertyValue) X(RegAddObjectToSet) X(RegDeleteObjectFromSet) X(RegIsObjectInSet)  \
    X(RegVerifyObjectPassword) X(RegChangeObjectPassword) X(RegGetBinderyAccessLevel)            \
    X(MsNetDomains) X(MsNetServers) X(MsUsers)                                                    \
    X(IpxInitialize) X(IpxOpenSocket) X(IpxCloseSocket) X(IpxLocalAddress) X(IpxSend)            \
    X(IpxReceive) X(IpxGetLocalTarget)                                                           \
    X(IssueNtTicket) X(ResumeNtTicket) X(CreateUser) X(RegCreateUser)
// clang-format on

enum class Op : uint16_t {
    // The names after it are numbered by their place in the list: IssueTicket is 1, ResumeTicket
    // 2, RevokeTicket 3. Inserting or reordering an entry renumbers those behind it, so client and
    // daemon must be built from the same list.
    Hello = 0,  // u32 protocol version, text logon name; must come first
#define QX_RPC_ENUM(name) name,
    QX_RPC_OPERATIONS(QX_RPC_ENUM)
#undef QX_RPC_ENUM
        End
};

// What a parameter type travels as.
template <typename A>
using Stored = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<A>>>;
// Only a pointer parameter travels back. A non-const reference would go in as a value and its
// changes would be lost, so an operation must return data through pointers.
template <typename A>
inline constexpr bool kIsOut = std::is_pointer_v<std::remove_cvref_t<A>>;

// The answer a call gives when the daemon cannot be reached or answers nonsense.
inline constexpr Code kTransportFailure = 0x88FF;
// Only a Code result can name the failure. Other results come back value-initialized, so a failed
// call returning a vector looks the same as one that found nothing.
template <typename R>
R TransportFailure() {
    if constexpr (std::is_same_v<R, Code>)
        return kTransportFailure;
    else if constexpr (std::is_void_v<R>)
        return;
    else
        return R{};
}

// ----- daemon side ------------------------------------------------------------------------------

template <typename C, typename R, typename... A, size_t... I>
bool ServeImpl(R (C::*method)(A...), ServiceClient& target, wire::Reader& in, wire::Writer& out,
               std::index_sequence<I...>) {
    std::tuple<Stored<A>...> args{};
    // The && fold reads left to right, which matches the order in which Call wrote the arguments,
    // and stops at the first one that cannot be read.
    bool ok = (wire::Get(in, &std::get<I>(args)) && ...);
    if constexpr (sizeof...(A) == 0) ok = true;
    // Bytes left over mean the two sides disagree about the signature. The method is then not run
    // and nothing has been written to `out`.
    if (!ok || !in.AtEnd()) return false;
    // Stored dropped the pointer from the type, so the tag carries the declared parameter type to
    // choose between address and const reference. A pointer parameter therefore never arrives null
    // here, even when the client passed null.
    auto pass = [](auto& stored, auto tag) -> decltype(auto) {
        using Param = typename decltype(tag)::type;
        if constexpr (kIsOut<Param>)
            return &stored;
        else
            return static_cast<const std::remove_cvref_t<decltype(stored)>&>(stored);
    };
    // The reply is laid out as status, result, then the pointer parameters in declaration order.
    // For a method Code f(ConnId, uint16_t*, std::string*) that is status, Code, number, text;
    // Call must read it in just this order.
    out.Int<uint8_t>(wire::kDone);
    if constexpr (std::is_void_v<R>) {
        (target.*method)(pass(std::get<I>(args), std::type_identity<A>{})...);
    } else {
        R result = (target.*method)(pass(std::get<I>(args), std::type_identity<A>{})...);
        wire::Put(out, result);
    }
    ((kIsOut<A> ? wire::Put(out, std::get<I>(args)) : void()), ...);
    return true;
}

// Expects the operation number to have been taken from `in` already, since reading starts at the
// first argument. False means the arguments did not fit the signature and the method was not
// called.
template <typename C, typename R, typename... A>
bool Serve(R (C::*method)(A...), ServiceClient& target, wire::Reader& in, wire::Writer& out) {
    return ServeImpl(method, target, in, out, std::index_sequence_for<A...>{});
}

// ----- client side ------------------------------------------------------------------------------

template <typename A, typename P>
void PutArgument(wire::Writer& w, const P& p) {
    if constexpr (kIsOut<A>) {
        // A null pointer still sends a default value, because the daemon reads one field for each
        // parameter and would misread those behind a gap.
        if (p)
            wire::Put(w, *p);
        else
            wire::Put(w, Stored<A>{});
    } else {
        // The cast makes the signature, not the caller's argument, decide the encoding: an int
        // passed for a uint16_t parameter goes out as a uint16_t.
        wire::Put(w, static_cast<const Stored<A>&>(p));
    }
}

template <typename A, typename P>
bool GetOutput(wire::Reader& r, P& p) {
    if constexpr (kIsOut<A>) {
        // Reading into a local first leaves the caller's variable untouched when this field cannot
        // be read. The field is consumed even if the caller passed null, so the next output starts
        // at the right place.
        Stored<A> value{};
        if (!wire::Get(r, &value)) return false;
        if (p) *p = std::move(value);
    }
    return true;
}

// `exchange` sends the request bytes and fills the reply bytes; false on transport failure.
template <typename Exchange, typename C, typename R, typename... A, typename... P>
R Call(Exchange&& exchange, Op op, R (C::*)(A...), P&&... params) {
    wire::Writer w;
    // The operation number leads the request so that the receiver can pick the method before it
    // decodes any argument.
    w.Int<uint16_t>(uint16_t(op));
    (PutArgument<A>(w, params), ...);
    std::vector<uint8_t> reply;
    if (!exchange(w.Bytes(), &reply)) return TransportFailure<R>();
    wire::Reader r(reply.data(), reply.size());
    uint8_t status = 0;
    // Any status other than kDone ends the call before an output is touched, so the caller's
    // variables keep the values they had.
    if (!r.Int(&status) || status != wire::kDone) return TransportFailure<R>();
    // A void call has no result to carry a failure: if an output cannot be read, the fold stops
    // and the remaining variables keep their old values.
    if constexpr (std::is_void_v<R>) {
        (GetOutput<A>(r, params) && ...);
        return;
    } else {
        R result{};
        if (!wire::Get(r, &result)) return TransportFailure<R>();
        // Outputs are assigned one by one, so when the second of three cannot be read the first
        // has already changed. After a transport failure the caller must not rely on any of them.
        if (!(GetOutput<A>(r, params) && ...) || !r.AtEnd()) return TransportFailure<R>();
        return result;
    }
}

}  // namespace qx::network::rpc
