#!/usr/bin/env bash
# The render thread's instructions per frame, engine against bare replay, per
# theme: frame_cost_bench under callgrind, which counts every instruction a
# thread runs (the timed ratio swings with the machine's load; these do not).
# llvmpipe under callgrind is some fifty times slower, so a run measures few
# frames (HALCYONITE_BENCH_FRAMES, default 3, after one to warm up) and the
# themes run in parallel (JOBS, default 4).
#
#   bash bench/engine/frame_cost_callgrind.sh [build dir] [theme ...]
#
# Needs valgrind (scripts/packages-bench.txt).
set -euo pipefail
build=${1:-build}
shift || true
bench=${BENCH:-$build/bench/engine/frame_cost_bench}
[[ -x $bench ]] || { echo "no $bench: build first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is missing (scripts/packages-bench.txt)" >&2; exit 1; }
themes=("$@")
if ((${#themes[@]} == 0)); then
  mapfile -t themes < <("$bench" --benchmark_list_tests=true | sed -n 's|^engine/\([^/]*\).*|\1|p')
fi
out=${KEEP:-$(mktemp -d)}
[[ -n ${KEEP:-} ]] || trap 'rm -rf "$out"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 HALCYONITE_BENCH_FRAMES=${HALCYONITE_BENCH_FRAMES:-3}
# Symbols bound at start: lazily, the benchmark library's and libc's first
# calls are bound inside the first measured loop of the process, which is
# always an engine run, and some 2,000 instructions a frame that neither side
# does land on the engine's count.
export LD_BIND_NOW=1

run() {
  local theme=$1
  mkdir -p "$out/$theme"
  valgrind --tool=callgrind --separate-threads=yes --dump-instr=no --dump-line=no \
    --callgrind-out-file="$out/$theme/cg.out" \
    "$bench" --benchmark_filter="^(engine|bare)/$theme/" >"$out/$theme/log" 2>&1 \
    || { echo "callgrind run of $theme failed:" >&2; tail -5 "$out/$theme/log" >&2; }
}

for theme in "${themes[@]}"; do
  while (($(jobs -rp | wc -l) >= ${JOBS:-4})); do wait -n; done
  run "$theme" &
done
wait

# Thread 1 is the render thread (the bench renders on its main thread). Each
# dump is one measured frame of one side, named "<side>/<theme> frames=1";
# "summary" is its instructions. Per side: the mean of its frames (the figure
# this script has always printed) and the least frame. The least is the
# steadier figure: how long the render thread sleeps in the fence wait while
# the driver's threads finish changes a frame's count by up to a few thousand
# instructions from run to run, on either side, and the least frame is the one
# that slept least. Both sides are counted alike. "Outside GL" is the mean of
# callgrind_outside_gl.py over a side's frames: every instruction but those in
# the GL driver, which does not move between runs at all.
here=$(dirname "$0")
printf '%-12s %10s %10s %7s   %10s %10s %7s   %10s %10s\n' theme 'engine' 'bare' ratio \
  'eng least' 'bare least' ratio 'eng out GL' 'bare out'
for theme in "${themes[@]}"; do
  dumps=("$out/$theme"/cg.out.*-01)
  [[ -e ${dumps[0]} ]] || { printf '%-12s %s\n' "$theme" '(no dumps)'; continue; }
  counts=$(awk -v theme="$theme" '
    FNR == 1 { name = "" }
    /^desc: Trigger: Client Request: / { sub(/^desc: Trigger: Client Request: /, ""); name = $0 }
    /^summary: / && name != "" {
      split(name, parts, " frames="); split(parts[1], key, "/")
      if (key[2] != theme) next
      side = key[1]; value = $2 / parts[2]
      sum[side] += value; n[side]++
      if (!(side in least) || value < least[side]) least[side] = value
    }
    END {
      if (!n["engine"] || !n["bare"]) { print "(no counts)"; exit }
      printf "%10.0f %10.0f %7.3f   %10.0f %10.0f %7.3f", sum["engine"] / n["engine"], sum["bare"] / n["bare"],
        (sum["engine"] / n["engine"]) / (sum["bare"] / n["bare"]), least["engine"], least["bare"],
        least["engine"] / least["bare"]
    }' "${dumps[@]}")
  outside=""
  if command -v callgrind_annotate >/dev/null; then
    outside=$(for dump in "${dumps[@]}"; do
      side=$(sed -n 's|^desc: Trigger: Client Request: \([a-z]*\)/.*|\1|p' "$dump")
      echo "$side $(python3 "$here/callgrind_outside_gl.py" "$dump" 1 | awk '{ print $6 }')"
    done | awk '{ sum[$1] += $2; n[$1]++ }
      END { if (n["engine"] && n["bare"]) printf "   %10.0f %10.0f", sum["engine"] / n["engine"], sum["bare"] / n["bare"] }')
  fi
  printf '%-12s %s%s\n' "$theme" "$counts" "$outside"
done
