#!/bin/sh
# Compares the library's dynamic symbol table with the list of its exports.
#   $1 the library, $2 every name it exports when complete, $3 names not built yet.
# Fails on an export outside the list, on a listed name that is missing
# (unless it is still pending), on a pending name that is already exported,
# and on any engine service that the library defines itself.
set -eu
lib=$1; all=$2; pending=$3
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
nm -D --defined-only "$lib" | awk '$2 ~ /^[TtDdBbRrVvWwiu]$/ {print $3}' \
  | grep -v -E '^(_init|_fini|_edata|_end|__bss_start)$' | sort -u >"$tmp/have"
sort -u "$all" >"$tmp/all"
if [ -f "$pending" ]; then sort -u "$pending" >"$tmp/pending"; else : >"$tmp/pending"; fi
comm -23 "$tmp/all" "$tmp/pending" >"$tmp/want"
status=0
extra=$(comm -23 "$tmp/have" "$tmp/all")
[ -z "$extra" ] || { echo "unexpected exports:"; echo "$extra"; status=1; }
missing=$(comm -23 "$tmp/want" "$tmp/have")
[ -z "$missing" ] || { echo "missing exports:"; echo "$missing"; status=1; }
early=$(comm -12 "$tmp/pending" "$tmp/have")
[ -z "$early" ] || { echo "exported but still listed as pending:"; echo "$early"; status=1; }
unknown=$(comm -23 "$tmp/pending" "$tmp/all")
[ -z "$unknown" ] || { echo "pending names that are not exports:"; echo "$unknown"; status=1; }
engine=$(nm --defined-only "$lib" | awk '{print $3}' | sed 's/\..*//' | sort -u \
  | grep -E '^(DMS_|RTO_[A-Z]|rto_|ib0$|IU_|SHS_|PDF|FLSH_|PPEXEC_|UU_|ZQHIER|SLATEC_|U3VPPT$|U3FXV$|U3VFXD$|U3VGPT$|U3_KPR$|U3_SUP2$|rtovarlst_vec|rtoeqnlst_vec|rtojac_|rtoprintf)' \
  | grep -v -x -F -f "$tmp/all" || true)
[ -z "$engine" ] || { echo "engine services defined inside the library:"; echo "$engine"; status=1; }
[ $status -ne 0 ] || echo "exports match: $(wc -l <"$tmp/have") of $(wc -l <"$tmp/all")"
exit $status
