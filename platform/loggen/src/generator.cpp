#include "loggen/generator.h"

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "files/file_access.h"

namespace qx::loggen {
namespace {

namespace fs = std::filesystem;

// The records of a file are gathered and written out in pieces of about 4 MB.
constexpr size_t kBufferSize = 1u << 22;

std::tm LocalTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// tm_mon counts from 0, so January becomes 1. This also keeps a real stamp from being all zero,
// which means absent.
MinuteStamp StampOf(const std::tm& tm) {
    return {static_cast<int8_t>(tm.tm_mon + 1), static_cast<int8_t>(tm.tm_mday),
            static_cast<int8_t>(tm.tm_hour), static_cast<int8_t>(tm.tm_min)};
}

// What the log holds and how it is laid out: the names and IDs, the span of days, the number of
// records (or bytes) and how they are spread over the files.
struct LogPlan {
    std::vector<NamedId> licenses;
    std::vector<NamedId> users;
    std::time_t start = 0, end = 0;
    uint64_t targetRecords = 0;  // UINT64_MAX when a size in bytes is the target
    uint64_t targetBytes = 0;    // 0 when a number of records is the target
    double step = 0;             // the mean time between two records, in seconds
    int fileCount = 1;           // the archives and METER.LOG
    uint64_t perFile = 0;        // records in each archive
};

LogPlan PlanLog(const GeneratorOptions& options) {
    LogPlan plan;
    plan.licenses = options.licenses.empty() ? DefaultLicenses() : options.licenses;
    plan.users = options.users.empty() ? DefaultUsers() : options.users;
    plan.end = options.end ? options.end : std::time(nullptr);
    plan.start = options.start ? options.start : plan.end - 120 * 86400;
    if (plan.start >= plan.end) plan.start = plan.end - 86400;
    plan.targetRecords = options.bytes ? UINT64_MAX : std::max<uint64_t>(options.records, 1);
    plan.targetBytes = options.bytes;
    // Spread the records evenly over the span; a byte target estimates 31 bytes a record.
    const uint64_t estimate = options.bytes ? options.bytes / 31 + 1 : plan.targetRecords;
    plan.step = double(plan.end - plan.start) / double(estimate);
    plan.fileCount = options.archives + 1;
    plan.perFile = estimate / uint64_t(plan.fileCount) + 1;
    return plan;
}

// The records written so far, over all files.
struct LogProgress {
    uint64_t records = 0;
    uint64_t bytes = 0;
};

bool LogWantsMore(const LogPlan& plan, const LogProgress& progress) {
    return progress.records < plan.targetRecords &&
           (!plan.targetBytes || progress.bytes < plan.targetBytes);
}

// The event code of a draw from [0, 1): mostly uses (1, some 201), then rejections (2),
// queueing (3) and purges (4, 5).
uint16_t EventCodeOf(double kind) {
    return kind < 0.78   ? 1
           : kind < 0.83 ? 201
           : kind < 0.88 ? 2
           : kind < 0.92 ? 3
           : kind < 0.96 ? 4
                         : 5;
}

// 23:10 on the New Year's Eve before the day of `out`.
std::time_t NewYearsEveBefore(std::tm out) {
    std::tm eve = out;
    eve.tm_mon = 11;
    eve.tm_mday = 31;
    eve.tm_year -= 1;
    eve.tm_hour = 23;
    eve.tm_min = 10;
    eve.tm_isdst = -1;
    return std::mktime(&eve);
}

// The record's times: in and out, and the year byte of the time out — of the time in for a
// rejection or a queueing, which have no time out.
void StampTimes(std::time_t inTime, std::time_t outTime, MeterEvent* e) {
    const std::tm inTm = LocalTime(inTime);
    const std::tm outTm = LocalTime(outTime);
    const bool noTimeOut = e->code == 2 || e->code == 3;
    e->yearByte = YearByteOf((noTimeOut ? inTm : outTm).tm_year + 1900);
    e->in = StampOf(inTm);
    e->out = noTimeOut ? MinuteStamp{} : StampOf(outTm);
}

// The workstation a user works at: its IPX network and node follow from the user ID.
void StampStation(MeterEvent* e) {
    e->network = 0x00000100u + static_cast<uint32_t>(e->userId % 7);
    e->node = {0,
               0,
               0x1B,
               static_cast<uint8_t>(e->userId >> 16),
               static_cast<uint8_t>(e->userId >> 8),
               static_cast<uint8_t>(e->userId)};
}

// The log's events one after the other, each ending a little later than the one before, all
// drawn from one random sequence of the seed: the same seed gives the same events. An event's
// draws come in a fixed order (its step, license, user, code, duration, in-use step, extra
// bytes): another order would make another log of every seed.
class EventSource {
public:
    EventSource(const GeneratorOptions& options, const LogPlan& plan)
        : plan_(plan),
          rng_(options.seed),
          pickLicense_(LicensePicker(options, plan)),
          pickUser_(0, plan.users.size() - 1),
          inUse_(plan.licenses.size(), 0),
          cursor_(double(plan.start)) {}

    // The next event; *outTime is when it ended (when its record was written).
    MeterEvent Next(std::time_t* outTime) {
        *outTime = Advance();
        const size_t license = pickLicense_(rng_);
        MeterEvent e;
        e.licenseId = plan_.licenses[license].id;
        e.userId = plan_.users[pickUser_(rng_)].id;
        e.code = EventCodeOf(unit_(rng_));
        const std::time_t inTime = StartOf(e.code, *outTime);
        StampTimes(inTime, *outTime, &e);
        StampStation(&e);
        e.inUse = NextInUse(license);
        if (unit_(rng_) < 0.01) e.extraBytes = static_cast<uint8_t>(1 + unit_(rng_) * 50);
        return e;
    }

    // The time the last event ended (the start of the span before the first).
    std::time_t Cursor() const { return static_cast<std::time_t>(cursor_); }

private:
    // Popular licenses are used more: weights 1/(rank+1).
    static std::discrete_distribution<size_t> LicensePicker(const GeneratorOptions& options,
                                                            const LogPlan& plan) {
        std::vector<double> weights;
        for (size_t i = 0; i < plan.licenses.size(); ++i)
            weights.push_back(options.evenLicenseUse ? 1.0 : 1.0 / double(i + 1));
        return std::discrete_distribution<size_t>(weights.begin(), weights.end());
    }

    // Random steps average the plan's step, so their sum may overshoot the end a little: the
    // last records are kept at the end (by default the time of generation).
    std::time_t Advance() {
        cursor_ = std::min(cursor_ + plan_.step * (0.5 + unit_(rng_)), double(plan_.end));
        return static_cast<std::time_t>(cursor_);
    }

    // When the use that ended at `outTime` began. Durations: mostly under two hours, some over
    // midnight, a few for days; and one use over New Year whenever the span crosses it.
    std::time_t StartOf(uint16_t code, std::time_t outTime) {
        double minutes = -std::log(1.0 - unit_(rng_)) * 70.0;
        if (unit_(rng_) < 0.02) minutes += 600 + unit_(rng_) * 3000;
        const std::time_t inTime = outTime - static_cast<std::time_t>(minutes) * 60;
        const std::tm outTm = LocalTime(outTime);
        if (newYearDone_ || outTm.tm_mon != 0 || outTm.tm_mday > 3 || code != 1) return inTime;
        newYearDone_ = true;
        return NewYearsEveBefore(outTm);
    }

    // The license's in-use count, a step up or down, from 1 to 25.
    int16_t NextInUse(size_t license) {
        int& count = inUse_[license];
        count = std::clamp(count + (unit_(rng_) < 0.5 ? 1 : -1), 1, 25);
        return static_cast<int16_t>(count);
    }

    const LogPlan& plan_;
    std::mt19937_64 rng_;
    std::uniform_real_distribution<double> unit_{0.0, 1.0};
    std::discrete_distribution<size_t> pickLicense_;
    std::uniform_int_distribution<size_t> pickUser_;
    std::vector<int> inUse_;  // by license
    double cursor_;
    bool newYearDone_ = false;
};

// "METER.001" … for the archives, "METER.LOG" for the last file.
std::string FileNameOf(int index, int fileCount) {
    char name[32];
    if (index == fileCount - 1)
        std::snprintf(name, sizeof name, "METER.LOG");
    else
        std::snprintf(name, sizeof name, "METER.%03d", index + 1);
    return name;
}

// Writes one file of the log: records until it has its share (METER.LOG, the last file: until
// the log has all of them).
bool WriteLogFile(const fs::path& path, bool last, const LogPlan& plan, IdOrder order,
                  EventSource* events, LogProgress* progress, GeneratedFile* file,
                  std::string* error) {
    // Never through a symbolic link planted in the log directory (it could point anywhere).
    files::File out;
    std::string why;
    if (!out.Open(path, files::File::Mode::CreateTruncate, &why)) {
        if (error) *error = "cannot write " + why;
        return false;
    }
    std::vector<uint8_t> buffer;
    buffer.reserve(kBufferSize);
    bool wrote = true;
    while ((last || file->records < plan.perFile) && LogWantsMore(plan, *progress)) {
        std::time_t outTime = 0;
        const MeterEvent e = events->Next(&outTime);
        AppendRecord(e, order, &buffer);
        ++file->records;
        ++progress->records;
        progress->bytes += static_cast<uint64_t>(RecordLengthOf(e));
        file->lastWrite = outTime;
        if (buffer.size() > kBufferSize - 128) {
            wrote = out.Append(buffer.data(), buffer.size()) && wrote;
            buffer.clear();
        }
    }
    wrote = out.Append(buffer.data(), buffer.size()) && wrote;
    out.Close();
    if (!wrote) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// Dates the file by its last record (a file without records by the time the log had reached).
void DateLogFile(const fs::path& path, std::time_t reached, GeneratedFile* file) {
    if (file->lastWrite == 0) file->lastWrite = reached;
    // A log generated up to a later end is still written now: its date is not in the future.
    file->lastWrite = std::min(file->lastWrite, std::time(nullptr));
    struct utimbuf times {
        file->lastWrite, file->lastWrite
    };
    ::utime(path.c_str(), &times);
}

}  // namespace

// IDs run from 0x00010001 to 0x0001000C. The order of the names matters: unless use is even, the
// first is picked most often.
std::vector<NamedId> DefaultLicenses() {
    const char* names[] = {"ACCESS",    "AUTOCAD", "CORELDRAW",  "EXCEL",   "FOXPRO",  "LOTUS123",
                           "PAGEMAKER", "PARADOX", "POWERPOINT", "PROCOMM", "QUATTRO", "WORD"};
    std::vector<NamedId> out;
    uint32_t id = 0x00010001;
    for (const char* n : names) out.push_back({n, id++});
    return out;
}

// USER01 to USER40, with IDs from 0x01000010 to 0x01000037.
std::vector<NamedId> DefaultUsers() {
    std::vector<NamedId> out;
    for (int i = 0; i < 40; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "USER%02d", i + 1);
        out.push_back({name, 0x01000010u + static_cast<uint32_t>(i)});
    }
    return out;
}

bool GenerateLog(const GeneratorOptions& options, const std::string& directory,
                 std::vector<GeneratedFile>* files, std::string* error) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        if (error) *error = "cannot create " + directory + ": " + ec.message();
        return false;
    }
    const LogPlan plan = PlanLog(options);
    EventSource events(options, plan);
    LogProgress progress;
    files->clear();
    for (int f = 0; f < plan.fileCount; ++f) {
        GeneratedFile file{FileNameOf(f, plan.fileCount), 0, 0};
        const fs::path path = fs::path(directory) / file.name;
        const bool last = f == plan.fileCount - 1;
        if (!WriteLogFile(path, last, plan, options.order, &events, &progress, &file, error))
            return false;
        DateLogFile(path, events.Cursor(), &file);
        files->push_back(file);
    }
    return true;
}

}  // namespace qx::loggen
