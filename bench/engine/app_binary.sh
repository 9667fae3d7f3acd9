# Sourced by the benches that run the application: sets `root` and `binary`,
# the binary HALCYONITE_BINARY names (a copy of an older build, so the build
# folder can change while a long run goes on) or else the build's own, built
# first.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build="${HALCYONITE_BUILD_DIR:-$root/build}"
binary="${HALCYONITE_BINARY:-}"
if [ -z "$binary" ]; then
  cmake --build "$build" -j 3 --target halcyonite >/dev/null
  binary="$build/src/app/halcyonite"
fi
