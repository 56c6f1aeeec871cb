#!/usr/bin/env bash
# Keeps the folders of the tree to their layers. Needs no build: it reads the sources and the
# CMakeLists.txt files in git and those git would add. It fails, naming file:line and the rule,
# on every
#   * #include of a header of the tree in angle brackets (headers of the tree are included in
#     quotes; system, Qt, GTest headers in angle brackets are not the tree's);
#   * .h/.cpp/.inc/.c file in a folder that no rule of the table below covers;
#   * #include (in quotes or angle brackets) of a header of a folder its folder may not include;
#   * target_link_libraries of a CMake target that links a library of a folder the target's
#     folder may not include (so the link graph and the include rules never disagree).
#
# The console, top to bottom (a folder may include its own layer and the layers below it, as the
# table says; the longest folder prefix of a file decides its rule):
#   1. app/                      the programs: quorumix and quorumix-report; the only folder
#                                outside tests and bench/ that may include a host (the Qt host)
#   2. reports/ui, profiles/ui, admin/ui, graphs/ui, global/
#                                the subsystems' windows
#   3. console/                  the shared console-window layer: session, command registry and
#                                menu plan; console/server_selection, console/helpers,
#                                console/startup below them in that order
#   4. graphs/, reports/, profiles/, admin/ (in that order)
#                                records and engines; reports/session is the engine on the server
#   5. net/                      service libraries, object store, NLM channel, ConsoleContext
#   6. state/                    AppState alone
#   7. resources/                string table, dialog templates, menus, pictures
# The console takes of the platform only: the clock, the service libraries' C headers (qxnw.h,
# qxnt.h and their qxlist.h of platform/common) and the window system's interface (platform/ui)
# from net/ up; the file layer (platform/files) from reports/ up; state/ and resources/ only
# platform/ui. Never the network, the service libraries' insides, the requester, the log
# generator, the tools or a host (platform/ui/qt, platform/ui/headless) — app/ picks the Qt host.
#
# The platform (never includes a console folder), bottom to top:
#   a. platform/clock, platform/common
#   b. platform/netware/include, platform/nt/include (the service libraries' C headers),
#      platform/requester, then platform/files
#   c. platform/network          the simulated network (its daemon in platform/network/daemon)
#   d. platform/netware/boundary (the C boundary of both libraries), then platform/netware,
#      platform/nt
#   e. platform/loggen, then platform/tools
# and apart from them the window system: platform/ui on clock and common, its hosts
# platform/ui/headless and platform/ui/qt on platform/ui.
#
# Tests folders (a path part `tests`) get their folder's rights plus the test support: in the
# console testing/, net/testing, the hosts and the log generator; in the platform the service
# libraries' test support (platform/netware/tests/support). platform/netware/tests tests both
# service libraries. A subsystem's tests/ (reports/tests, profiles/tests, admin/tests,
# graphs/tests) tests its records and its windows and so has the rights of its windows.
# testing/ stands above the console's core (console/startup and what it may include) because its
# ConsoleCoreOnNetwork fixture starts that core; no folder outside the tests folders lists it.
# bench/ may include anything; fuzz/ the log scan and what it stands on, and the network.
# acceptance/ is a tests folder of the whole program: it drives the built console from outside
# (X input and pictures), so it includes none of the console's code — only testing/ (the demo
# network), resources/ and platform/ui's interface, to place controls from the dialog
# templates and menus.
# The exceptions are listed below the table, each with its reason.
#
# Include names are resolved the way the build finds them: a name in quotes first beside the
# including file, then (quotes and angle brackets) under the include directories the
# CMakeLists.txt files give, then as the tail of a tracked path (under an `include/` folder
# first; an angle-bracket name only if it has a folder part). Names found nowhere in the tree
# (system, Qt, generated headers) are not checked. A target's folder is the folder of its first
# source (an INTERFACE library's: of its include directory; a target made by a function such as
# add_fuzz_harness: the folder of the call). CHECK_LAYERS_VERBOSE=1 lists how every include was
# resolved and every link of one target to another.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

# What the console may take of the platform (see above).
console_platform='platform/clock platform/common platform/netware/include platform/nt/include platform/ui'
console_files="$console_platform platform/files"
# The platform's layers: each name is its layer and every layer below it.
platform_headers='platform/netware/include platform/nt/include platform/clock platform/common'
platform_files="platform/files platform/requester $platform_headers"
platform_network="platform/network $platform_files"
platform_services="platform/netware platform/nt platform/netware/boundary $platform_network"
platform_window='platform/ui platform/clock platform/common'

# folder: the folders it may include (each a rule name of this table; * is every folder).
rules="
app:                      app reports/ui profiles/ui admin/ui graphs/ui graphs global console console/server_selection console/helpers console/startup reports reports/session profiles admin net state resources $console_files platform/ui/qt
reports/ui:               reports/ui console console/server_selection console/helpers console/startup reports reports/session profiles admin net state resources $console_files
profiles/ui:              profiles/ui console console/server_selection console/helpers console/startup profiles admin net state resources $console_files
admin/ui:                 admin/ui console console/server_selection console/helpers console/startup admin net state resources $console_files
graphs/ui:                graphs/ui graphs console console/server_selection console/helpers console/startup reports/ui reports reports/session profiles admin net state resources $console_files
global:                   global console console/server_selection console/helpers console/startup reports reports/session profiles admin net state resources $console_files
console:                  console console/server_selection console/helpers console/startup reports reports/session profiles admin net state resources $console_files
console/server_selection: console/server_selection console/helpers console/startup reports reports/session profiles admin net state resources $console_files
console/helpers:          console/helpers console/startup reports reports/session profiles admin net state resources $console_files
console/startup:          console/startup reports reports/session profiles admin net state resources $console_files
reports/tests:            reports/tests reports/ui console console/server_selection console/helpers console/startup reports reports/session profiles admin net state resources $console_files
profiles/tests:           profiles/tests profiles/ui console console/server_selection console/helpers console/startup profiles admin net state resources $console_files
admin/tests:              admin/tests admin/ui console console/server_selection console/helpers console/startup admin net state resources $console_files
graphs/tests:             graphs/tests graphs/ui graphs console console/server_selection console/helpers console/startup reports/ui reports reports/session profiles admin net state resources $console_files
reports/session:          reports/session reports profiles admin net state resources $console_files
graphs:                   graphs reports reports/session profiles admin net state resources $console_files
reports:                  reports profiles admin net state resources $console_files
profiles:                 profiles admin net state resources $console_platform
admin:                    admin net state resources $console_platform
net:                      net state resources $console_platform
state:                    state platform/ui
resources:                resources platform/ui
testing:                  testing net/testing console/startup reports reports/session profiles admin net state resources $console_files
net/testing:              net/testing net state resources $console_platform
bench:                    *
acceptance:               acceptance testing resources $platform_window
fuzz:                     fuzz reports profiles admin net state resources $console_files platform/network platform/requester
platform/clock:           platform/clock
platform/common:          platform/common
platform/netware/include: platform/netware/include platform/common
platform/nt/include:      platform/nt/include platform/common
platform/requester:       platform/requester
platform/files:           $platform_files
platform/network:         $platform_network
platform/netware/boundary: platform/netware/boundary $platform_network
platform/netware:         $platform_services
platform/nt:              $platform_services
platform/netware/tests:   platform/netware/tests platform/netware/tests/support $platform_services
platform/netware/tests/support: platform/netware/tests/support $platform_network
platform/loggen:          platform/loggen $platform_services
platform/tools:           platform/tools platform/loggen $platform_services
platform/ui:              $platform_window
platform/ui/headless:     platform/ui/headless $platform_window
platform/ui/qt:           platform/ui/qt $platform_window
platform/ui/tests:        platform/ui/tests platform/ui/headless platform/ui/qt $platform_window
"
# Rights added to files in a tests folder, of the console and of the platform.
test_rights='testing net/testing platform/ui/headless platform/ui/qt platform/loggen'
platform_test_rights='platform/netware/tests/support'

# Documented exceptions: "include FOLDER HEADER-PATH-PREFIX why" (a file under FOLDER may include
# the headers under the prefix) and "link FOLDER TARGET why" (a target of FOLDER may link TARGET).
exceptions='
include platform/ui/tests resources  the Qt host is checked on the console'"'"'s real templates
link platform/ui/tests qxconsole_resources  (the same)
include platform/network platform/loggen/include/loggen/meter_record.h  the metering service writes METER.LOG records with the generator'"'"'s one record writer
link platform/network qxmeter_record  (the same: a library of its own in platform/loggen that links nothing)
include platform/netware/tests/support testing/include/testing/run_program.h  the service libraries'"'"' test support starts programs with the tests'"'"' RunProgram
link platform/netware/tests/support qxtesting  (the same; it brings qxconsole_net into those test programs)
'

list="$(mktemp)"
trap 'rm -f "$list"' EXIT
git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' '*.inc' '*.c' '*CMakeLists.txt' |
    sort -u >"$list"

awk -v verbose="${CHECK_LAYERS_VERBOSE:-}" -v rules="$rules" -v test_rights="$test_rights" \
    -v platform_test_rights="$platform_test_rights" -v exceptions="$exceptions" '
function rule_of(path,    best, r) {
    if (path in rule_cache) return rule_cache[path]
    best = ""
    for (r in allowed)
        if ((path == r || index(path, r "/") == 1) && length(r) > length(best)) best = r
    return rule_cache[path] = best
}
function dir_of(path) { return path ~ /\// ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "" }
function join(dir, name) { return normalize((dir == "" ? "" : dir "/") name) }
function normalize(path,    n, parts, out, m, i) {
    n = split(path, parts, "/"); m = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == "..") { if (m > 0) m--; continue }
        out[++m] = parts[i]
    }
    path = ""
    for (i = 1; i <= m; i++) path = path (i > 1 ? "/" : "") out[i]
    return path
}
function under(path, prefix) { return path == prefix || index(path, prefix "/") == 1 }
function is_test(path) { return path ~ /(^|\/)tests(\/|$)/ }
function rights_of(path, rule) {
    if (!is_test(path)) return allowed[rule]
    return allowed[rule] " " (path ~ /^platform\// ? platform_test_rights : test_rights) " "
}
function may(rights, rule) { return index(rights, " * ") || index(rights, " " rule " ") }
function problem(where, text) {
    gsub(/[ \t]+/, " ", text); sub(/ $/, "", text)
    printf "%s: %s\n", where, text > "/dev/stderr"
    problems++
}

# The header an include names, or "" when it is not one of the tree.
function resolve(from, name, angle,    local, candidate) {
    if (!angle) {
        local = join(dir_of(from), name)
        if (local in tracked) return local
    }
    if ((candidate = normalize(name)) in by_root) return by_root[candidate]
    if (name in by_include) return by_include[name]
    if ((!angle || name ~ /\//) && name in by_tail) return by_tail[name]
    return ""
}

# ---- CMakeLists.txt: the commands, one string each (comments and quoted strings dropped).
function read_cmake(file,    text, line, i, c, depth, command, start) {
    depth = 0; command = ""; line = 0
    while ((getline text < file) > 0) {
        line++
        gsub(/"[^"]*"/, "\"\"", text)
        sub(/#.*/, "", text)
        for (i = 1; i <= length(text); i++) {
            c = substr(text, i, 1)
            if (command == "" && c ~ /[ \t]/) continue
            if (command == "") start = line
            command = command c
            if (c == "(") depth++
            else if (c == ")" && --depth == 0) {
                commands[++command_count] = command
                command_where[command_count] = file ":" start
                command_dir[command_count] = dir_of(file)
                command = ""
            }
        }
        if (command != "") command = command " "
    }
    close(file)
}
# Splits command k into words[0] (the lower-case command name) and words[1..]; returns the count.
function words_of(k,    text, name, n, all, i, m) {
    text = commands[k]
    name = text; sub(/[ \t]*\(.*/, "", name)
    sub(/^[^(]*\(/, "", text); sub(/\)[ \t]*$/, "", text)
    gsub(/[()]/, " ", text)
    split("", words); words[0] = tolower(name)
    n = split(text, all, /[ \t]+/)
    m = 0
    for (i = 1; i <= n; i++) if (all[i] != "") words[++m] = all[i]
    return m
}
function is_keyword(word) {
    return word ~ /^(STATIC|SHARED|MODULE|OBJECT|INTERFACE|IMPORTED|ALIAS|GLOBAL|EXCLUDE_FROM_ALL|PUBLIC|PRIVATE|SYSTEM|BEFORE|AFTER|CONFIGURE_DEPENDS|GLOB|GLOB_RECURSE|LINK_PUBLIC|LINK_PRIVATE|WIN32|MACOSX_BUNDLE)$/
}
# A source or directory word as a path of the tree, or "" (a generator expression, the build tree).
function tree_path(dir, word) {
    if (word ~ /^\$\{[A-Za-z0-9_]+\}$/) {
        word = substr(word, 3, length(word) - 3)
        if (!(word in variable)) return ""
        word = variable[word]
    }
    sub(/^\$\{CMAKE_CURRENT_SOURCE_DIR\}\/?/, "", word)
    if (word ~ /\$/) return ""
    return join(dir, word)
}
function add_link(target, library, where) {
    link_count++
    link_target[link_count] = target; link_library[link_count] = library; link_where[link_count] = where
}
function parse_cmake(    k, n, i, w, f, dir, path, linked) {
    # First pass: the functions that make a target of their first argument, and what they link.
    for (k = 1; k <= command_count; k++) {
        n = words_of(k)
        if (words[0] == "function") {
            f = tolower(words[1]); function_params[f] = n - 1; function_target[f] = "${" words[2] "}"
        } else if (words[0] == "endfunction") f = ""
        else if (f != "" && (words[0] == "add_library" || words[0] == "add_executable") && words[1] == function_target[f])
            makes_target[f] = 1
        else if (f != "" && words[0] == "target_link_libraries" && words[1] == function_target[f])
            for (i = 2; i <= n; i++)
                if (words[i] == "${ARGN}") links_argn[f] = 1
                else if (!is_keyword(words[i])) function_links[f] = function_links[f] " " words[i]
    }
    # Second pass: variables, targets and their folders, include directories, links.
    f = ""
    for (k = 1; k <= command_count; k++) {
        n = words_of(k); dir = command_dir[k]
        if (words[0] == "function") f = words[1]
        else if (words[0] == "endfunction") f = ""
        else if (words[0] == "set" || (words[0] == "file" && words[1] ~ /^GLOB/)) {
            w = words[0] == "set" ? 1 : 2
            for (i = w + 1; i <= n; i++)
                if (!is_keyword(words[i])) { variable[words[w]] = words[i]; break }
        } else if (f != "") continue
        else if (words[0] == "add_library" || words[0] == "add_executable") {
            if (words[1] ~ /\$/) continue
            target_path[words[1]] = ""; target_dir[words[1]] = dir
            for (i = 2; i <= n; i++) {
                if (is_keyword(words[i])) continue
                path = tree_path(dir, words[i])
                if (path != "") { target_path[words[1]] = path; break }
            }
        } else if (words[0] == "target_include_directories" || words[0] == "include_directories") {
            for (i = words[0] == "include_directories" ? 1 : 2; i <= n; i++) {
                if (is_keyword(words[i]) || (path = tree_path(dir, words[i])) == "") continue
                if (!(path in is_root)) { is_root[path] = 1; roots[++root_count] = path }
                if (words[1] in target_path && target_path[words[1]] == "") target_path[words[1]] = path
            }
        } else if (words[0] == "target_link_libraries") {
            for (i = 2; i <= n; i++) if (!is_keyword(words[i])) add_link(words[1], words[i], command_where[k])
        } else if (words[0] in makes_target) {
            target_path[words[1]] = dir
            split(function_links[words[0]], linked, " ")
            for (i in linked) add_link(words[1], linked[i], command_where[k])
            if (words[0] in links_argn)
                for (i = function_params[words[0]] + 1; i <= n; i++) add_link(words[1], words[i], command_where[k])
        }
    }
    for (k in target_path) if (target_path[k] == "") target_path[k] = target_dir[k]
}

BEGIN {
    n = split(rules, lines, "\n")
    for (i = 1; i <= n; i++) {
        if (lines[i] !~ /:/) continue
        folder = lines[i]; sub(/:.*/, "", folder)
        list = lines[i]; sub(/^[^:]*:[ \t]*/, "", list)
        allowed[folder] = " " list " "
    }
    n = split(exceptions, lines, "\n")
    for (i = 1; i <= n; i++) {
        if (split(lines[i], w, " ") < 3) continue
        if (w[1] == "include") include_exception[w[2] SUBSEP w[3]] = 1
        else if (w[1] == "link") link_exception[w[2] SUBSEP w[3]] = 1
    }
}
{
    if ($0 ~ /(^|\/)CMakeLists\.txt$/) read_cmake($0)
    else { tracked[$0] = 1; files[++count] = $0 }
}
END {
    # The table names only its own folders.
    for (r in allowed) {
        n = split(allowed[r], w, " ")
        for (i = 1; i <= n; i++)
            if (w[i] != "*" && !(w[i] in allowed)) problem("scripts/check_layers.sh", "rule " r " lists " w[i] ", which has no rule of its own")
    }
    parse_cmake()
    # Every path under an include directory (the first directory that has it), and every tail of
    # every tracked path, preferring the one right under an include/ folder.
    for (r = 1; r <= root_count; r++)
        for (i = 1; i <= count; i++)
            if (index(files[i], roots[r] "/") == 1 && !((tail = substr(files[i], length(roots[r]) + 2)) in by_root))
                by_root[tail] = files[i]
    for (i = 1; i <= count; i++) {
        p = files[i]; k = split(p, parts, "/"); tail = ""
        for (j = k; j >= 1; j--) {
            tail = parts[j] (tail == "" ? "" : "/" tail)
            if (!(tail in by_tail)) by_tail[tail] = p
            if (j > 1 && parts[j - 1] == "include") by_include[tail] = p
        }
    }
    for (i = 1; i <= count; i++) {
        file = files[i]; from = rule_of(file)
        if (from == "") {
            if (!(dir_of(file) in uncovered))
                problem(file ":1", "folder " (dir_of(file) == "" ? "(top)" : dir_of(file) "/") " is in no rule of the layer table; every folder with .h/.cpp/.inc/.c files needs one")
            uncovered[dir_of(file)] = 1
            continue
        }
        rights = rights_of(file, from)
        line = 0
        while ((getline text < file) > 0) {
            line++
            if (text !~ /^[ \t]*#[ \t]*include[ \t]*["<]/) continue
            angle = text ~ /^[ \t]*#[ \t]*include[ \t]*</
            name = text; sub(/^[^"<]*["<]/, "", name); sub(/[">].*/, "", name)
            shown = angle ? "<" name ">" : "\"" name "\""
            target = resolve(file, name, angle)
            if (verbose != "") printf "%s:%d: %s -> %s\n", file, line, shown, target == "" ? "(outside the tree)" : target
            if (target == "") continue
            if (angle)
                problem(file ":" line, "includes " shown " (" target ") in angle brackets: headers of the tree are included in quotes, \"" name "\"")
            to = rule_of(target)
            if (to == "" || may(rights, to)) continue
            excused = 0
            for (key in include_exception) {
                split(key, e, SUBSEP)
                if (under(file, e[1]) && under(target, e[2])) excused = 1
            }
            if (!excused)
                problem(file ":" line, "includes " shown " (" to "): folder " from " may include only:" rights)
        }
        close(file)
    }
    for (k = 1; k <= link_count; k++) {
        target = link_target[k]; library = link_library[k]
        if (!(target in target_path) || !(library in target_path)) continue
        from = rule_of(target_path[target]); to = rule_of(target_path[library])
        checked_links++
        if (verbose != "") printf "%s: %s (%s) links %s (%s)\n", link_where[k], target, from, library, to
        if (from == "" || to == "") {
            problem(link_where[k], target " (" target_path[target] ") links " library " (" target_path[library] "): a folder in no rule of the layer table")
            continue
        }
        rights = rights_of(target_path[target], from)
        if (may(rights, to)) continue
        excused = 0
        for (key in link_exception) {
            split(key, e, SUBSEP)
            if (under(target_path[target], e[1]) && e[2] == library) excused = 1
        }
        if (!excused)
            problem(link_where[k], target " (" from ") links " library " (" to "): folder " from " may include only:" rights)
    }
    if (problems) {
        printf "check_layers: %d problem%s\n", problems, problems == 1 ? "" : "s" > "/dev/stderr"
        exit 1
    }
    printf "check_layers: %d files, %d links; every include and link keeps to its layer\n", count, checked_links
}
' "$list"
