#!/usr/bin/env bash
# Every test with AddressSanitizer (and its LeakSanitizer) and
# UndefinedBehaviorSanitizer on our code and the tests, built in build-asan:
# `./scripts/test.sh --sanitize`. The first report in our code fails its test.
# Reports wholly inside Qt are suppressed by tests/sanitizers/*.supp, each
# entry with its reason.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
supp="$PWD/tests/sanitizers"
# Set before the build, which runs each test binary to list its tests.
# ASan can suppress nothing by library, so the one check it cannot keep is
# turned off here: Qt WebEngine's own code deletes objects with another size
# than it made them with (new_delete_type_mismatch).
export ASAN_OPTIONS="detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:new_delete_type_mismatch=0"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_TESTS=ON -DTARNWICK_BENCH=OFF \
  -DTARNWICK_WERROR=ON -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$flags" -DCMAKE_MODULE_LINKER_FLAGS="$flags"
cmake --build build-asan -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
