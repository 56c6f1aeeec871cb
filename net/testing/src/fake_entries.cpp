/*
 * Builds entry tables that lead back to a scripted fake. The table holds plain function pointers,
 * which cannot carry an object, so each call looks up the static `active` at that moment.
 * Constructors and destructors keep the fakes as a stack through `previous_`, so they must be
 * destroyed in reverse order of construction, and a table may only be called while a fake is
 * alive.
 */
#include "net/testing/fake_entries.h"

#include <algorithm>

namespace qx::net::testing {
namespace {

// The branch is needed because 255 cannot be static_cast to a pointer type.
template <typename Result>
Result Unscripted() {
    if constexpr (std::is_pointer_v<Result>)
        return nullptr;
    else
        return static_cast<Result>(255);
}

}  // namespace

// Each trampoline is a captureless generic lambda, converted to the entry's exact pointer type.
#define QX_ROUTE(Fake, name)                                     \
    table.name = [](auto... args) -> decltype(::name(args...)) { \
        Fake* fake = Fake::active;                               \
        fake->calls.emplace_back(#name);                         \
        if (fake->name) return fake->name(args...);              \
        return Unscripted<decltype(::name(args...))>();          \
    };
#define QX_ROUTE_NW(name) QX_ROUTE(FakeNetWare, name)
#define QX_ROUTE_NT(name) QX_ROUTE(FakeNt, name)

FakeNetWare* FakeNetWare::active = nullptr;
FakeNt* FakeNt::active = nullptr;

FakeNetWare::FakeNetWare() : previous_(active) {
    active = this;
    // Set as ordinary scripts, so swaps are still recorded and a test can replace them.
    NW_LongSwap = ReverseBytes32;
    NW_WordSwap = ReverseBytes16;
}

FakeNetWare::~FakeNetWare() { active = previous_; }

NetWareEntries FakeNetWare::Entries() const {
    NetWareEntries table;
    QX_NETWARE_ENTRIES(QX_ROUTE_NW)
    return table;
}

int FakeNetWare::Count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

FakeNt::FakeNt() : previous_(active) { active = this; }

FakeNt::~FakeNt() { active = previous_; }

NtEntries FakeNt::Entries() const {
    NtEntries table;
    QX_NT_ENTRIES(QX_ROUTE_NT)
    return table;
}

int FakeNt::Count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

}  // namespace qx::net::testing
