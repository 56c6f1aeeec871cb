// `qxnet log generate|damage`: CLI11 splits the command line; the values are checked here, in
// the tool's own words, and the usage text is the tool's own.
#include "loggen/log_command.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <iostream>
#include <map>
#include <optional>
#include "files/network_location.h"
#include "files/volume_paths.h"
#include "loggen/directory_source.h"
#include "loggen/generator.h"

namespace qx::loggen {
namespace {

const char kUsage[] =
    "usage: qxnet log generate SERVER [--network DIR] [--path VOL:\\DIR] [--kind bindery|nds|nt]\n"
    "                          [--records N | --bytes N[k|m|g]] [--archives K] [--seed S]\n"
    "                          [--days D] [--end YYYY-MM-DD]\n"
    "                          [--licenses NAME=HEXID,...] [--users NAME=HEXID,...]\n"
    "                          [--from-server USER [--password-stdin] [--create-profiles A,B]]\n"
    "       qxnet log damage SERVER [--network DIR] [--path VOL:\\DIR] [--file METER.LOG]\n"
    "                        --mode short|long|garbage|truncate [--record N] [--count N]\n"
    "\n"
    "generate writes METER.001 ... METER.00K and METER.LOG (default 3 archives, 20000 records,\n"
    "120 days up to today, seed 1) into the server's log directory (default SYS:\\SYSTEM).\n"
    "License and user IDs must be those of the server's objects for reports to show names;\n"
    "without --licenses/--users made-up names and IDs are used. --from-server USER reads the\n"
    "server's license profiles and users (and its kind) from its directory, logged in as USER\n"
    "(password from standard input with --password-stdin, else none), after creating the\n"
    "profiles named by --create-profiles as a new profile is left. --kind sets the byte order\n"
    "of the license IDs (bindery: NetWare 3; nds and nt: least significant byte first).\n"
    "damage breaks the file at record N (default 10): short gives it the length 4 and long the\n"
    "length 85 (its body overwritten with 0xFF), garbage overwrites --count whole records\n"
    "(default 2) with 0xFF, truncate cuts the last record of the file in half (whatever N).\n";

// Returns the exit code for failure, so that a caller can report and leave in one statement.
int Fail(const std::string& why) {
    std::fprintf(stderr, "qxnet log: %s\n", why.c_str());
    return 2;
}

// The options of one log command as CLI11 splits them: the SERVER first, then options. Each
// option keeps the values given, in order (the last counts, lists add up). Answers the first
// argument that is no option of the command (or an option without its value), or nullopt.
class LogOptions {
public:
    // Unknown arguments are collected and do not raise an exception, which lets Parse name the
    // first of them. With no help flag, "--help" after the SERVER is such an argument too.
    LogOptions() {
        app_.set_help_flag();  // the usage text is the tool's own
        app_.allow_extras();
    }
    // A valued option ("--path X" or "--path=X").
    void Valued(const std::string& name) {
        // CLI11 keeps a reference to the map's value and fills it during the parse. Entries of a
        // std::map stay in place while others are added; a container that moves its elements would
        // leave the earlier references dangling.
        app_.add_option("--" + name, values_[name])
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }
    // The lookup creates the entry as false, so On has an answer for a flag that was not given.
    void Flag(const std::string& name) { app_.add_flag("--" + name, flags_[name]); }

    // Expects argv[0] to be the command and argv[1] the SERVER, which the callers check
    // beforehand.
    std::optional<std::string> Parse(int argc, char** argv) {
        std::vector<std::string> reversed;
        // CLI11 takes a vector of arguments from its back, so they go in last first: "--seed 7"
        // becomes {"7", "--seed"}.
        for (int i = argc - 1; i >= 2; --i) reversed.push_back(argv[i]);  // after the SERVER
        try {
            app_.parse(reversed);
        } catch (const CLI::ArgumentMismatch&) {
            // ArgumentMismatch is itself a ParseError, so its handler has to stand first; after
            // the general one it would not be reached.
            return std::string(argv[argc - 1]);  // a valued option at the end, without its value
        } catch (const CLI::ParseError& e) {
            return std::string(e.what());  // a flag given a value it cannot take
        }
        std::vector<std::string> extras = app_.remaining();
        if (!extras.empty()) return extras.front();
        return std::nullopt;
    }
    // at() throws for a name that was not declared with Valued, so the declared list and the names
    // asked for have to match.
    bool Given(const std::string& name) const { return !values_.at(name).empty(); }
    // Ask Given first: back() of an empty vector is undefined.
    std::string Last(const std::string& name) const { return values_.at(name).back(); }
    const std::vector<std::string>& All(const std::string& name) const { return values_.at(name); }
    bool On(const std::string& name) const { return flags_.at(name); }

private:
    CLI::App app_;
    std::map<std::string, std::vector<std::string>> values_;
    std::map<std::string, bool> flags_;
};

// Reads hexadecimal IDs: "WORD=1000A,EXCEL=1000B" appends WORD with 0x1000A and EXCEL with
// 0x1000B. Empty text adds nothing and succeeds, and one comma at the end is accepted. On false,
// the items before the bad one are already in `out`.
bool ParseNamedIds(const std::string& text, std::vector<NamedId>* out) {
    size_t at = 0;
    while (at < text.size()) {
        size_t comma = text.find(',', at);
        std::string item =
            text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        size_t eq = item.find('=');
        // Refuses an item without "=" or without a name, and so also the empty item between two
        // commas.
        if (eq == std::string::npos || eq == 0) return false;
        char* end = nullptr;
        unsigned long id = std::strtoul(item.c_str() + eq + 1, &end, 16);
        // strtoul stops at the first character that is no hexadecimal digit; anything left over
        // makes the list invalid.
        if (!end || *end) return false;
        out->push_back({item.substr(0, eq), static_cast<uint32_t>(id)});
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return true;
}

// The units are powers of 1024: "20k" is 20480 and "1g" is 1073741824. They are accepted for every
// count, not just for sizes. `out` is left alone on failure, so a default in it survives.
bool ParseCount(const std::string& text, uint64_t* out) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // No digit was read, as with an empty text or "k" alone.
    if (end == text.c_str()) return false;
    std::string unit(end);
    if (unit == "k" || unit == "K")
        v <<= 10;
    else if (unit == "m" || unit == "M")
        v <<= 20;
    else if (unit == "g" || unit == "G")
        v <<= 30;
    else if (!unit.empty())
        return false;
    *out = v;
    return true;
}

// Where a command works: the server, the network and the log directory on the server's volume.
struct Common {
    std::string server;
    std::string network;
    std::string path = "SYS:\\SYSTEM";
};

// Resolves the server's log directory on the network's volumes.
bool LogDirectory(const Common& c, std::filesystem::path* out, std::string* error) {
    // A directory given with --network is used as it stands; the search runs only without one.
    std::string network = c.network;
    if (network.empty()) {
        auto found = files::FindNetworkDirectory(error);
        if (!found) return false;
        network = *found;
    }
    files::VolumeResolver resolver(network);
    // The server goes along with the path, as the resolver needs both to find the host directory.
    files::ResolvedPath resolved = resolver.Resolve(c.path, c.server);
    if (!resolved.ok) {
        *error = resolved.error;
        return false;
    }
    *out = resolved.hostPath;
    return true;
}

// --network and --path, shared by both commands.
void TakeLocation(const LogOptions& parsed, Common* common) {
    if (parsed.Given("network")) common->network = parsed.Last("network");
    if (parsed.Given("path")) common->path = parsed.Last("path");
}

// The items of a comma-separated list, empty ones left out.
std::vector<std::string> SplitNames(const std::string& list) {
    std::vector<std::string> names;
    size_t at = 0;
    while (at <= list.size()) {
        size_t comma = list.find(',', at);
        std::string name =
            list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (!name.empty()) names.push_back(name);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return names;
}

// What `generate` was asked: where, which log, and whether the names come from the server.
struct GenerateRequest {
    Common common;
    GeneratorOptions options;
    int days = 120;
    bool fromServer = false, kindGiven = false, passwordStdin = false;
    DirectoryRequest directory;
};

// --from-server, --password-stdin and --create-profiles.
bool TakeDirectorySource(const LogOptions& parsed, GenerateRequest* r, std::string* why) {
    if (parsed.Given("from-server")) {
        r->fromServer = true;
        r->directory.user = parsed.Last("from-server");
        if (r->directory.user.empty()) {
            *why = "--from-server USER";
            return false;
        }
    }
    r->passwordStdin = parsed.On("password-stdin");
    for (const std::string& list : parsed.All("create-profiles"))
        for (std::string& name : SplitNames(list)) r->directory.createProfiles.push_back(name);
    return true;
}

// --kind: the byte order of the license IDs.
bool TakeKind(const LogOptions& parsed, GenerateRequest* r, std::string* why) {
    if (!parsed.Given("kind")) return true;
    r->kindGiven = true;
    const std::string kind = parsed.Last("kind");
    if (kind == "bindery") {
        r->options.order = IdOrder::MostSignificantFirst;
        return true;
    }
    if (kind == "nds" || kind == "nt") {
        r->options.order = IdOrder::LeastSignificantFirst;
        return true;
    }
    *why = "--kind must be bindery, nds or nt";
    return false;
}

// The counts: a value that is no count (or out of range) is a bad argument.
bool TakeCounts(const LogOptions& parsed, GenerateRequest* r, std::string* why) {
    struct Count {
        const char* name;
        bool (*fits)(uint64_t);
        std::function<void(uint64_t)> take;
    };
    GeneratorOptions& options = r->options;
    const Count counts[] = {
        {"records", [](uint64_t n) { return n > 0; }, [&](uint64_t n) { options.records = n; }},
        {"bytes", [](uint64_t n) { return n > 0; }, [&](uint64_t n) { options.bytes = n; }},
        {"archives", [](uint64_t n) { return n < 1000; },
         [&](uint64_t n) { options.archives = int(n); }},
        {"seed", [](uint64_t) { return true; }, [&](uint64_t n) { options.seed = n; }},
        {"days", [](uint64_t n) { return n > 0; }, [&](uint64_t n) { r->days = int(n); }},
    };
    for (const Count& c : counts) {
        if (!parsed.Given(c.name)) continue;
        uint64_t n = 0;
        if (!ParseCount(parsed.Last(c.name), &n) || !c.fits(n)) {
            *why = std::string("bad argument --") + c.name + "\n" + kUsage;
            return false;
        }
        c.take(n);
    }
    return true;
}

// --end: the last day, its records up to 18:00.
bool TakeEnd(const LogOptions& parsed, GeneratorOptions* options, std::string* why) {
    if (!parsed.Given("end")) return true;
    std::tm tm{};
    const std::string date = parsed.Last("end");
    if (std::sscanf(date.c_str(), "%d-%d-%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday) != 3) {
        *why = "--end must be YYYY-MM-DD";
        return false;
    }
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_hour = 18;
    tm.tm_isdst = -1;
    options->end = std::mktime(&tm);
    return true;
}

// --licenses and --users, NAME=HEXID lists that add up.
bool TakeNamedIds(const LogOptions& parsed, GeneratorOptions* options, std::string* why) {
    for (const std::string& list : parsed.All("licenses"))
        if (!ParseNamedIds(list, &options->licenses)) {
            *why = "--licenses NAME=HEXID,...";
            return false;
        }
    for (const std::string& list : parsed.All("users"))
        if (!ParseNamedIds(list, &options->users)) {
            *why = "--users NAME=HEXID,...";
            return false;
        }
    return true;
}

// The values of `generate`'s options, checked in the order of the usage text; then the span of
// days up to the end (by default now).
bool TakeGenerateOptions(const LogOptions& parsed, GenerateRequest* r, std::string* why) {
    TakeLocation(parsed, &r->common);
    if (!TakeDirectorySource(parsed, r, why) || !TakeKind(parsed, r, why) ||
        !TakeCounts(parsed, r, why) || !TakeEnd(parsed, &r->options, why) ||
        !TakeNamedIds(parsed, &r->options, why))
        return false;
    if (!r->options.end) r->options.end = std::time(nullptr);
    r->options.start = r->options.end - static_cast<std::time_t>(r->days) * 86400;
    return true;
}

// --from-server: the server's own license profiles, users and kind (a --kind given still counts).
bool ReadNamesFromServer(GenerateRequest* r, std::string* error) {
    if (r->passwordStdin) std::getline(std::cin, r->directory.password);
    IdOrder given = r->options.order;
    if (!ReadServerDirectory(r->directory, &r->options, error)) return false;
    if (r->kindGiven) r->options.order = given;
    return true;
}

int Generate(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return Fail(std::string("missing SERVER\n") + kUsage);
    GenerateRequest request;
    request.common.server = argv[1];
    request.directory.server = request.common.server;
    LogOptions parsed;
    for (const char* name : {"network", "path", "from-server", "create-profiles", "kind", "records",
                             "bytes", "archives", "seed", "days", "end", "licenses", "users"})
        parsed.Valued(name);
    parsed.Flag("password-stdin");
    if (auto bad = parsed.Parse(argc, argv)) return Fail("bad argument " + *bad + "\n" + kUsage);
    std::string error;
    if (!TakeGenerateOptions(parsed, &request, &error)) return Fail(error);
    if (request.fromServer && !ReadNamesFromServer(&request, &error)) return Fail(error);
    std::filesystem::path logDirectory;
    if (!LogDirectory(request.common, &logDirectory, &error)) return Fail(error);
    std::vector<GeneratedFile> files;
    if (!GenerateLog(request.options, logDirectory.string(), &files, &error)) return Fail(error);
    for (const auto& f : files)
        std::printf("%s: %llu records\n", (logDirectory / f.name).c_str(),
                    static_cast<unsigned long long>(f.records));
    return 0;
}

// What `damage` was asked: which file, how, and where.
struct DamageRequest {
    Common common;
    std::string file = "METER.LOG", mode;
    uint64_t record = 10, count = 2;
};

bool TakeDamageOptions(const LogOptions& parsed, DamageRequest* r, std::string* why) {
    TakeLocation(parsed, &r->common);
    if (parsed.Given("file")) r->file = parsed.Last("file");
    if (parsed.Given("mode")) r->mode = parsed.Last("mode");
    if (parsed.Given("record") && !ParseCount(parsed.Last("record"), &r->record)) {
        *why = "--record N";
        return false;
    }
    if (parsed.Given("count") && !ParseCount(parsed.Last("count"), &r->count)) {
        *why = "--count N";
        return false;
    }
    const std::string& file = r->file;
    if (file.find('/') != std::string::npos || file.find('\\') != std::string::npos ||
        file.find(':') != std::string::npos || file == ".." || file == "." || file.empty()) {
        *why = "--file names a file of the log directory";
        return false;
    }
    return true;
}

// The file to damage in the log directory. The file itself is resolved too: a link planted as
// the file may not lead out of the volume, and a link is no log file.
bool ResolveLogFile(const DamageRequest& r, std::filesystem::path* path, std::string* why) {
    std::filesystem::path directory;
    if (!LogDirectory(r.common, &directory, why)) return false;
    Common ofFile = r.common;
    ofFile.path = r.common.path + "\\" + r.file;
    if (!LogDirectory(ofFile, path, why)) return false;
    if (std::filesystem::is_symlink(*path)) {
        *why = "--file names a link, not a log file: " + path->string();
        return false;
    }
    return true;
}

// The length of the record at `offset` when one can begin there (5 to 84 bytes), else 0.
size_t RecordLengthAt(const std::vector<uint8_t>& bytes, size_t offset) {
    if (offset + 2 > bytes.size()) return 0;
    int length = static_cast<int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
    return (length >= 5 && length <= 84) ? size_t(length) : 0;
}

// The offset of record N (counted from 0), or of the last whole record before the walk ends.
size_t OffsetOfRecord(const std::vector<uint8_t>& bytes, uint64_t record) {
    size_t at = 0, lastStart = 0;
    for (uint64_t n = 0; n < record; ++n) {
        const size_t length = RecordLengthAt(bytes, at);
        if (!length || at + length > bytes.size()) break;
        lastStart = at;
        at += length;
    }
    if (at + 2 > bytes.size()) at = lastStart;
    return at;
}

// short and long: a bad length (4 or 85) and a body that holds no records.
void BreakLength(std::vector<uint8_t>* bytes, size_t at, bool shorter) {
    const size_t length = RecordLengthAt(*bytes, at);
    for (size_t i = 2; i < length && at + i < bytes->size(); ++i) (*bytes)[at + i] = 0xFF;
    (*bytes)[at] = shorter ? 4 : 85;
    (*bytes)[at + 1] = 0;
}

// garbage: whole records overwritten, so the damage ends where a record begins.
void OverwriteRecords(std::vector<uint8_t>* bytes, size_t at, uint64_t count) {
    size_t end = at;
    for (uint64_t i = 0; i < count; ++i) {
        const size_t length = RecordLengthAt(*bytes, end);
        if (!length) break;
        end += length;
    }
    for (size_t i = at; i < end; ++i) (*bytes)[i] = 0xFF;
}

// truncate: the last whole record of the file (not record N) cut in half, every record walked
// to the end.
int CutLastRecord(const std::vector<uint8_t>& bytes, const std::filesystem::path& path,
                  std::fstream* io) {
    size_t last = 0, lastLength = 0;
    for (size_t offset = 0;
         RecordLengthAt(bytes, offset) && offset + RecordLengthAt(bytes, offset) <= bytes.size();
         offset += RecordLengthAt(bytes, offset)) {
        last = offset;
        lastLength = RecordLengthAt(bytes, offset);
    }
    if (!lastLength) return Fail(path.string() + " holds no whole record");
    size_t cut = last + lastLength / 2;
    io->close();
    std::filesystem::resize_file(path, cut);
    std::printf("%s: cut to %zu bytes\n", path.c_str(), cut);
    return 0;
}

int Damage(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return Fail(std::string("missing SERVER\n") + kUsage);
    DamageRequest request;
    request.common.server = argv[1];
    LogOptions parsed;
    for (const char* name : {"network", "path", "file", "mode", "record", "count"})
        parsed.Valued(name);
    if (auto bad = parsed.Parse(argc, argv)) return Fail("bad argument " + *bad + "\n" + kUsage);
    std::string error;
    std::filesystem::path path;
    if (!TakeDamageOptions(parsed, &request, &error) || !ResolveLogFile(request, &path, &error))
        return Fail(error);
    std::fstream io(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!io) return Fail("cannot open " + path.string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(io)), {});
    const std::string& mode = request.mode;
    const size_t at = OffsetOfRecord(bytes, request.record);
    if (mode == "short" || mode == "long")
        BreakLength(&bytes, at, mode == "short");
    else if (mode == "garbage")
        OverwriteRecords(&bytes, at, request.count);
    else if (mode == "truncate")
        return CutLastRecord(bytes, path, &io);
    else
        return Fail("--mode must be short, long, garbage or truncate");
    io.seekp(0);
    io.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
    if (!io) return Fail("cannot write " + path.string());
    std::printf("%s: damaged at offset %zu (%s)\n", path.c_str(), at, mode.c_str());
    return 0;
}

}  // namespace

// After the optional "log" is dropped, argv[0] is the command itself, and Generate and Damage
// count their arguments from there.
int RunLogCommand(int argc, char** argv) {
    // The network tool may hand the arguments on with "log" still in front.
    if (argc >= 1 && std::strcmp(argv[0], "log") == 0) {
        --argc;
        ++argv;
    }
    // The count is tested first, because argv[0] may be read only when there is an argument.
    if (argc < 1 || std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "help") == 0) {
        // Help that was asked for goes to standard output with code 0; a missing command gets the
        // same text on standard error with code 2.
        std::fputs(kUsage, argc < 1 ? stderr : stdout);
        return argc < 1 ? 2 : 0;
    }
    if (std::strcmp(argv[0], "generate") == 0) return Generate(argc, argv);
    if (std::strcmp(argv[0], "damage") == 0) return Damage(argc, argv);
    return Fail(std::string("unknown log command ") + argv[0] + "\n" + kUsage);
}

}  // namespace qx::loggen

// The full qualification is needed: a plain RunLogCommand would find this function itself and
// recurse without end.
int RunLogCommand(int argc, char** argv) { return qx::loggen::RunLogCommand(argc, argv); }
