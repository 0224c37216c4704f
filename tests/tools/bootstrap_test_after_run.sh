#!/usr/bin/env bash
# A fresh clone's `bootstrap.sh run` then `bootstrap.sh test`, configure steps only (building twice more
# would cost minutes): the second configure of the same folder must turn the tests back on.
set -euo pipefail
dir=$1
source "$(dirname "$0")/../../tools/bootstrap.sh"
rm -rf "$dir"
trap 'rm -rf "$dir"' EXIT

configure "$dir" "${RUN_OPTIONS[@]}"
if ctest --test-dir "$dir" -N | grep -q "Total Tests: [1-9]"; then
  echo "FAIL: the run configuration already has tests; this check would prove nothing"; exit 1
fi
configure "$dir" "${TEST_OPTIONS[@]}"
if ! ctest --test-dir "$dir" -N | grep -q "Total Tests: [1-9]"; then
  echo "FAIL: after run then test, the build has no tests"; exit 1
fi
echo "ok"
