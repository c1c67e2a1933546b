# The suite's last test: the built tree holds what the build made (the
# record TreeManifest.cmake wrote), else one line names what changed.
set -uo pipefail
tree="${1:?tree}" manifest="${2:?manifest}"
[ -f "$manifest" ] || { echo "FAIL: no record of the built tree ($manifest): rebuild"; exit 1; }
now="$(cd "$tree" && find . -type f ! -path './Cache/*' ! -path ./Options/options.xml \
  ! -path ./HighScore/high_score.xml -printf '%P\n' | LC_ALL=C sort | xargs -r -d '\n' md5sum)"
changed="$(LC_ALL=C join -j 2 -a 1 -a 2 -e - -o 0,1.1,2.1 \
  <(LC_ALL=C sort -k 2 "$manifest") <(echo "$now" | LC_ALL=C sort -k 2) |
  awk '$2 == "-" { print $1 " (new)"; next } $3 == "-" { print $1 " (gone)"; next } $2 != $3 { print $1 }' |
  paste -sd ' ')"
[ -z "$changed" ] || { echo "FAIL: $tree changed since the build: $changed"; exit 1; }
echo "ok"
