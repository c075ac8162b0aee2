#!/usr/bin/env bash
# The layers of the source tree: every #include of every C++ source is held
# to the layer table of docs/ARCHITECTURE.md (its "| folder | may include |"
# table). A folder includes its own files and those of the folders its row
# names in backticks; a row saying "anything" may include every folder, and
# one naming POSIX may include the host's POSIX and terminal headers, which
# every other folder is refused. A source in a folder without a row fails.
#   scripts/layers.sh          checks the tree this script belongs to
#   scripts/layers.sh ROOT     checks the tree at ROOT
# Lists every include that breaks a rule and fails when there is one.
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"
map=docs/ARCHITECTURE.md
if [ ! -f "$map" ]; then
  echo "layers.sh: no $map in $(pwd)" >&2
  exit 2
fi

# The table's rows as "folder<TAB>allowed folders<TAB>flags", one folder a line.
table=$(awk -F'|' '
  /^\| *folder *\| *may include/ { in_table = 1; next }
  in_table && /^\|---/ { next }
  in_table && !/^\|/ { exit }
  in_table {
    folders = $2; allowed = $3; flags = ""
    if (allowed ~ /anything/) flags = flags "any "
    if (allowed ~ /POSIX/) flags = flags "posix "
    list = ""
    while (match(allowed, /`[^`]*\/`/)) {
      list = list " " substr(allowed, RSTART + 1, RLENGTH - 3)
      allowed = substr(allowed, RSTART + RLENGTH)
    }
    while (match(folders, /`[^`]*\/`/)) {
      print substr(folders, RSTART + 1, RLENGTH - 3) "\t" list "\t" flags
      folders = substr(folders, RSTART + RLENGTH)
    }
  }' "$map")
if [ -z "$table" ]; then
  echo "layers.sh: no layer table (| folder | may include | ... |) in $map" >&2
  exit 2
fi
known=$(cut -f1 <<<"$table" | tr '\n' ' ')

# Every C++ source: the tracked ones in a git checkout, else every one found
# outside the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -co --exclude-standard '*.cpp' '*.h' '*.cc' '*.hpp')
else
  mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \
    -o -name '*.cc' -o -name '*.hpp' \) -print | sed 's|^\./||' | sort)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "layers.sh: no sources found in $(pwd)" >&2
  exit 2
fi

# The POSIX and terminal headers only the platform layer may include.
posix='^(unistd|fcntl|termios|termio|signal|dirent|poll|pty|pwd|grp|spawn|dlfcn|pthread|sched|semaphore|netdb|utime|utmp|glob|fnmatch|ftw|libgen|syslog|wordexp|aio|mqueue|curses|ncurses|term|iconv|langinfo|strings)\.h$|^(sys|netinet|arpa|linux|asm)/'

bad=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  case "$f" in */*) ;; *) continue ;; esac  # sources at the top have no layer
  top=${f%%/*}
  row=$(awk -F'\t' -v t="$top" '$1 == t' <<<"$table")
  if [ -z "$row" ]; then
    echo "$f: the folder $top/ has no row in the layer table of $map"
    bad=1
    continue
  fi
  allowed=" $(cut -f2 <<<"$row") $top "
  flags=$(cut -f3 <<<"$row")
  while IFS= read -r hit; do
    line=${hit%%:*}
    inc=${hit#*:}
    kind=${inc:0:1}
    name=${inc:1:${#inc}-2}
    if [ "$kind" = "<" ]; then
      if [[ "$name" =~ $posix ]] && [[ "$flags" != *posix* && "$flags" != *any* ]]; then
        echo "$f:$line: <$name> is a host header: only platform/ includes it"
        bad=1
      fi
      continue
    fi
    # A path relative to the file ("../x.h") is taken from the tree's root.
    case "$name" in
      ./* | ../*) name=$(realpath -m --relative-to=. "$(dirname "$f")/$name") ;;
    esac
    first=${name%%/*}
    [ "$first" = "$name" ] && continue  # a header beside the file or a library's
    if [[ " $known " != *" $first "* ]]; then
      [ -d "$first" ] || continue  # a library's own folder
      echo "$f:$line: \"$name\": the folder $first/ has no row in the layer table of $map"
      bad=1
      continue
    fi
    if [[ "$flags" != *any* && "$allowed" != *" $first "* ]]; then
      echo "$f:$line: \"$name\": $top/ may not include $first/ (see the layer table of $map)"
      bad=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$f" |
    sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]+[>"]).*/\1:\2/' || true)
done
exit $bad
