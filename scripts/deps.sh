#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# As root it runs apt-get itself; another user goes through sudo when there
# is one, else gets the apt-get line to run as root and a failing exit.
set -euo pipefail

have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# The major version of the clang in use: the installed one, else the one
# apt-get would install as "clang"; empty when neither is known.
clang_major() {
  local v=""
  if command -v clang >/dev/null 2>&1; then v=$(clang -dumpversion 2>/dev/null || true); fi
  if [ -z "$v" ]; then
    v=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n 1)
  fi
  echo "${v%%.*}"
}

# The fuzzer runtime (libclang_rt.fuzzer) of that clang: its own package from
# LLVM 14 on, part of the common package before; the distribution's default
# when the version is unknown.
fuzzer_runtime() {
  local major
  major=$(clang_major)
  if [[ ! "$major" =~ ^[0-9]+$ ]]; then
    echo "libclang-rt-dev"
  elif [ "$major" -ge 14 ]; then
    echo "libclang-rt-$major-dev"
  else
    echo "libclang-common-$major-dev"
  fi
}

# libhpdf-dev writes the PDFs of the PDF printer; qpdf and poppler-utils
# check them in the tests; the print service test runs its own scheduler
# (cups-daemon, cups-client, cups-filters); libturbojpeg0-dev and libpng-dev
# read the pictures attached to the photo pages; libhunspell-dev and
# hunspell-en-us check the spelling (Ctrl-Q L). The data service keeps its
# rentals in SQLite or PostgreSQL and reads exports with libcsv; its office
# test runs its own PostgreSQL server, and its benchmark compares the import
# with the sqlite3 shell.
need=()
for p in cmake ninja-build g++ clang clang-format "$(fuzzer_runtime)" libgtest-dev libbenchmark-dev \
         libhpdf-dev qpdf poppler-utils cups-daemon cups-client cups-filters \
         libturbojpeg0-dev libpng-dev libhunspell-dev hunspell-en-us \
         libsqlite3-dev libcsv-dev libpq-dev postgresql sqlite3; do
  have_pkg "$p" || need+=("$p")
done
[ ${#need[@]} -eq 0 ] && exit 0

echo "installing: ${need[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -qq
  # sudo starts the command with a clean environment: the setting goes on
  # its command line.
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
else
  echo "deps.sh: packages are missing and there is no sudo; as root, run:" >&2
  echo "  apt-get update && apt-get install -y ${need[*]}" >&2
  exit 1
fi
