// Loading the two service libraries at start-up, as the console's Windows ancestor loaded its
// DLLs: libqxnw.so first, then libqxdll16.so or else libqxnt16.so, from one directory; every
// entry fetched by name; a missing library or entry replaced by the console's stubs.
#pragma once

#include <string>
#include <vector>

#include "net/service_entries.h"
#include "ui/message_box.h"

namespace qx::net {

// File names of the libraries inside the library directory.
inline constexpr const char* kNetWareLibraryFile = "libqxnw.so";
inline constexpr const char* kNtLibraryFile = "libqxdll16.so";
inline constexpr const char* kNtVariantLibraryFile = "libqxnt16.so";

// Environment variable naming the directory to load the libraries from instead of the
// executable's own directory.
inline constexpr const char* kLibraryDirVariable = "QX_LIBRARY_DIR";

// Texts of the two warnings about an old NetWare library (they have no number of their own).
inline constexpr const char* kOldNetWareLibraryText =
    "Your QXNWDLL.DLL is out of date, please update to April 1997 edition or later.";
inline constexpr const char* kOldNetWareLibraryCaption = "QUORUMIX ERROR";
inline constexpr const char* kOutdatedNetWareLibraryText =
    "Your QXNWDLL.DLL is OUT of date, Please Update.";
inline constexpr const char* kOutdatedNetWareLibraryCaption = "QUORUMIX";

// The loaded libraries and their entry tables. Owns the library handles and closes them when
// freed or destroyed. The tables are always complete: absent entries are stubs.
class ServiceLibraries {
public:
    ServiceLibraries();  // nothing loaded: both tables are stubs
    ~ServiceLibraries();
    ServiceLibraries(const ServiceLibraries&) = delete;
    ServiceLibraries& operator=(const ServiceLibraries&) = delete;

    // Loads both libraries from `directory` (see LibraryDirectory()). Shows the NetWare
    // library's two warning boxes through `boxes` (owner: none) when its entries are old.
    void Load(const std::string& directory, ui::MessageBoxes& boxes);

    // Frees both libraries; the tables become stubs again. Also done by the destructor.
    void FreeAll();

    // Installs tables built by a test (no library is loaded). `netWarePresent` / `ntPresent`
    // say whether each table counts as a loaded library.
    void InstallForTest(const NetWareEntries& nw, bool netWarePresent, const NtEntries& nt,
                        bool ntPresent, bool ntVariant = false);

    bool NetWareLoaded() const { return netWareLoaded_; }
    bool NtLoaded() const { return ntLoaded_; }
    // The NT library that loaded is the NT variant (libqxnt16.so).
    bool NtLibraryIsNtVariant() const { return ntVariant_; }
    // The local machine's name as CallTestFunc gave it at load; empty without the entry.
    const std::string& LocalMachineName() const { return localMachineName_; }
    // Names of the entries that were missing from a loaded library (stubs in their place).
    const std::vector<std::string>& MissingEntries() const { return missing_; }

    const NetWareEntries& nw() const { return nw_; }
    const NtEntries& nt() const { return nt_; }

private:
    void LoadNetWare(const std::string& directory, ui::MessageBoxes& boxes);
    void LoadNt(const std::string& directory);

    void* netWareHandle_ = nullptr;
    void* ntHandle_ = nullptr;
    bool netWareLoaded_ = false;
    bool ntLoaded_ = false;
    bool ntVariant_ = false;
    std::string localMachineName_;
    std::vector<std::string> missing_;
    NetWareEntries nw_;
    NtEntries nt_;
};

// The directory to load the libraries from: $QX_LIBRARY_DIR when set and not empty, else the
// directory of the running executable.
std::string LibraryDirectory();

}  // namespace qx::net
