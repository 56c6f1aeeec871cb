#!/usr/bin/env bash
# Keeps the folders of the tree to their layers: every `#include "..."` of a .h/.cpp file must
# name a header of a folder its own folder may include. Fails with file:line and the broken rule
# on the first include that breaks one; needs no build (it reads the sources in git and those
# git would add).
#
# The layers, top to bottom (a folder may include its own layer and the layers below it, as the
# table says; the longest folder prefix of a file decides its rule):
#   1. app/                      the programs: quorumix and quorumix-report
#   2. reports/ui, graphs/ui, global/ (and profiles/ui, admin/ui as they come)
#                                the subsystems' windows
#   3. console/                  the shared console-window layer: session, command registry and
#                                menu plan; console/server_selection, console/helpers,
#                                console/startup below them in that order
#   4. graphs/, reports/, profiles/, admin/ (in that order)
#                                records and engines; reports/session is the engine on the server
#   5. net/                      service libraries, object store, NLM channel, ConsoleContext
#   6. state/                    AppState alone
#   7. resources/, then platform/ (platform folders never include console folders)
# Tests folders (a path part `tests`) get their folder's rights plus the test support folders
# (testing/, net/testing); a subsystem's tests/ (reports/tests, and profiles/tests and
# admin/tests as their ui/ folders come) tests its records and its windows and so has the rights
# of its windows. bench/ may include anything. The one exception is listed below the table.
# testing/ stands above the console's core (console/startup and what it may include) because its
# ConsoleCoreOnNetwork fixture starts that core; no folder outside the tests folders (bench/
# aside) lists testing/, so only tests can include it.
#
# Include names are resolved the way the build finds them: first beside the including file,
# then as the tail of a tracked path (under an `include/` folder first). Names found nowhere in
# the tree (system, Qt, generated headers) are not checked. CHECK_LAYERS_VERBOSE=1 lists how
# every include was resolved.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

# folder: the folders it may include (each a rule name of this table).
rules='
app:                      app reports/ui profiles/ui admin/ui graphs/ui graphs global console console/server_selection console/helpers console/startup reports reports/session profiles admin net state resources platform
reports/ui:               reports/ui console console/server_selection console/helpers console/startup reports reports/session profiles admin net state resources platform
profiles/ui:              profiles/ui console console/server_selection console/helpers console/startup profiles admin net state resources platform
admin/ui:                 admin/ui console console/server_selection console/helpers console/startup admin net state resources platform
graphs/ui:                graphs/ui graphs console console/server_selection console/helpers console/startup reports/ui reports reports/session profiles admin net state resources platform
global:                   global console console/server_selection console/helpers console/startup reports reports/session profiles admin net state resources platform
console:                  console console/server_selection console/helpers console/startup reports reports/session profiles admin net state resources platform
console/server_selection: console/server_selection console/helpers console/startup reports reports/session profiles admin net state resources platform
console/helpers:          console/helpers console/startup reports reports/session profiles admin net state resources platform
console/startup:          console/startup reports reports/session profiles admin net state resources platform
reports/tests:            reports/tests reports/ui console console/server_selection console/helpers console/startup reports reports/session profiles admin net state resources platform
profiles/tests:           profiles/tests profiles/ui console console/server_selection console/helpers console/startup profiles admin net state resources platform
admin/tests:              admin/tests admin/ui console console/server_selection console/helpers console/startup admin net state resources platform
graphs/tests:             graphs/tests graphs/ui graphs console console/server_selection console/helpers console/startup reports/ui reports reports/session profiles admin net state resources platform
reports/session:          reports/session reports profiles admin net state resources platform
graphs:                   graphs reports reports/session profiles admin net state resources platform
reports:                  reports profiles admin net state resources platform
profiles:                 profiles admin net state resources platform
admin:                    admin net state resources platform
net:                      net state resources platform
state:                    state platform
resources:                resources platform
platform:                 platform
testing:                  testing net/testing console/startup reports reports/session profiles admin net state resources platform
net/testing:              net/testing net state resources platform
bench:                    bench app reports/ui profiles/ui admin/ui graphs/ui graphs global console console/server_selection console/helpers console/startup reports reports/session profiles admin net state resources platform testing net/testing
'
# Rights added to files in a tests folder.
test_rights='testing net/testing'

# Documented exceptions: "including-folder-prefix target-rule why". The Qt host's own tests run
# the host on the console's real dialog templates and pictures (the only complete set there is).
exceptions='
platform/ui/tests resources the Qt host is checked on the console'"'"'s real templates
'

git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' '*.inc' | sort -u >/tmp/check_layers.$$.files
trap 'rm -f /tmp/check_layers.$$.files' EXIT

awk -v verbose="${CHECK_LAYERS_VERBOSE:-}" -v rules="$rules" -v test_rights="$test_rights" -v exceptions="$exceptions" '
function rule_of(path,    best, r) {
    best = ""
    for (r in allowed)
        if ((path == r || index(path, r "/") == 1) && length(r) > length(best)) best = r
    return best
}
function dir_of(path) { return path ~ /\// ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "" }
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
function resolve(from, name,    local) {
    local = normalize((dir_of(from) == "" ? "" : dir_of(from) "/") name)
    if (local in tracked) return local
    if (name in by_include) return by_include[name]
    if (name in by_tail) return by_tail[name]
    return ""
}
function is_test(path) { return path ~ /(^|\/)tests\// }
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
        if (split(lines[i], w, " ") < 2) continue
        exception[w[1] SUBSEP w[2]] = 1
    }
}
FNR == NR { tracked[$0] = 1; files[++count] = $0; next }
END {
    # Every tail of every tracked path, preferring the one right under an include/ folder.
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
        if (from == "") continue
        rights = allowed[from] (is_test(file) ? " " test_rights " " : "")
        line = 0
        while ((getline text < file) > 0) {
            line++
            if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
            name = text; sub(/^[^"]*"/, "", name); sub(/".*/, "", name)
            target = resolve(file, name)
            if (verbose != "") printf "%s:%d: \"%s\" -> %s\n", file, line, name, target == "" ? "(outside the tree)" : target
            if (target == "") continue
            to = rule_of(target)
            if (to == "" || index(rights, " " to " ")) continue
            excused = 0
            for (key in exception) {
                split(key, e, SUBSEP)
                if (index(file, e[1] "/") == 1 && e[2] == to) excused = 1
            }
            if (excused) continue
            printf "%s:%d: includes \"%s\" (%s): folder %s may include only:%s\n",
                   file, line, name, to, from, rights > "/dev/stderr"
            exit 1
        }
        close(file)
    }
    printf "check_layers: %d files, every include keeps to its layer\n", count
}
' /tmp/check_layers.$$.files
