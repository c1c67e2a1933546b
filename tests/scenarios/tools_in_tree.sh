# quellmark-run and qmdata started in a copy of the tree, without --root,
# work in that copy and write nothing into the suite's tree or the built
# one; away from a tree they name the tree they use. SIGTERM and SIGINT
# end a long run at once, through the program's own shutdown.
source "$(dirname "$0")/runner.bash"
QMDATA="$QM_BINARY_DIR/tools/qmdata/qmdata"
BUILT="${QM_BUILT_TREE_DIR:?}"
sums() { (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort | xargs -r -d '\n' md5sum); }
sums "$TREE" >"$WORK/suite.before"
sums "$BUILT" >"$WORK/built.before"

copy_tree "$WORK/copy" "Main\\Options\\Display\\Resolution" "1024 X 768"
( cd "$WORK/copy" && "$RUN" --frames 60 --shot "50:$WORK/copy.png" ) >"$WORK/out" 2>"$WORK/err"
status=$?
[ "$status" -eq 0 ] || fail "in the copy: exit status $status: $(cat "$WORK/err")"
[ "$(png_size "$WORK/copy.png")" = "1024x768" ] || fail "the run did not take the copy's options"
! grep -q "using the data tree" "$WORK/err" || fail "named a tree while standing in one: $(cat "$WORK/err")"
[ -n "$(ls "$WORK/copy/Cache")" ] || fail "the run left the copy's cache empty"

rm -rf "$WORK/copy/Cache"/*
( cd "$WORK/copy" && "$QMDATA" dump --cache Forms/form_AudioForm.xml ) >"$WORK/dump.json" 2>"$WORK/err" ||
  fail "qmdata dump --cache in the copy: $(cat "$WORK/err")"
[ -s "$WORK/dump.json" ] || fail "qmdata dump printed nothing"
grep -q "^form_AudioForm_" <<<"$(ls "$WORK/copy/Cache")" || fail "qmdata did not use the copy's cache"

# Away from a tree: the built one, named.
( cd "$WORK" && "$QMDATA" dump "$WORK/copy/Forms/form_AudioForm.xml" ) >/dev/null 2>"$WORK/err" ||
  fail "qmdata dump away from a tree: $(cat "$WORK/err")"
grep -q "^qmdata: using the data tree $BUILT$" "$WORK/err" || fail "qmdata did not name the built tree: $(cat "$WORK/err")"

sums "$TREE" | cmp -s - "$WORK/suite.before" || fail "the suite's tree changed: $(sums "$TREE" | diff - "$WORK/suite.before" | sed -n 1,3p)"
sums "$BUILT" | cmp -s - "$WORK/built.before" || fail "the built tree changed: $(sums "$BUILT" | diff - "$WORK/built.before" | sed -n 1,3p)"

# A signal ends a run of a million frames, with 128 + the signal.
for sig in TERM:143 INT:130; do
  name="${sig%:*}" want="${sig#*:}"
  ( cd "$WORK/copy" && exec "$RUN" --frames 1000000 --trace "$WORK/$name.trace" ) >/dev/null 2>"$WORK/$name.err" &
  pid=$!
  for _ in $(seq 1 300); do
    grep -q " screen MAIN$" "$WORK/$name.trace" 2>/dev/null && break
    sleep 0.1
  done
  kill -"$name" "$pid"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "SIG$name did not end the run"
  fi
  wait "$pid"
  status=$?
  [ "$status" -eq "$want" ] || fail "SIG$name: exit status $status, want $want: $(cat "$WORK/$name.err")"
done
echo "ok"
