#!/usr/bin/env bash
# Set-up, build and run or test on a fresh Debian 12 machine (as root, or with sudo available).
#   tools/bootstrap.sh run [options]  install what is missing, build, start the game (with the
#                                     program's options, e.g. --window 1280x720; needs a display)
#   tools/bootstrap.sh test           install what is missing, build, run the whole test suite
#                                     (normal and sanitizer builds, bounded fuzzing, content check)
#   tools/bootstrap.sh fuzz           build and run every fuzzer for longer (FUZZ_SECONDS each,
#                                     default 600; FUZZ_JOBS at a time, default 1)
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
MODE=${1:-run}
JOBS=$(nproc)

PACKAGES=(
  cmake ninja-build g++ clang pkg-config git
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libopenal-dev libopenal1
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libtinyxml2-dev libminizip-dev uthash-dev zlib1g-dev
  libpng-dev libjpeg-dev libtiff-dev libcurl4-openssl-dev nlohmann-json3-dev openssl
  libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
  python3 python3-pil python3-pyftpdlib python3-openssl ffmpeg
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "bootstrap: installing ${missing[*]}"
    local SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# The options of each build, given in full every time: a build folder's cache keeps whatever an earlier
# command set (a `run` turns the tests off in build/; `test` must turn them on again).
RUN_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DDET_TESTS=OFF -DDET_BENCH=OFF -DDET_SANITIZE=OFF -DDET_FUZZ=OFF)
TEST_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DDET_TESTS=ON -DDET_BENCH=ON -DDET_SANITIZE=OFF -DDET_FUZZ=OFF)
SANITIZE_OPTIONS=(-DCMAKE_BUILD_TYPE=Debug -DDET_TESTS=ON -DDET_SANITIZE=ON -DDET_FUZZ=OFF)
FUZZ_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DDET_FUZZ=ON -DDET_SANITIZE=OFF)

configure() { # configure <dir> <cmake args...>
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
}

build() { # build <dir> <cmake args...>
  configure "$@"
  ninja -C "$1" -j "$JOBS"
}

run_tests() { # run_tests <dir> <ctest args...>: a build without tests is a failure, not a pass
  local dir=$1; shift
  ctest --test-dir "$dir" -j "$JOBS" --output-on-failure --no-tests=error "$@"
}

headless_env() {
  export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null MESA_GLES_VERSION_OVERRIDE=2.0 LP_NUM_THREADS=2 \
    MESA_SHADER_CACHE_DISABLE=true
  unset DISPLAY WAYLAND_DISPLAY
}

fuzz_one() { # fuzz_one <binary> <seeds> <seconds>: one bounded run from the tests' seeds and earlier finds
  local f=$1 seeds=$2 seconds=$3 name
  name=$(basename "$f")
  local corpus="$ROOT/build-fuzz/corpus/$name" log="$ROOT/build-fuzz/$name.log"
  mkdir -p "$corpus"
  [ -d "$seeds/$name" ] && cp -n "$seeds/$name"/* "$corpus"/ 2>/dev/null || true
  # A reader built over another one starts from that one's seeds as well.
  case $name in
    fuzz_city_tmx) [ -d "$seeds/fuzz_tmx" ] && cp -n "$seeds/fuzz_tmx"/* "$corpus"/ 2>/dev/null || true ;;
  esac
  if "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 \
       -artifact_prefix="$ROOT/build-fuzz/$name-" "$corpus" >"$log" 2>&1; then
    echo "fuzz: $name clean: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -1)"
  else
    # one write, so that parallel runs do not interleave their reports
    echo "fuzz: $name FAILED (log $log)"$'\n'"$(tail -40 "$log")"
    return 1
  fi
}

run_fuzzers() { # FUZZ_SECONDS per fuzzer (10), FUZZ_JOBS fuzzers at a time (1), over the seeds the tests wrote
  local seeds=$1 seconds=${FUZZ_SECONDS:-10} jobs=${FUZZ_JOBS:-1}
  [ -d "$ROOT/fuzz" ] || return 0
  if [ -z "$(ls -A "$seeds" 2>/dev/null)" ]; then
    echo "fuzz: the tests wrote no seeds to $seeds"; return 1
  fi
  CC=clang CXX=clang++ build "$ROOT/build-fuzz" "${FUZZ_OPTIONS[@]}"
  local fuzzers status=0 running=0
  mapfile -t fuzzers < <(find "$ROOT/build-fuzz/fuzz" -type f -name 'fuzz_*' -perm -u+x | sort)
  echo "fuzz: ${#fuzzers[@]} fuzzers, ${seconds}s each, $jobs at a time"
  for f in "${fuzzers[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
      wait -n || status=1
      running=$((running - 1))
    fi
    fuzz_one "$f" "$seeds" "$seconds" &
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do
    wait -n || status=1
    running=$((running - 1))
  done
  return $status
}

main() {
  cd "$ROOT"
  install_missing
  case "$MODE" in
    run)
      build "$ROOT/build" "${RUN_OPTIONS[@]}"
      exec "$ROOT/build/app/detective" --content "$ROOT/content" "${@:2}"
      ;;
    test)
      headless_env
      local seeds="$ROOT/build/fuzz-seeds"
      rm -rf "$seeds"; mkdir -p "$seeds"
      build "$ROOT/build" "${TEST_OPTIONS[@]}"
      DET_FUZZ_SEEDS="$seeds" run_tests "$ROOT/build"
      build "$ROOT/build-asan" "${SANITIZE_OPTIONS[@]}"
      # llvmpipe without its raster threads keeps LeakSanitizer's stop-the-world pass reliable; a test
      # whose leak check itself crashes (a tracer fault, not a test failure) gets two more runs.
      # The sanitizer's guess at where a dynamic TLS block starts can read a stray header and send the
      # leak check's tracer into unmapped memory; those blocks are heap blocks reached through the thread's
      # own table anyway, so the guess is switched off.
      LP_NUM_THREADS=0 ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
        run_tests "$ROOT/build-asan" --repeat until-pass:3
      if [ -f "$ROOT/tools/gen_content/generate.py" ]; then
        /usr/bin/python3 "$ROOT/tools/gen_content/generate.py" --check
      fi
      run_fuzzers "$seeds"
      echo "bootstrap: all tests passed"
      ;;
    fuzz)
      # Longer fuzzing on demand, without the sanitizer build; the seeds come from one run of the normal
      # tests and are kept for later runs (delete build/fuzz-seeds to write them again).
      headless_env
      local seeds="$ROOT/build/fuzz-seeds"
      if [ -z "$(ls -A "$seeds" 2>/dev/null)" ]; then
        mkdir -p "$seeds"
        build "$ROOT/build" "${TEST_OPTIONS[@]}"
        DET_FUZZ_SEEDS="$seeds" run_tests "$ROOT/build"
      fi
      FUZZ_SECONDS=${FUZZ_SECONDS:-600} run_fuzzers "$seeds"
      echo "bootstrap: every fuzzer ran clean"
      ;;
    *)
      echo "usage: tools/bootstrap.sh run|test|fuzz [game arguments]" >&2; exit 2 ;;
  esac
}

# Sourced (by the test of its build options), it only defines the functions and option lists.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  main "$@"
fi
