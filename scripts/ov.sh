#!/usr/bin/env bash
# Installs what the build needs from Debian's packages, builds, and then runs
# the program or the tests.
#   scripts/ov.sh deps    install missing packages only
#   scripts/ov.sh build   deps + configure + build
#   scripts/ov.sh run     optimised build in build-release + start the program (under xvfb-run without a display)
#   scripts/ov.sh test    build + run every test with ctest
#   scripts/ov.sh fuzz    build the libFuzzer targets with clang into build-fuzz
#   scripts/ov.sh bench   build the benchmarks (release) into build-bench
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libpugixml-dev libsodium-dev
  libhunspell-dev hunspell-en-us hunspell-de-de
  libxcb1-dev
  libgtest-dev libgmock-dev
  libical-dev qt6-multimedia-dev
  xvfb xauth
)
# -fsanitize=fuzzer needs only clang and its runtime libraries (libclang_rt.fuzzer);
# the separate libFuzzer package is for linking libFuzzer by hand and is not used.
FUZZ_PACKAGES=(clang libclang-rt-dev)
BENCH_PACKAGES=(libbenchmark-dev libxml2-utils ripgrep)

BUILD_DIR=${OV_BUILD_DIR:-build}
JOBS=${OV_JOBS:-$(nproc)}

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$JOBS"
}

cmd=${1:-test}
case "$cmd" in
  deps)
    install_packages "${PACKAGES[@]}"
    ;;
  build)
    install_packages "${PACKAGES[@]}"
    configure_and_build "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug
    ;;
  run)
    # A person running the program gets an optimised build of its own; the
    # tests keep the debug build in $BUILD_DIR.
    install_packages "${PACKAGES[@]}"
    RUN_DIR=${OV_RUN_BUILD_DIR:-build-release}
    configure_and_build "$RUN_DIR" -DCMAKE_BUILD_TYPE=Release -DOV_BUILD_TESTS=OFF
    shift || true
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      exec xvfb-run -a "$RUN_DIR/bin/ostravelina" "$@"
    fi
    exec "$RUN_DIR/bin/ostravelina" "$@"
    ;;
  test)
    install_packages "${PACKAGES[@]}"
    configure_and_build "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug
    cd "$BUILD_DIR"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j "$JOBS"
    ;;
  fuzz)
    install_packages "${PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    CC=clang CXX=clang++ configure_and_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DOV_BUILD_FUZZ=ON -DOV_BUILD_TESTS=ON
    ;;
  bench)
    install_packages "${PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    configure_and_build build-bench -DCMAKE_BUILD_TYPE=Release -DOV_BUILD_BENCH=ON -DOV_BUILD_TESTS=OFF
    ;;
  *)
    echo "usage: $0 {deps|build|run|test|fuzz|bench}" >&2
    exit 2
    ;;
esac
