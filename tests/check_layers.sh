#!/bin/sh
# check_layers.sh: the library's folders include one way, each only itself
# and the folders below it.
#
#   check_layers.sh SEARCH LAYER...
#       SEARCH the folders the compiler searches for an include, in its
#       order, separated by ':' (the library's include directories);
#       LAYER the library's folders, the lowest first.
#
# Every #include of every file of the layers is resolved as the compiler
# resolves it: "..." in the including file's own folder first, then in the
# SEARCH folders in order; <...> in the SEARCH folders only, and one found in
# none of them is a system header.  Fails, naming the file, the line and the
# two layers, on each include that resolves to a layer above the file's own;
# also on a "..." include that resolves to no file, or to a file outside the
# layers (the library includes only itself and the standard library), and on
# a layer that is not there or has no file.
set -eu
[ $# -ge 2 ] || { echo "usage: $0 SEARCH LAYER..." >&2; exit 2; }
search=$1; shift
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

tab=$(printf '\t')

# The layers, lowest first: their rank, name and real path.
rank=0
for d in "$@"; do
  if [ ! -d "$d" ]; then
    echo "no layer folder $d"
    exit 1
  fi
  rank=$((rank + 1))
  printf '%s\t%s\t%s\n' "$rank" "$(basename "$d")" "$(cd "$d" && pwd -P)" >>"$tmp/layers"
done
chain=$(awk -F '\t' '{printf "%s%s", (NR > 1 ? " -> " : ""), $2}' "$tmp/layers")

# The search folders as real paths, each after a ':'.
reals=""
oldifs=$IFS; IFS=:
for d in $search; do
  [ -n "$d" ] && [ -d "$d" ] && reals="$reals:$(cd "$d" && pwd -P)"
done
IFS=$oldifs

# Every include of every file: its layer's rank and name, the file as
# LAYER/PATH, its real folder, the line, the delimiter and the name included.
files=0
: >"$tmp/includes"
while IFS="$tab" read -r r name dir; do
  find "$dir" -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) | sort >"$tmp/files"
  if [ ! -s "$tmp/files" ]; then
    echo "no file in layer $name ($dir)"
    exit 1
  fi
  files=$((files + $(wc -l <"$tmp/files")))
  while read -r f; do
    awk -v r="$r" -v name="$name" -v show="$name${f#"$dir"}" -v f="$f" '
      BEGIN { d = f; sub(/\/[^\/]*$/, "", d) }
      match($0, /^[ \t]*#[ \t]*include[ \t]*["<][^">]+[">]/) {
        s = substr($0, RSTART, RLENGTH); sub(/^[^"<]*/, "", s)
        print r "\t" name "\t" show "\t" d "\t" FNR "\t" substr(s, 1, 1) "\t" substr(s, 2, length(s) - 2)
      }' "$f"
  done <"$tmp/files" >>"$tmp/includes"
done <"$tmp/layers"

: >"$tmp/found"
while IFS="$tab" read -r rank own show fdir line delim inc; do
  # Where the compiler finds it: the file's own folder for "...", then the
  # search folders in order.
  dirs=$reals
  [ "$delim" = '"' ] && dirs="$fdir$reals"
  target=""
  IFS=:
  for d in $dirs; do
    if [ -n "$d" ] && [ -f "$d/$inc" ]; then
      target="$d/$inc"
      break
    fi
  done
  IFS=$oldifs
  if [ -z "$target" ]; then
    # A system header, written <...>; "..." names a file of the library.
    [ "$delim" = '<' ] && continue
    echo "$show:$line: $own includes \"$inc\", which is no file of the library" >>"$tmp/found"
    continue
  fi
  case $target in
    */./* | */../*) target="$(cd "${target%/*}" && pwd -P)/${target##*/}" ;;
  esac
  # Its layer: the first whose folder holds it.
  theirs=""
  while IFS="$tab" read -r lr ln lp; do
    case $target in "$lp"/*) theirs="$lr $ln"; break ;; esac
  done <"$tmp/layers"
  if [ -z "$theirs" ]; then
    echo "$show:$line: $own includes $inc, which lies outside the layers ($target)" >>"$tmp/found"
  elif [ "${theirs%% *}" -gt "$rank" ]; then
    echo "$show:$line: $own includes $inc of ${theirs#* }, a layer above $own" >>"$tmp/found"
  fi
done <"$tmp/includes"

if [ -s "$tmp/found" ]; then
  echo "includes against the layers ($chain):"
  cat "$tmp/found"
  exit 1
fi
echo "the $(wc -l <"$tmp/includes") includes of $files files run one way: $chain"
