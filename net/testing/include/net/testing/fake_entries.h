// Fake tables of the service libraries' entries for tests. Each entry of FakeNetWare / FakeNt is
// a std::function a test sets to script the entry; the table from Entries() routes every call to
// the fake that is active (the one constructed last), records the entry's name, and answers 255
// for an entry the test left unset (NW_LongSwap / NW_WordSwap reverse the bytes by default).
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "net/service_entries.h"

namespace qx::net::testing {

#define QX_FAKE_MEMBER(name) std::function<std::remove_pointer_t<decltype(&::name)>> name;

class FakeNetWare {
public:
    FakeNetWare();
    ~FakeNetWare();
    FakeNetWare(const FakeNetWare&) = delete;
    FakeNetWare& operator=(const FakeNetWare&) = delete;

    NetWareEntries Entries() const;
    // How often the entry `name` was called.
    int Count(const std::string& name) const;

    QX_NETWARE_ENTRIES(QX_FAKE_MEMBER)

    std::vector<std::string> calls;  // entry names in call order
    static FakeNetWare* active;

private:
    FakeNetWare* previous_;
};

class FakeNt {
public:
    FakeNt();
    ~FakeNt();
    FakeNt(const FakeNt&) = delete;
    FakeNt& operator=(const FakeNt&) = delete;

    NtEntries Entries() const;
    int Count(const std::string& name) const;

    QX_NT_ENTRIES(QX_FAKE_MEMBER)

    std::vector<std::string> calls;
    static FakeNt* active;

private:
    FakeNt* previous_;
};

#undef QX_FAKE_MEMBER

}  // namespace qx::net::testing
