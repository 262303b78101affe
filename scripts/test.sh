#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (no display needed).
# With --sanitize: the same tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, built in build-asan; a report in our code fails
# its test, while reports wholly inside Qt are suppressed by the files in
# tests/sanitizers, each entry with its reason. CI runs the plain suite.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") ;;
  --sanitize) exec bash scripts/sanitize.sh ;;
  *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
esac
bash scripts/deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_TESTS=ON -DTARNWICK_BENCH=ON -DTARNWICK_WERROR=ON
cmake --build build-test -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
# Each test is a process of its own, so they run side by side.
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
