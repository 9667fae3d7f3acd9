#!/usr/bin/env bash
# The render thread's instructions per frame, engine against bare replay, per
# theme: frame_cost_bench under callgrind, which counts every instruction a
# thread runs (the timed ratio swings with the machine's load; these do not).
# llvmpipe under callgrind is some fifty times slower, so a run measures few
# frames (HALCYONITE_BENCH_FRAMES, default 2, after one to warm up) and the themes run in parallel
# (JOBS, default 4).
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
export LIBGL_ALWAYS_SOFTWARE=1 HALCYONITE_BENCH_FRAMES=${HALCYONITE_BENCH_FRAMES:-2}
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
# dump names its side, theme and frame count; "summary" is its instructions
# since the zero before the measured frames.
printf '%-12s %16s %16s %7s\n' theme 'engine instr' 'bare instr' ratio
for theme in "${themes[@]}"; do
  awk -v theme="$theme" '
    FNR == 1 { name = "" }
    /^desc: Trigger: Client Request: / { sub(/^desc: Trigger: Client Request: /, ""); name = $0 }
    /^summary: / && name != "" {
      split(name, parts, " frames="); split(parts[1], key, "/")
      if (key[2] == theme) count[key[1]] = $2 / parts[2]
    }
    END {
      if (!("engine" in count) || !("bare" in count)) { printf "%-12s %16s\n", theme, "(no counts)"; exit }
      printf "%-12s %16.0f %16.0f %7.3f\n", theme, count["engine"], count["bare"], count["engine"] / count["bare"]
    }' "$out/$theme"/cg.out*-01 2>/dev/null || printf '%-12s %16s\n' "$theme" '(no dumps)'
done
