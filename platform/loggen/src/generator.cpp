/*
 * Writes a random usage log from a seed, spread over numbered archives and a final METER.LOG.
 * GenerateLog fills in defaults and then moves one time cursor forward through all the files, so a
 * later file continues where the one before it stopped, as do the in-use counts of the licenses. A
 * single random engine feeds every choice, so adding, dropping or moving a draw changes the rest
 * of the log for the same seed. Records gather in a buffer that is written out in blocks; a file
 * is closed before its modification time is set.
 */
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

struct Clock {
    // localtime_r fills the caller's own structure in place of a shared static one, so two results
    // can be held side by side, as the time in and the time out are below.
    std::tm Local(std::time_t t) const {
        std::tm tm{};
        localtime_r(&t, &tm);
        return tm;
    }
};

// tm_mon counts from 0, so January becomes 1. This also keeps a real stamp from being all zero,
// which means absent.
MinuteStamp StampOf(const std::tm& tm) {
    return {static_cast<int8_t>(tm.tm_mon + 1), static_cast<int8_t>(tm.tm_mday),
            static_cast<int8_t>(tm.tm_hour), static_cast<int8_t>(tm.tm_min)};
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

// `error` may be null, `files` may not. After a failure `files` still lists the files finished
// before it.
bool GenerateLog(const GeneratorOptions& options, const std::string& directory,
                 std::vector<GeneratedFile>* files, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        if (error) *error = "cannot create " + directory + ": " + ec.message();
        return false;
    }
    const std::vector<NamedId> licenses =
        options.licenses.empty() ? DefaultLicenses() : options.licenses;
    const std::vector<NamedId> users = options.users.empty() ? DefaultUsers() : options.users;
    std::time_t end = options.end ? options.end : std::time(nullptr);
    std::time_t start = options.start ? options.start : end - 120 * 86400;
    // An empty or reversed span becomes the day before the end, which keeps the step below
    // positive.
    if (start >= end) start = end - 86400;

    std::mt19937_64 rng(options.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Popular licenses are used more: weights 1/(rank+1).
    std::vector<double> weights;
    // With 12 licenses the weights 1, 1/2, 1/3 … add up to about 3.10, so the first gets about 32%
    // of the records and the last under 3%.
    for (size_t i = 0; i < licenses.size(); ++i)
        weights.push_back(options.evenLicenseUse ? 1.0 : 1.0 / double(i + 1));
    std::discrete_distribution<size_t> pickLicense(weights.begin(), weights.end());
    std::uniform_int_distribution<size_t> pickUser(0, users.size() - 1);
    std::vector<int> inUse(licenses.size(), 0);

    // With a byte target the record limit is out of reach and only the size ends the loop. The
    // minimum of 1 keeps the division for `step` away from zero.
    const uint64_t targetRecords =
        options.bytes ? UINT64_MAX : std::max<uint64_t>(options.records, 1);
    // Spread the records evenly over the span; a byte target estimates 31 bytes a record.
    const uint64_t estimate = options.bytes ? options.bytes / 31 + 1 : targetRecords;
    // 120 days and 20000 records give 10368000 / 20000 = 518.4 seconds between records.
    const double step = double(end - start) / double(estimate);
    const int fileCount = options.archives + 1;
    // Rounded up by one: 20000 records over 4 files give 5001 for each archive, and METER.LOG
    // takes the remaining 4997.
    const uint64_t perFile = estimate / uint64_t(fileCount) + 1;

    Clock clock;
    std::vector<uint8_t> buffer;
    buffer.reserve(1 << 22);
    files->clear();
    uint64_t written = 0, totalBytes = 0;
    double cursor = double(start);
    bool newYearDone = false;
    for (int f = 0; f < fileCount; ++f) {
        char name[32];
        if (f == fileCount - 1)
            std::snprintf(name, sizeof name, "METER.LOG");
        else
            std::snprintf(name, sizeof name, "METER.%03d", f + 1);
        fs::path path = fs::path(directory) / name;
        // Never through a symbolic link planted in the log directory (it could point anywhere).
        files::File out;
        std::string why;
        if (!out.Open(path, files::File::Mode::CreateTruncate, &why)) {
            if (error) *error = "cannot write " + why;
            return false;
        }
        bool wrote = true;
        GeneratedFile file{name, 0, 0};
        const bool last = f == fileCount - 1;
        // The last file has no share of its own and takes what is left. The size is tested before
        // a record is added, so the total may pass the byte target by part of one record.
        while ((last || file.records < perFile) && written < targetRecords &&
               (!options.bytes || totalBytes < options.bytes)) {
            // Random steps average `step`, so their sum may overshoot the end a little: the
            // last records are kept at the end (by default the time of generation).
            cursor = std::min(cursor + step * (0.5 + unit(rng)), double(end));
            // The cursor stays a double and only this copy is cut to whole seconds, so the
            // fractions of the steps still add up.
            std::time_t outTime = static_cast<std::time_t>(cursor);
            const size_t l = pickLicense(rng);
            MeterEvent e;
            e.licenseId = licenses[l].id;
            e.userId = users[pickUser(rng)].id;
            double kind = unit(rng);
            // The limits are cumulative: a draw of 0.85 lies between 0.83 and 0.88 and gives code
            // 2. Code 1 gets 78% of the records.
            e.code = kind < 0.78   ? 1
                     : kind < 0.83 ? 201
                     : kind < 0.88 ? 2
                     : kind < 0.92 ? 3
                     : kind < 0.96 ? 4
                                   : 5;
            // Durations: mostly under two hours, some over midnight, a few for days.
            double minutes = -std::log(1.0 - unit(rng)) * 70.0;
            // Two uses in a hundred last 10 to 60 hours longer than the exponential draw above,
            // whose mean is 70 minutes.
            if (unit(rng) < 0.02) minutes += 600 + unit(rng) * 3000;
            // Cut to whole minutes: a draw of 0.5 gives 48.5 minutes, so the time in lies 48 * 60
            // = 2880 seconds before the time out.
            std::time_t inTime = outTime - static_cast<std::time_t>(minutes) * 60;
            std::tm outTm = clock.Local(outTime);
            // One use over New Year whenever the span crosses it.
            if (!newYearDone && outTm.tm_mon == 0 && outTm.tm_mday <= 3 && e.code == 1) {
                // A time out on 2 January 1997 gets the time in 31 December 1996, 23:10.
                std::tm eve = outTm;
                eve.tm_mon = 11;
                eve.tm_mday = 31;
                eve.tm_year -= 1;
                eve.tm_hour = 23;
                eve.tm_min = 10;
                // The flag copied from January need not hold for the new date; -1 lets mktime work
                // it out.
                eve.tm_isdst = -1;
                inTime = std::mktime(&eve);
                newYearDone = true;
            }
            std::tm inTm = clock.Local(inTime);
            e.yearByte = YearByteOf(outTm.tm_year + 1900);
            e.in = StampOf(inTm);
            // Codes 2 and 3 have no time out, so the year byte is then taken from the time in.
            e.out = (e.code == 2 || e.code == 3) ? MinuteStamp{} : StampOf(outTm);
            if (e.code == 2 || e.code == 3) e.yearByte = YearByteOf(inTm.tm_year + 1900);
            // Network and node depend on the user ID alone, so a user keeps one workstation
            // through the whole log: user 0x01000010 gets the node 00 00 1B 00 00 10.
            e.network = 0x00000100u + static_cast<uint32_t>(e.userId % 7);
            e.node = {0,
                      0,
                      0x1B,
                      static_cast<uint8_t>(e.userId >> 16),
                      static_cast<uint8_t>(e.userId >> 8),
                      static_cast<uint8_t>(e.userId)};
            int& count = inUse[l];
            // A random walk held between 1 and 25; from the initial 0 the first step gives 1
            // whichever way it goes.
            count = std::clamp(count + (unit(rng) < 0.5 ? 1 : -1), 1, 25);
            e.inUse = static_cast<int16_t>(count);
            if (unit(rng) < 0.01) e.extraBytes = static_cast<uint8_t>(1 + unit(rng) * 50);
            AppendRecord(e, options.order, &buffer);
            ++file.records;
            ++written;
            // RecordLengthOf has to agree with the bytes AppendRecord adds, or a byte target would
            // be missed.
            totalBytes += static_cast<uint64_t>(RecordLengthOf(e));
            file.lastWrite = outTime;
            // The margin of 128 bytes holds one more record, at most 33 + 50 = 83 bytes here, so
            // the reserved buffer does not have to grow.
            if (buffer.size() > (1u << 22) - 128) {
                // Append stands left of && so that it still runs after an earlier failure; `wrote`
                // stays false once it is false.
                wrote = out.Append(buffer.data(), buffer.size()) && wrote;
                buffer.clear();
            }
        }
        wrote = out.Append(buffer.data(), buffer.size()) && wrote;
        buffer.clear();
        // Closed before utime, since a later write would move the modification time again.
        out.Close();
        if (!wrote) {
            if (error) *error = "cannot write " + path.string();
            return false;
        }
        // A file without records, as when the byte target is met before its turn, takes the time
        // the cursor has reached.
        if (file.lastWrite == 0) file.lastWrite = static_cast<std::time_t>(cursor);
        // A log generated up to a later end is still written now: its date is not in the future.
        file.lastWrite = std::min(file.lastWrite, std::time(nullptr));
        struct utimbuf times {
            file.lastWrite, file.lastWrite
        };
        ::utime(path.c_str(), &times);
        files->push_back(file);
    }
    return true;
}

}  // namespace qx::loggen
