#!/usr/bin/env bash
# Runs the fuzz programs of a TC_FUZZ build for a while each; exit 1 when any finds a crash.
# Usage: tests/fuzz/run.sh BUILD_DIR SECONDS [TARGET...]   (targets: content save_store input scenario)
# New inputs go to a scratch corpus (the repository's seeds are read, never written); a crash is
# kept as BUILD_DIR/fuzz-out/TARGET/crash-* for a regression case under tests/fuzz/regressions/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$1"
seconds="$2"
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(content save_store input scenario)
status=0
for t in "${targets[@]}"; do
  out="$build/fuzz-out/$t"
  mkdir -p "$out/corpus"
  seeds=("$here/corpus/$t")
  [ -d "$here/regressions/$t" ] && seeds+=("$here/regressions/$t")
  echo "== fuzz_$t for ${seconds}s"
  # Room for the deepest regression inputs; a run that finds nothing new still exits 0.
  if ! ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" "$build/tests/fuzz/fuzz_$t" "$out/corpus" "${seeds[@]}" \
      -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$out/" >"$out/log.txt" 2>&1; then
    echo "fuzz_$t found a crash:"; tail -40 "$out/log.txt"; status=1
  else
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+ *DONE" "$out/log.txt" | tr '\n' ' '; echo
  fi
done
exit $status
