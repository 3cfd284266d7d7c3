#!/usr/bin/env bash
# The layer check on its fixture tree (Tests/Data/LayerCheck): each kind of upward include is reported
# with its file, line and layers, a source folder without a layer is reported, and the check fails; a
# table it cannot read is refused with its line.
# Usage: check_layers_test.sh SOURCE_DIR
set -uo pipefail

src=$(cd "$1" && pwd)
check="$src/Tests/Layers/check_layers.sh"
fixture="$src/Tests/Data/LayerCheck"
failures=0

# expect NAME WANTED_STATUS WANTED_OUTPUT COMMAND...: the command's status and its output (stdout and
# stderr together).
expect() {
  local name=$1 want_status=$2 want_output=$3
  shift 3
  local output status
  output=$("$@" 2>&1)
  status=$?
  if [ "$status" != "$want_status" ] || [ "$output" != "$want_output" ]; then
    echo "FAIL $name: status $status (wanted $want_status), output:"
    echo "$output"
    echo "wanted:"
    echo "$want_output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

expect "upward includes in the fixture" 1 "Lib/Table: has sources but no layer
Battle/Unit.h:4: includes Room/Hub.h (layer room over layer battle)
Server/Relay.cpp:3: includes System/Socket.h (layer client over layer server)
System/Socket.cpp:2: includes System/Init.h (layer startup over layer client)" \
  bash "$check" "$fixture/layers.txt" "$fixture"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$fixture/." "$tmp"
cd "$tmp"

# The same tree with its upward includes taken out and its folder given a layer passes.
sed -i '/Room\/Hub.h/d' Battle/Unit.h
sed -i '/System\/Socket.h/d' Server/Relay.cpp
sed -i '/System\/Init.h/d' System/Socket.cpp
sed -i 's#^base .*#base     Lib Lib/Table#' layers.txt
expect "the mended fixture" 0 "" bash "$check" layers.txt .

printf 'base Lib\nside over=top Battle\ntop System\n' > bad_over.txt
expect "a layer over one listed after it" 2 \
  "bad_over.txt:2: layer side stands over top, which is not listed before it" bash "$check" bad_over.txt .
printf 'base Lib\nbattle Battle Lib\n' > twice.txt
expect "a folder in two layers" 2 "twice.txt:2: Lib is in layers base and battle" bash "$check" twice.txt .
printf 'base Lib\nbattle Battle\nbase Room\n' > twice_layer.txt
expect "a layer listed twice" 2 "twice_layer.txt:3: layer base is listed twice" bash "$check" twice_layer.txt .
printf 'base Lib\nempty over=base\n' > empty.txt
expect "a layer without entries" 2 "empty.txt:2: layer empty names no folder or file" bash "$check" empty.txt .
printf 'base Lib\nbattle Battle Missing\n' > missing.txt
expect "an entry without sources" 2 "missing.txt: Missing (layer battle) names no source folder or file" \
  bash "$check" missing.txt .
expect "no table" 2 "check_layers: cannot read the layer table none.txt" bash "$check" none.txt .

exit $((failures > 0))
