#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (build-fuzz/fuzz/) and runs each of them for
# SECONDS (default 60), all at once, one process each. Each target grows its corpus in
# build-fuzz/corpus/NAME from the seeds in fuzz/corpus/NAME; what it finds (crash-*, timeout-*,
# oom-*, leak-*) lands in build-fuzz/findings/NAME/, with its log beside it. Exits non-zero when
# anything was found.
#   fuzz.sh [SECONDS]     FUZZ_TARGETS="fuzz_keys fuzz_diskfile" to run only some
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD  # the targets may change folder (fuzz_diskfile does): every path handed over is absolute
seconds=${1:-60}
bash scripts/deps.sh fuzz

targets=(${FUZZ_TARGETS:-fuzz_diskfile fuzz_picture_program fuzz_image_reader fuzz_keys fuzz_settings
                         fuzz_part_file fuzz_word_list fuzz_console_font})
cmake -S . -B build-fuzz -DFUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DBUILD_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j "${JOBS:-$(nproc)}" --target "${targets[@]}"

pids=()
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  corpus=$root/build-fuzz/corpus/$name
  findings=$root/build-fuzz/findings/$name
  mkdir -p "$corpus" "$findings"
  cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  options=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1
           -artifact_prefix="$findings"/)
  [[ -f fuzz/dict/$name.dict ]] && options+=(-dict="$root"/fuzz/dict/"$name".dict)
  # A Diskfile holds about 8000 letters, and a field may run to the longest text: room for both.
  [[ $name == diskfile ]] && options+=(-max_len=40000)
  build-fuzz/fuzz/"$target" "${options[@]}" "$corpus" > "$findings.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed=1
done

for target in "${targets[@]}"; do
  name=${target#fuzz_}
  log=build-fuzz/findings/$name.log
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  found=$(find build-fuzz/findings/"$name" -type f | wc -l)
  printf '%-22s %-10s %8s exec/s  %s finding(s)\n' "$target" "${cov:-cov: ?}" "${rate:-?}" "$found"
  ((found == 0)) || failed=1
done
exit "$failed"
