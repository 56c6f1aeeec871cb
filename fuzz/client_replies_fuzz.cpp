// Fuzz harness: the workstation's decoding of qxnetd's replies.
//
// The remote client sends every call through rpc::Call and decodes the daemon's reply with it.
// The input's first two bytes choose the call (little-endian, modulo the number of calls), the
// rest is the daemon's reply to it. Every call is made with default arguments, its output
// arguments given, so that each result and output decoder runs on the reply.
#include <cstdlib>
#include <tuple>
#include <vector>

#include "rpc.h"

namespace {

using namespace qx::network;

template <typename C, typename R, typename... A, size_t... I>
void CallWithReply(rpc::Op op, R (C::*method)(A...), const std::vector<uint8_t>& reply,
                   std::index_sequence<I...>) {
    std::tuple<rpc::Stored<A>...> args{};
    auto exchange = [&reply](const std::vector<uint8_t>&, std::vector<uint8_t>* out) {
        *out = reply;
        return true;
    };
    auto pass = [](auto& stored, auto tag) -> decltype(auto) {
        using Param = typename decltype(tag)::type;
        if constexpr (rpc::kIsOut<Param>)
            return &stored;
        else
            return static_cast<const std::remove_cvref_t<decltype(stored)>&>(stored);
    };
    (void)pass;
    if constexpr (std::is_void_v<R>)
        rpc::Call(exchange, op, method, pass(std::get<I>(args), std::type_identity<A>{})...);
    else
        (void)rpc::Call(exchange, op, method, pass(std::get<I>(args), std::type_identity<A>{})...);
}

template <typename C, typename R, typename... A>
void CallWithReply(rpc::Op op, R (C::*method)(A...), const std::vector<uint8_t>& reply) {
    CallWithReply(op, method, reply, std::index_sequence_for<A...>{});
}

using Decoder = void (*)(const std::vector<uint8_t>& reply);

constexpr Decoder kDecoders[] = {
#define QX_RPC_DECODER(name)                                       \
    [](const std::vector<uint8_t>& reply) {                        \
        CallWithReply(rpc::Op::name, &ServiceClient::name, reply); \
    },
    QX_RPC_OPERATIONS(QX_RPC_DECODER)
#undef QX_RPC_DECODER
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t call = size_t(data[0] | data[1] << 8) % std::size(kDecoders);
    kDecoders[call](std::vector<uint8_t>(data + 2, data + size));
    return 0;
}
