// A realistic usage log for one server: uses of its licenses by its users over a span of
// days, with rejections, queueing and purges, uses over midnight and over New Year, in the
// byte order of the server's kind, from a fixed seed.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "loggen/meter_record.h"

namespace qx::loggen {

struct NamedId {
    std::string name;
    uint32_t id = 0;
};

struct GeneratorOptions {
    std::vector<NamedId> licenses;  // empty: 12 made-up licenses
    std::vector<NamedId> users;     // empty: 40 made-up users
    IdOrder order = IdOrder::MostSignificantFirst;
    uint64_t seed = 1;
    uint64_t records = 20000;     // total records (ignored when bytes > 0)
    uint64_t bytes = 0;           // total size in bytes
    int archives = 3;             // METER.001 … before METER.LOG
    std::time_t start = 0;        // first day (local midnight); 0 = 120 days before the end
    std::time_t end = 0;          // last day; 0 = today
    bool evenLicenseUse = false;  // every license equally used (else the first ones most)
};

// One log file's worth of records and the time its last record was written.
struct GeneratedFile {
    std::string name;  // "METER.001" … "METER.LOG"
    std::time_t lastWrite = 0;
    uint64_t records = 0;
};

// Writes the files into `directory` (created when missing). False with a reason in *error.
bool GenerateLog(const GeneratorOptions& options, const std::string& directory,
                 std::vector<GeneratedFile>* files, std::string* error);

// The made-up names used when none are given.
std::vector<NamedId> DefaultLicenses();
std::vector<NamedId> DefaultUsers();

}  // namespace qx::loggen
