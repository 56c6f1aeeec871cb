// Loading the service libraries: dlopen by file name from the library directory, dlsym of every
// entry by name, stubs for whatever is missing.
#include "net/library_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace qx::net {
namespace {

void* OpenLibrary(const std::string& directory, const char* file) {
    std::string path = (std::filesystem::path(directory) / file).string();
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// Fetches every entry of a table by name; a missing entry keeps the stub already in the table
// and is noted in `missing`.
template <typename Entry>
void FetchEntry(void* handle, const char* name, Entry& entry, std::vector<std::string>& missing) {
    if (void* address = dlsym(handle, name))
        entry = reinterpret_cast<Entry>(address);
    else
        missing.emplace_back(name);
}

}  // namespace

ServiceLibraries::ServiceLibraries() : nw_(StubNetWareEntries()), nt_(StubNtEntries()) {}

ServiceLibraries::~ServiceLibraries() { FreeAll(); }

void ServiceLibraries::Load(const std::string& directory, ui::MessageBoxes& boxes) {
    FreeAll();
    LoadNetWare(directory, boxes);
    LoadNt(directory);
}

void ServiceLibraries::LoadNetWare(const std::string& directory, ui::MessageBoxes& boxes) {
    netWareHandle_ = OpenLibrary(directory, kNetWareLibraryFile);
    if (!netWareHandle_) return;  // absent: the stub table stays, NT mode is forced later
    netWareLoaded_ = true;

#define QX_FETCH_NW(name) FetchEntry(netWareHandle_, #name, nw_.name, missing_);
    QX_NETWARE_ENTRIES(QX_FETCH_NW)
#undef QX_FETCH_NW

    if (!dlsym(netWareHandle_, "NW_GetOSVersionInfo")) {
        boxes.Show({.text = kOldNetWareLibraryText,
                    .caption = kOldNetWareLibraryCaption,
                    .icon = ui::MessageIcon::Warning});
    }
    // The edition marker is only looked up, never called.
    if (!dlsym(netWareHandle_, "NW_DLL_VERSION")) {
        missing_.emplace_back("NW_DLL_VERSION");
        boxes.Show({.text = kOutdatedNetWareLibraryText,
                    .caption = kOutdatedNetWareLibraryCaption,
                    .icon = ui::MessageIcon::Error});
    }
}

void ServiceLibraries::LoadNt(const std::string& directory) {
    ntHandle_ = OpenLibrary(directory, kNtLibraryFile);
    if (!ntHandle_) {
        ntHandle_ = OpenLibrary(directory, kNtVariantLibraryFile);
        ntVariant_ = ntHandle_ != nullptr;
    }
    if (!ntHandle_) return;  // absent: every entry stays the stub, no machine name
    ntLoaded_ = true;

#define QX_FETCH_NT(name) FetchEntry(ntHandle_, #name, nt_.name, missing_);
    QX_NT_ENTRIES(QX_FETCH_NT)
#undef QX_FETCH_NT

    // The hooks are looked up but never called.
    NtEntries stubs = StubNtEntries();
    nt_.InitHook = stubs.InitHook;
    nt_.KillHook = stubs.KillHook;

    if (dlsym(ntHandle_, "CallTestFunc")) {
        char in[2] = "a";
        std::array<char, 256> out{};
        nt_.CallTestFunc(in, out.data());
        out.back() = '\0';
        localMachineName_ = out.data();
    }
}

void ServiceLibraries::FreeAll() {
    nw_ = StubNetWareEntries();
    nt_ = StubNtEntries();
    if (netWareHandle_) dlclose(netWareHandle_);
    if (ntHandle_) dlclose(ntHandle_);
    netWareHandle_ = ntHandle_ = nullptr;
    netWareLoaded_ = ntLoaded_ = ntVariant_ = false;
    localMachineName_.clear();
    missing_.clear();
}

void ServiceLibraries::InstallForTest(const NetWareEntries& nw, bool netWarePresent,
                                      const NtEntries& nt, bool ntPresent, bool ntVariant) {
    FreeAll();
    nw_ = nw;
    nt_ = nt;
    netWareLoaded_ = netWarePresent;
    ntLoaded_ = ntPresent;
    ntVariant_ = ntPresent && ntVariant;
}

std::string LibraryDirectory() {
    if (const char* dir = std::getenv(kLibraryDirVariable); dir && *dir) return dir;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

}  // namespace qx::net
