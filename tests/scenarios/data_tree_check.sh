#!/bin/bash
# Every data file of the built tree reads through the store exactly as it
# is written.
set -euo pipefail
"$QM_BINARY_DIR/tools/qmdata/qmdata" check --root "$QM_TREE_DIR"
