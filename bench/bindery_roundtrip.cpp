// Round trips of NW_ReadPropertyValue and NW_WritePropertyValue through libqxnw.so, on an
// embedded network and through qxnetd on loopback. Each mode loads its own instance of the
// library (a copy under another name), since a library keeps one network client per process.
//
// Run: <build>/bin/bench_bindery_roundtrip
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "qxnw.h"
#include "support/test_network.h"

namespace {

namespace fs = std::filesystem;

// Times property reads and writes through two separately loaded copies of one library, so the cost
// of the two transports can be compared. The first benchmark to run builds a shared Setup: a test
// network, then one logged-in Workstation per mode. Each benchmark passes its workstation to a
// common Read or Write loop, which calls the library through function pointers. Setup finishes
// before the timed loop is entered, so copying, loading and logging in are not measured.
constexpr const char* kObject = "BENCH_PROFILE";
constexpr uint16_t kProfileType = 0x290C;
constexpr const char* kProperty = "IDENTIFICATION";

// Changes the environment of the whole process, so values set for one workstation stay until the
// next call replaces or unsets them. The marker kUnset removes a variable instead of setting it.
void Apply(const qx::netware::testing::Environment& env) {
    for (const auto& [k, v] : env) {
        if (v == qx::testing::kUnset)
            unsetenv(k.c_str());
        else
            setenv(k.c_str(), v.c_str(), 1);
    }
}

// One instance of the library, logged in as SUPERVISOR on ALPHA, with a profile to work on.
struct Workstation {
    void* handle = nullptr;
    // decltype takes the signature from the header without calling the function, so the pointer
    // type keeps in step with the declaration.
    decltype(&NW_ReadPropertyValue) read = nullptr;
    decltype(&NW_WritePropertyValue) write = nullptr;
    uint16_t conn = 0;

    Workstation(const fs::path& copy, const qx::netware::testing::Environment& env) {
        fs::copy_file(QX_LIBQXNW, copy, fs::copy_options::overwrite_existing);
        // The copy's own path makes the loader map a separate instance with its own globals.
        // RTLD_LOCAL keeps its symbols out of the global scope, so they are looked up through this
        // handle.
        handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) throw std::runtime_error(dlerror());
        read = reinterpret_cast<decltype(read)>(dlsym(handle, "NW_ReadPropertyValue"));
        write = reinterpret_cast<decltype(write)>(dlsym(handle, "NW_WritePropertyValue"));
        auto attach = reinterpret_cast<decltype(&NW_AttachToFileServer)>(
            dlsym(handle, "NW_AttachToFileServer"));
        auto login = reinterpret_cast<decltype(&NW_LoginToFileServer)>(
            dlsym(handle, "NW_LoginToFileServer"));
        auto create =
            reinterpret_cast<decltype(&NW_CreateObject)>(dlsym(handle, "NW_CreateObject"));
        auto property =
            reinterpret_cast<decltype(&NW_CreateProperty)>(dlsym(handle, "NW_CreateProperty"));
        Apply(env);  // read by the instance at its first call
        // Login runs only if attach succeeded, because it needs the connection number attach
        // stores in conn.
        if (attach("ALPHA", 0, &conn) != 0 || login(conn, "SUPERVISOR", 0x0100, "") != 0)
            throw std::runtime_error("cannot log in to ALPHA");
        create(conn, kObject, kProfileType, 0, 0x31);
        property(conn, kObject, kProfileType, kProperty, 0, 0x31);
        uint8_t data[128] = {};
        // Gives the property a value up front, so the read benchmarks work even when no write
        // benchmark has run.
        if (write(conn, kObject, kProfileType, kProperty, 1, data, 0) != 0)
            throw std::runtime_error("cannot write the profile");
    }
};

struct Setup {
    // Declared first and therefore destroyed last: its root folder holds the library copies the
    // workstations load.
    std::unique_ptr<qx::netware::testing::TestNetwork> network;
    std::unique_ptr<Workstation> embedded, shared;

    Setup() {
        network = std::make_unique<qx::netware::testing::TestNetwork>(
            qx::netware::testing::SmallNetwork());
        // Must be complete before the next workstation is built, as that one applies its own
        // environment to the same process.
        embedded = std::make_unique<Workstation>(network->Root() / "libqxnw_embedded.so",
                                                 network->Embedded());
        shared = std::make_unique<Workstation>(network->Root() / "libqxnw_shared.so",
                                               network->Shared(QX_QXNETD));
    }
};

Setup& TheSetup() {
    // Built on the first call and then shared by all four benchmarks, whichever a filter selects.
    static Setup setup;
    return setup;
}

void Read(benchmark::State& state, Workstation& w) {
    uint8_t data[128], more = 0, flags = 0;
    for (auto _ : state) {
        uint16_t code = w.read(w.conn, kObject, kProfileType, kProperty, 1, data, &more, &flags);
        if (code != 0) state.SkipWithError("read failed");
        // Makes the compiler treat the buffer as used.
        benchmark::DoNotOptimize(data);
    }
}

void Write(benchmark::State& state, Workstation& w) {
    uint8_t data[128] = {};
    for (auto _ : state) {
        // Each write carries different data from the one before: the first sends 1 over the
        // initial 0, and after 255 the byte wraps to 0.
        ++data[0];
        if (w.write(w.conn, kObject, kProfileType, kProperty, 1, data, 0) != 0)
            state.SkipWithError("write failed");
    }
}

void BM_ReadPropertyValue_Embedded(benchmark::State& s) { Read(s, *TheSetup().embedded); }
void BM_WritePropertyValue_Embedded(benchmark::State& s) { Write(s, *TheSetup().embedded); }
void BM_ReadPropertyValue_Qxnetd(benchmark::State& s) { Read(s, *TheSetup().shared); }
void BM_WritePropertyValue_Qxnetd(benchmark::State& s) { Write(s, *TheSetup().shared); }

BENCHMARK(BM_ReadPropertyValue_Embedded);
BENCHMARK(BM_WritePropertyValue_Embedded);
BENCHMARK(BM_ReadPropertyValue_Qxnetd);
BENCHMARK(BM_WritePropertyValue_Qxnetd);

}  // namespace

BENCHMARK_MAIN();
