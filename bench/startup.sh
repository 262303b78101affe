#!/usr/bin/env bash
# Times whole-process start-up to the main window shown, against a bare
# QMainWindow, as the mean of N runs each. Usage: bench/startup.sh BUILD_DIR [N]
set -euo pipefail
probe="$1/bench/startup_probe"
runs="${2:-20}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
for mode in bare bare-menu tarnwick; do
  "$probe" "$mode" >/dev/null 2>&1  # warm the file cache
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$probe" "$mode" >/dev/null 2>&1; done
  end=$(date +%s%N)
  echo "$mode: $(( (end - start) / runs / 1000000 )) ms per start"
done
