#!/usr/bin/env bash
# Fails on an #include of a project header that goes up a layer.
# Usage: check_layers.sh TABLE ROOT
#   TABLE  the layer table (layers.txt beside this script; its comment says how it reads)
#   ROOT   the source tree whose files the table names
# Prints "file:line: includes X (layer A over layer B)" for each upward include and
# "folder: has sources but no layer" for a source folder under the table's top folders that the table
# does not name; exits 1 when it printed any, 2 when the table or the tree cannot be read.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: check_layers.sh TABLE ROOT" >&2
  exit 2
fi
table=$1
root=$2
if [ ! -r "$table" ]; then
  echo "check_layers: cannot read the layer table $table" >&2
  exit 2
fi
if [ ! -d "$root" ]; then
  echo "check_layers: $root is not a folder" >&2
  exit 2
fi

# The table's top folders (Scripts, Host, ...): every source folder under them must have a layer.
tops=$(awk '{ sub(/#.*/, "") } NF >= 2 { for (i = 2; i <= NF; i++) if ($i !~ /^over=/) { split($i, p, "/"); print p[1] } }' "$table" | LC_ALL=C sort -u)
sources=()
for top in $tops; do
  if [ -d "$root/$top" ]; then
    while IFS= read -r f; do sources+=("$f"); done < <(cd "$root" && find "$top" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) | LC_ALL=C sort)
  fi
done

# The table is read after the change to ROOT: by its absolute name, named in messages as given.
table_file=$(cd "$(dirname "$table")" && pwd)/$(basename "$table")
cd "$root"
printf '%s\n' "${sources[@]}" | LC_ALL=C awk -v table="$table" -v table_file="$table_file" '
function fail(msg) { print table ":" tline ": " msg > "/dev/stderr"; bad_table = 1; exit 2 }
function dirname(p) { return p ~ /\// ? substr(p, 1, match(p, /\/[^\/]*$/) - 1) : "" }
function stem(p) { return p ~ /\.[^\/.]*$/ ? substr(p, 1, match(p, /\.[^\/.]*$/) - 1) : p }
# The layer of a path: its file entry, else its folder entry, else "" (not a project file).
function layer_of(p) { return (stem(p) in entry) ? entry[stem(p)] : ((dirname(p) in entry) ? entry[dirname(p)] : "") }
BEGIN {
  n = 0
  while ((getline line < table_file) > 0) {
    tline++
    sub(/#.*/, "", line)
    k = split(line, w, /[ \t]+/)
    first = (w[1] == "") ? 2 : 1
    if (k < first) continue
    name = w[first]
    if (name in rank) fail("layer " name " is listed twice")
    rank[name] = ++n
    over_list = ""
    for (i = first + 1; i <= k; i++) {
      if (w[i] == "") continue
      if (w[i] ~ /^over=/) { over_list = substr(w[i], 6); continue }
      if (w[i] in entry) fail(w[i] " is in layers " entry[w[i]] " and " name)
      entry[w[i]] = name
      listed[++nentries] = w[i]
    }
    if (nentries == 0 || entry[listed[nentries]] != name) fail("layer " name " names no folder or file")
    # A layer may include itself and what it stands over.
    allowed[name, name] = 1
    if (over_list == "") {
      for (other in rank) allowed[name, other] = 1
    } else {
      m = split(over_list, o, ",")
      for (i = 1; i <= m; i++) {
        if (!(o[i] in rank)) fail("layer " name " stands over " o[i] ", which is not listed before it")
        allowed[name, o[i]] = 1
      }
    }
  }
  close(table_file)
  if (n == 0) fail("no layers")
}
{ files[NR] = $0; seen_dir[dirname($0)] = 1; seen_stem[stem($0)] = 1 }
END {
  if (bad_table) exit 2
  status = 0
  for (i = 1; i <= nentries; i++) {
    e = listed[i]
    if (!(e in seen_dir) && !(e in seen_stem)) {
      print table ": " e " (layer " entry[e] ") names no source folder or file" > "/dev/stderr"
      exit 2
    }
  }
  # A folder all of whose files have file entries needs no entry of its own.
  for (i = 1; i <= NR; i++) {
    d = dirname(files[i])
    if (layer_of(files[i]) == "" && !(d in reported)) { print d ": has sources but no layer"; reported[d] = 1; status = 1 }
  }
  for (i = 1; i <= NR; i++) {
    f = files[i]
    from = layer_of(f)
    if (from == "") continue
    ln = 0
    while ((getline line < f) > 0) {
      ln++
      if (line !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
      inc = line
      sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", inc)
      sub(/".*/, "", inc)
      # A name without a folder is beside the including file.
      path = (inc ~ /\//) ? inc : dirname(f) "/" inc
      to = layer_of(path)
      if (to != "" && !((from, to) in allowed)) {
        print f ":" ln ": includes " inc " (layer " to " over layer " from ")"
        status = 1
      }
    }
    close(f)
  }
  exit status
}'
