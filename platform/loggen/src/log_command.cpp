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

// Works in a fixed order: options are checked first, then the server's directory is read, then the
// log directory is resolved and the files are written. A bad argument therefore ends the command
// before the server or a file is touched.
int Generate(int argc, char** argv) {
    // The SERVER has to come before the options; a word that begins with "-" in its place counts
    // as missing.
    if (argc < 2 || argv[1][0] == '-') return Fail(std::string("missing SERVER\n") + kUsage);
    Common common;
    common.server = argv[1];
    GeneratorOptions options;
    int days = 120;
    bool fromServer = false, kindGiven = false, passwordStdin = false;
    DirectoryRequest directory;
    directory.server = common.server;
    LogOptions parsed;
    for (const char* name : {"network", "path", "from-server", "create-profiles", "kind", "records",
                             "bytes", "archives", "seed", "days", "end", "licenses", "users"})
        parsed.Valued(name);
    parsed.Flag("password-stdin");
    if (auto bad = parsed.Parse(argc, argv)) return Fail("bad argument " + *bad + "\n" + kUsage);
    if (parsed.Given("network")) common.network = parsed.Last("network");
    if (parsed.Given("path")) common.path = parsed.Last("path");
    if (parsed.Given("from-server")) {
        fromServer = true;
        directory.user = parsed.Last("from-server");
        // Reached with "--from-server=", which gives the option an empty value.
        if (directory.user.empty()) return Fail("--from-server USER");
    }
    passwordStdin = parsed.On("password-stdin");
    // Repeated options add up and empty pieces are dropped: "A,,B" creates A and B.
    for (const std::string& list : parsed.All("create-profiles")) {
        size_t at = 0;
        while (at <= list.size()) {
            size_t comma = list.find(',', at);
            std::string name =
                list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            if (!name.empty()) directory.createProfiles.push_back(name);
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
    }
    if (parsed.Given("kind")) {
        // Remembered because reading the server sets the order as well, and the order named by the
        // user has to win.
        kindGiven = true;
        const std::string kind = parsed.Last("kind");
        if (kind == "bindery")
            options.order = IdOrder::MostSignificantFirst;
        else if (kind == "nds" || kind == "nt")
            options.order = IdOrder::LeastSignificantFirst;
        else
            return Fail("--kind must be bindery, nds or nt");
    }
    // The counts: a value that is no count (or out of range) is a bad argument.
    struct Count {
        // `fits` is a plain function pointer, as its lambdas capture nothing; `take` has to be a
        // std::function, because its lambdas hold references to local variables.
        const char* name;
        bool (*fits)(uint64_t);
        std::function<void(uint64_t)> take;
    };
    // Fewer than 1000 archives keeps the number in METER.%03d at three digits. Zero is allowed and
    // leaves METER.LOG alone.
    const Count counts[] = {
        {"records", [](uint64_t n) { return n > 0; }, [&](uint64_t n) { options.records = n; }},
        {"bytes", [](uint64_t n) { return n > 0; }, [&](uint64_t n) { options.bytes = n; }},
        {"archives", [](uint64_t n) { return n < 1000; },
         [&](uint64_t n) { options.archives = int(n); }},
        {"seed", [](uint64_t) { return true; }, [&](uint64_t n) { options.seed = n; }},
        {"days", [](uint64_t n) { return n > 0; }, [&](uint64_t n) { days = int(n); }},
    };
    for (const Count& c : counts) {
        if (!parsed.Given(c.name)) continue;
        uint64_t n = 0;
        // `fits` is asked only after a successful parse, and the value is stored only when both
        // agree.
        if (!ParseCount(parsed.Last(c.name), &n) || !c.fits(n))
            return Fail(std::string("bad argument --") + c.name + "\n" + kUsage);
        c.take(n);
    }
    if (parsed.Given("end")) {
        std::tm tm{};
        const std::string date = parsed.Last("end");
        if (std::sscanf(date.c_str(), "%d-%d-%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday) != 3)
            return Fail("--end must be YYYY-MM-DD");
        // struct tm counts years from 1900 and months from 0: 1997-03-15 becomes 97, 2, 15.
        tm.tm_year -= 1900;
        tm.tm_mon -= 1;
        // The log ends at 18:00 local time on the given day; -1 in tm_isdst leaves daylight saving
        // for mktime to settle.
        tm.tm_hour = 18;
        tm.tm_isdst = -1;
        options.end = std::mktime(&tm);
    }
    for (const std::string& list : parsed.All("licenses"))
        if (!ParseNamedIds(list, &options.licenses)) return Fail("--licenses NAME=HEXID,...");
    for (const std::string& list : parsed.All("users"))
        if (!ParseNamedIds(list, &options.users)) return Fail("--users NAME=HEXID,...");
    // The end is fixed here, since the start is counted back from it.
    if (!options.end) options.end = std::time(nullptr);
    // Days are taken as 86400 seconds each, so across a daylight saving change the start falls an
    // hour off the end's time of day.
    options.start = options.end - static_cast<std::time_t>(days) * 86400;
    std::string error;
    if (fromServer) {
        // Standard input is read only when the server is to be asked, and only its first line is
        // used.
        if (passwordStdin) std::getline(std::cin, directory.password);
        IdOrder given = options.order;
        // Replaces the lists given with --licenses and --users by what the server holds.
        if (!ReadServerDirectory(directory, &options, &error)) return Fail(error);
        if (kindGiven) options.order = given;
    }
    std::filesystem::path logDirectory;
    if (!LogDirectory(common, &logDirectory, &error)) return Fail(error);
    const std::filesystem::path& directoryPath = logDirectory;
    std::vector<GeneratedFile> files;
    if (!GenerateLog(options, directoryPath.string(), &files, &error)) return Fail(error);
    for (const auto& f : files)
        std::printf("%s: %llu records\n", (directoryPath / f.name).c_str(),
                    static_cast<unsigned long long>(f.records));
    return 0;
}

// Changes the file in memory and writes it back at the same size, except for truncate, which
// leaves the contents alone and shortens the file on disk.
int Damage(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return Fail(std::string("missing SERVER\n") + kUsage);
    Common common;
    common.server = argv[1];
    std::string file = "METER.LOG", mode;
    // `record` counts from zero: 10 steps over ten records and damages the eleventh.
    uint64_t record = 10, count = 2;
    LogOptions parsed;
    for (const char* name : {"network", "path", "file", "mode", "record", "count"})
        parsed.Valued(name);
    if (auto bad = parsed.Parse(argc, argv)) return Fail("bad argument " + *bad + "\n" + kUsage);
    if (parsed.Given("network")) common.network = parsed.Last("network");
    if (parsed.Given("path")) common.path = parsed.Last("path");
    if (parsed.Given("file")) file = parsed.Last("file");
    if (parsed.Given("mode")) mode = parsed.Last("mode");
    if (parsed.Given("record") && !ParseCount(parsed.Last("record"), &record))
        return Fail("--record N");
    if (parsed.Given("count") && !ParseCount(parsed.Last("count"), &count))
        return Fail("--count N");
    // Separators, a colon and the dot names would turn the file name into a path to some other
    // place.
    if (file.find('/') != std::string::npos || file.find('\\') != std::string::npos ||
        file.find(':') != std::string::npos || file == ".." || file == "." || file.empty())
        return Fail("--file names a file of the log directory");
    std::filesystem::path directory;
    std::string error;
    if (!LogDirectory(common, &directory, &error)) return Fail(error);
    // The file itself is resolved too: a link planted as the file may not lead out of the volume.
    Common ofFile = common;
    // For the defaults this gives SYS:\SYSTEM\METER.LOG, resolved with the same server and network
    // as the directory.
    ofFile.path = common.path + "\\" + file;
    std::filesystem::path path;
    if (!LogDirectory(ofFile, &path, &error)) return Fail(error);
    // Tested before the file is opened, because the stream would follow a link to its target.
    if (std::filesystem::is_symlink(path))
        return Fail("--file names a link, not a log file: " + path.string());
    // in together with out opens an existing file without emptying it, and fails for a missing one
    // where out alone would create it.
    std::fstream io(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!io) return Fail("cannot open " + path.string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(io)), {});
    // Walk to record N (or the last whole record).
    size_t at = 0, lastStart = 0;
    // Ends after `record` steps, at the end of the data, or at the first record with an unusable
    // length; in the last case `at` stays on that record.
    for (uint64_t n = 0; n < record && at + 2 <= bytes.size(); ++n) {
        // Least significant byte first: 21 00 is 33. The cast makes values from 0x8000 up
        // negative, so the range test below rejects them.
        int length = static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
        // The largest accepted length, 84, is the 33 bytes of a full record plus the 51 extra
        // bytes a record may carry.
        if (length < 5 || length > 84 || at + size_t(length) > bytes.size()) break;
        lastStart = at;
        at += size_t(length);
    }
    // Fewer than two bytes are left when N lies past the end, so the last whole record is damaged
    // in its place.
    if (at + 2 > bytes.size()) at = lastStart;
    // The length of record N, when there is one.
    auto lengthAt = [&](size_t offset) -> size_t {
        // 0 stands for no usable length. Only the length field is judged, not whether the body
        // fits into the file, so the callers compare the end themselves.
        if (offset + 2 > bytes.size()) return 0;
        int length = static_cast<int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
        return (length >= 5 && length <= 84) ? size_t(length) : 0;
    };
    if (mode == "short" || mode == "long") {
        // A damaged record: a bad length and a body that holds no records.
        size_t length = lengthAt(at);
        // Starts at 2 because the length field is set separately below. Two bytes of 0xFF read as
        // the length -1, so nothing inside the body can pass for the start of a record.
        for (size_t i = 2; i < length && at + i < bytes.size(); ++i) bytes[at + i] = 0xFF;
        // 4 and 85 lie just outside the accepted range of 5 to 84, one on each side. Both fit into
        // the low byte, so the high byte becomes 0.
        bytes[at] = mode == "short" ? 4 : 85;
        bytes[at + 1] = 0;
    } else if (mode == "garbage") {
        // Whole records overwritten, so the damage ends where a record begins.
        size_t end = at;
        // The lengths are added up before anything is overwritten, since the filling destroys
        // them. Records of 33 and 23 bytes at offset 330 give the end 386, so bytes 330 to 385 are
        // filled.
        for (uint64_t i = 0; i < count; ++i) {
            size_t length = lengthAt(end);
            if (!length) break;
            end += length;
        }
        for (size_t i = at; i < end; ++i) bytes[i] = 0xFF;
    } else if (mode == "truncate") {
        // The last whole record of the file (not record N): walk every record to the end.
        size_t last = 0, lastLength = 0;
        // Starts again at offset 0, as the walk above stopped at record N.
        for (size_t offset = 0; lengthAt(offset) && offset + lengthAt(offset) <= bytes.size();
             offset += lengthAt(offset)) {
            last = offset;
            lastLength = lengthAt(offset);
        }
        // An empty file, or one whose first record is already broken, has nothing to cut.
        if (!lastLength) return Fail(path.string() + " holds no whole record");
        // A last record of 33 bytes at offset 660 gives 660 + 16 = 676. Even the shortest record,
        // 5 bytes, keeps its 2-byte length field, which then promises more than the file holds.
        size_t cut = last + lastLength / 2;
        // The stream is closed first, so that the file is not open here while its size changes.
        io.close();
        std::filesystem::resize_file(path, cut);
        std::printf("%s: cut to %zu bytes\n", path.c_str(), cut);
        return 0;
    } else {
        // Leaves before the write below, so an unknown or absent mode changes nothing on disk.
        return Fail("--mode must be short, long, garbage or truncate");
    }
    // The buffer still has the size of the file, so writing it from the start replaces every byte
    // and leaves no old tail behind.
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
