#!/usr/bin/env bash
# The layer check (scripts/check_layers.sh) on copies of the tree in temporary git repositories:
# the tree as it is passes, and each case below appends one line to one file of a fresh copy (the
# file is created when it is new) and must make the check fail with that file:line and the rule
# it breaks. Run by CTest (test check_layers); needs git, bash and awk, no build.
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Each case: name | file the line goes to | the line | what the check prints after "file:line: ".
cases=(
    'a header of the tree in angle brackets|net/src/layer_probe.cpp|#include <state/app_state.h>|includes <state/app_state.h> (state/include/state/app_state.h) in angle brackets'
    'the network in angle brackets from net/|net/src/layer_probe.cpp|#include <network/client.h>|includes <network/client.h> (platform/network): folder net may include only:'
    'a new top-level folder|newtool/main.cpp|int main() { return 0; }|folder newtool/ is in no rule of the layer table'
    'a new platform folder|platform/printing/include/printing/spool.h|#pragma once|folder platform/printing/include/printing/ is in no rule of the layer table'
    'the network includes the tools|platform/network/src/layer_probe.cpp|#include "network_access.h"|includes "network_access.h" (platform/tools): folder platform/network may include only:'
    'the network includes the Qt host|platform/network/src/layer_probe.cpp|#include "ui/qt/qt_host.h"|includes "ui/qt/qt_host.h" (platform/ui/qt): folder platform/network may include only:'
    'the requester includes the network|platform/requester/src/layer_probe.cpp|#include "network/client.h"|includes "network/client.h" (platform/network): folder platform/requester may include only:'
    'the window system includes the network|platform/ui/src/layer_probe.cpp|#include "network/types.h"|includes "network/types.h" (platform/network): folder platform/ui may include only:'
    'the console includes the network engine|net/src/layer_probe.cpp|#include "network/client.h"|includes "network/client.h" (platform/network): folder net may include only:'
    'the report engine includes the Qt host|reports/src/layer_probe.cpp|#include "ui/qt/qt_host.h"|includes "ui/qt/qt_host.h" (platform/ui/qt): folder reports may include only:'
    'the report engine includes the headless host|reports/src/layer_probe.cpp|#include "ui/headless/headless_host.h"|includes "ui/headless/headless_host.h" (platform/ui/headless): folder reports may include only:'
    'the report engine includes the log generator|reports/src/layer_probe.cpp|#include "loggen/generator.h"|includes "loggen/generator.h" (platform/loggen): folder reports may include only:'
    'a window includes a service library inside|admin/ui/src/layer_probe.cpp|#include "service/boundary.h"|includes "service/boundary.h" (platform/netware/boundary): folder admin/ui may include only:'
    'a record includes its windows|reports/src/layer_probe.cpp|#include "reports/ui/print_preview.h"|includes "reports/ui/print_preview.h" (reports/ui): folder reports may include only:'
    'the report engine links the log generator|reports/CMakeLists.txt|target_link_libraries(qxreports PRIVATE qxloggen)|qxreports (reports) links qxloggen (platform/loggen): folder reports may include only:'
    'the network links the window system|platform/network/CMakeLists.txt|target_link_libraries(qxnetwork PRIVATE qxui)|qxnetwork (platform/network) links qxui (platform/ui): folder platform/network may include only:'
    'a fuzz harness links a host|fuzz/CMakeLists.txt|add_fuzz_harness(host_fuzz host_fuzz.cpp qxui_qt)|host_fuzz (fuzz) links qxui_qt (platform/ui/qt): folder fuzz may include only:'
)

# The files the check reads, copied as they are in the working tree (git lists deleted files of
# the index too; those are left out), into a git repository where they are all untracked.
mkdir "$work/tree"
(cd "$top" &&
    git ls-files --cached --others --exclude-standard -z -- '*.h' '*.cpp' '*.inc' '*.c' \
        '*CMakeLists.txt' scripts/check_layers.sh |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    xargs -0 cp --parents -t "$work/tree")
git -C "$work/tree" init -q

failures=0
fail() {
    echo "FAIL: $1"
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
}

if "$work/tree/scripts/check_layers.sh" >"$work/out" 2>&1; then
    echo "ok: the tree as it is passes"
else
    fail "the tree as it is fails"
fi

for case in "${cases[@]}"; do
    IFS='|' read -r name file text expected <<<"$case"
    rm -rf "$work/case"
    cp -a "$work/tree" "$work/case"
    mkdir -p "$(dirname "$work/case/$file")"
    line=1
    [ -e "$work/case/$file" ] && line=$(($(wc -l <"$work/case/$file") + 1))
    printf '%s\n' "$text" >>"$work/case/$file"
    if "$work/case/scripts/check_layers.sh" >"$work/out" 2>&1; then
        fail "$name: the check passes"
    elif ! grep -qF -- "$file:$line: $expected" "$work/out"; then
        fail "$name: no \"$file:$line: $expected\""
    else
        echo "ok: $name"
    fi
done

[ "$failures" = 0 ] || { echo "$failures of $((${#cases[@]} + 1)) failed"; exit 1; }
