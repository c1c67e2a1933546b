# The committed form files are what qmdata writes from their JSON sources.
set -uo pipefail
QMDATA="${QM_BINARY_DIR:?}/tools/qmdata/qmdata"
SRC="${QM_SOURCE_DIR:?}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
for source in "$SRC"/tools/forms/form_*.json; do
  name="$(basename "${source%.json}")"
  "$QMDATA" build "$source" "$WORK/$name.xml" || { echo "FAIL: qmdata build $source" >&2; exit 1; }
  cmp -s "$WORK/$name.xml" "$SRC/data/Forms/$name.xml" ||
    { echo "FAIL: data/Forms/$name.xml differs from its source; run bash tools/forms/build.sh" >&2; exit 1; }
done
echo "ok"
