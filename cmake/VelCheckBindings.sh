#!/usr/bin/env bash
# Fails when a call of an engine library to a function of the engine would bind, when a program of
# the build folder starts, to that program's own copy of the function instead of the library's. An
# inline or template function that a test program compiles too would then run as the program
# compiled it (the test programs' own code at -O0) wherever the library calls it, and the engine
# under test would no longer be the engine the game ships. Data (type information, virtual tables,
# statics) is not counted: it must stay one object across the libraries and the programs, so the
# program's copy is the one every library uses.
#
# The dynamic linker looks a symbol up in the program first, then in the libraries in load order.
# So a library's call binds to the program's copy exactly when the library reaches the function
# through a symbol relocation (the call was not bound inside the library when it was linked) and
# the program exports a definition of that name. The check reads those two sets from the files
# (readelf, nm) without starting any program. Only functions that an engine library defines are
# counted: a sanitizer runtime linked into a program defines the functions it intercepts (malloc,
# memcpy) on purpose.
#
# Usage: VelCheckBindings.sh <program folder>... -- <engine library>...
# Every executable directly in the program folders that loads an engine library is checked.
set -euo pipefail

folders=()
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
  folders+=("$1")
  shift
done
[ "$#" -gt 1 ] || { echo "usage: $0 <program folder>... -- <engine library>..." >&2; exit 2; }
shift
libraries=("$@")

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tab=$'\t'

candidates=()
for folder in "${folders[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r -d '' file; do
    candidates+=("$file")
  done < <(find "$folder" -maxdepth 1 -type f -perm -u+x -print0)
done

# "file<TAB>needed library" for each library an ELF file among the candidates and the libraries
# loads, and "file" alone once for each such file (a folder may hold scripts beside the programs,
# which readelf refuses). The libraries make the list at least two files long, so that readelf
# heads the part of each file with its name.
readelf -dW "${candidates[@]}" "${libraries[@]}" 2>/dev/null |
  awk '/^File: / { file = substr($0, 7); print file; next }
       /\(NEEDED\)/ { sub(/.*\[/, ""); sub(/\].*/, ""); print file "\t" $0 }' >"$work/needed"
grep -v "$tab" "$work/needed" | grep -vxF -f <(printf '%s\n' "${libraries[@]}") >"$work/programs" || true
[ -s "$work/programs" ] || { echo "no programs in ${folders[*]}" >&2; exit 2; }
programs=()
while IFS= read -r file; do
  programs+=("$file")
done <"$work/programs"

# "library<TAB>name" for every function an engine library defines, and for every symbol it reaches
# through a relocation (a symbol version, "@...", and the addend are cut).
for library in "${libraries[@]}"; do
  readelf -W --dyn-syms "$library" | awk -v lib="$(basename "$library")" \
    '($4 == "FUNC" || $4 == "IFUNC") && $7 != "UND" { sub(/@.*/, "", $8); print lib "\t" $8 }'
done >"$work/defined"
for library in "${libraries[@]}"; do
  readelf -W -r "$library" | awk -v lib="$(basename "$library")" \
    'NF >= 7 && $1 ~ /^[0-9a-f]+$/ { sub(/@.*/, "", $5); print lib "\t" $5 }'
done >"$work/reached"
# "program<TAB>name" for every function a program exports (nm's types T, W and i). One nm reads
# them all, each line "program:address type name".
nm -D --defined-only -A "${programs[@]}" 2>/dev/null |
  awk '$(NF - 1) ~ /^[TWi]$/ { program = $0; sub(/:[0-9a-f]* [TWi] [^ ]*$/, "", program); print program "\t" $NF }' \
  >"$work/exported"

awk -F '\t' -v libraries="${libraries[*]}" '
  function base(path) { sub(/.*\//, "", path); return path }
  # The engine libraries a program loads, itself or through the libraries it loads. A library is
  # named by its file name, which is its soname (the engine libraries are not versioned).
  function engine_closure(p,   pending, seen, out, item, n, i, parts) {
    pending = needs[p]; out = ""
    while (pending != "") {
      n = split(pending, parts, "\t"); pending = ""
      for (i = 1; i <= n; ++i) {
        item = parts[i]
        if (!(item in engine) || (item in seen)) continue
        seen[item] = 1; out = out "\t" item; pending = pending "\t" needs[item]
      }
    }
    return out
  }
  BEGIN {
    count = split(libraries, list, " ")
    for (i = 1; i <= count; ++i) engine[base(list[i])] = 1
  }
  FILENAME ~ /programs$/ { program[$1] = 1; next }
  FILENAME ~ /needed$/ {
    if (NF == 2) { f = ($1 in program) ? $1 : base($1); needs[f] = needs[f] "\t" $2 }
    next
  }
  FILENAME ~ /defined$/ { function_of[$2] = 1; next }
  FILENAME ~ /reached$/ { reached[$1 SUBSEP $2] = 1; next }
  FILENAME ~ /exported$/ {
    if (!($1 in loads)) loads[$1] = engine_closure($1)
    if (loads[$1] == "" || !($2 in function_of)) next
    n = split(loads[$1], loaded, "\t")
    for (i = 1; i <= n; ++i) {
      if (loaded[i] != "" && (loaded[i] SUBSEP $2) in reached) {
        if (++bound[$1] <= 5) shown[$1] = shown[$1] "    " loaded[i] " calls " $2 "\n"
        ++total
      }
    }
  }
  END {
    for (p in program) if (engine_closure(p) != "") ++checked
    for (p in bound)
      printf "%s: %d references of engine libraries to functions bind to the program'"'"'s own copies, among them\n%s", p, bound[p], shown[p]
    if (total > 0) {
      printf "%d references of engine libraries to functions bind to the programs'"'"' copies: the libraries must bind their calls of their own functions inside themselves (-Bsymbolic-functions, cmake/VelOptions.cmake)\n", total
      exit 1
    }
    printf "%d programs checked: every call of the engine libraries to the engine binds inside the libraries\n", checked
  }' "$work/programs" "$work/needed" "$work/defined" "$work/reached" "$work/exported" | c++filt
