# The libraries form one straight stack: no library calls into one that is
# not below it. Each library's undefined symbols are looked up among the
# strong definitions of every library that is not below it; a hit names
# the symbol and both libraries.
set -euo pipefail
build="${QM_BINARY_DIR:?}"
work="$(mktemp -d "${TMPDIR:-/tmp}/qm_stack.XXXXXX")"
trap 'rm -rf "$work"' EXIT
stack=(qm_host qm_core qm_platform qm_controls_base qm_controls qm_game qm_screens qm_app qm_runner)
# Beside the stack: what each side library sits on (it and all below).
declare -A side_top=([qm_authoring]=qm_game)

symbols() { # archive kind(defined|undefined) -> sorted demangled names
  if [ "$2" = defined ]; then
    nm -C --defined-only "$1" 2>/dev/null | awk '$2 ~ /^[TDBR]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }'
  else
    nm -C --undefined-only "$1" 2>/dev/null | awk '{ $1 = ""; sub(/^ /, ""); print }'
  fi | LC_ALL=C sort -u
}

libs=("${stack[@]}" "${!side_top[@]}")
for lib in "${libs[@]}"; do
  archive="$build/lib$lib.a"
  [ -f "$archive" ] || { echo "FAIL: $archive is missing"; exit 1; }
  symbols "$archive" defined >"$work/$lib.def"
  symbols "$archive" undefined | LC_ALL=C comm -23 - "$work/$lib.def" >"$work/$lib.und"
done

# below LIB: the libraries LIB may call.
below() {
  local lib="$1" top="" l
  if [ -n "${side_top[$lib]:-}" ]; then
    top="${side_top[$lib]}"
    for l in "${stack[@]}"; do echo "$l"; [ "$l" = "$top" ] && return; done
  fi
  for l in "${stack[@]}"; do [ "$l" = "$lib" ] && return; echo "$l"; done
}

failures=0
for lib in "${libs[@]}"; do
  allowed=" $(below "$lib" | tr '\n' ' ') "
  for other in "${libs[@]}"; do
    [ "$other" = "$lib" ] && continue
    [[ "$allowed" == *" $other "* ]] && continue
    hits="$(LC_ALL=C comm -12 "$work/$lib.und" "$work/$other.def")"
    if [ -n "$hits" ]; then
      echo "FAIL: $lib calls up into $other:"
      echo "$hits" | sed -n 1,5p | sed 's/^/  /'
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ] || exit 1
echo "ok"
