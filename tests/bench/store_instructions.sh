#!/usr/bin/env bash
# store_instructions.sh BENCH_STORE TREE
# Instructions per read of each kind of file through the store and bare,
# and their ratio, counted by callgrind over 20 reads after a warm-up read
# (bench_store --reads). TREE is a data tree the store may write into.
set -euo pipefail
bench="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
cd "$2"
out="$(mktemp -d)"; trap 'rm -rf "$out"' EXIT
for kind in form shipped options level; do
  for read in StoreRead BareRead; do
    valgrind --tool=callgrind --callgrind-out-file="$out/$kind.$read" "--toggle-collect=*$read*" \
      "$bench" --reads "$kind" 20 >/dev/null 2>&1
  done
  store=$(awk '/^(summary|totals):/ {print $2; exit}' "$out/$kind.StoreRead")
  bare=$(awk '/^(summary|totals):/ {print $2; exit}' "$out/$kind.BareRead")
  awk -v k="$kind" -v s="$store" -v b="$bare" \
    'BEGIN { printf "%-8s store %9d  bare %9d  ratio %.2f\n", k, s / 20, b / 20, s / b }'
done
