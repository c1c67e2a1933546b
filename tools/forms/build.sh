#!/usr/bin/env bash
# Writes the screens' form files from their JSON sources through the data
# store's own writer: bash tools/forms/build.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-$repo/build/normal}"
for source in "$here"/form_*.json; do
  name="$(basename "${source%.json}")"
  "$build/tools/qmdata/qmdata" build "$source" "$repo/data/Forms/$name.xml"
done
