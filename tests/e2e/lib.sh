# Helpers for the end-to-end scripts. WINE_RUN, BIN_DIR and OBJDUMP come from
# CTest.
set -Eeuo pipefail

failures=0
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# A command that stops the script early says where; -E carries the trap into
# functions. Only the script's own shell reports: a subshell that fails makes
# the command around it fail, which is reported in turn.
stopped_early() {
    echo "FAIL: stopped early: ${1##*/} line $2: '$3' exited with status $4" >&2
}
trap 'status_=$?; [ "$BASH_SUBSHELL" -ne 0 ] || stopped_early "${BASH_SOURCE[0]:-$0}" "$LINENO" "$BASH_COMMAND" "$status_"' ERR

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

check() {  # check DESCRIPTION COMMAND...
    local what="$1"
    shift
    if "$@"; then echo "ok: $what"; else fail "$what"; fi
}

finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
}

# The bytes of a file as one line of hex pairs, for exact comparisons.
hex() { od -An -v -tx1 "$@" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# A UTF-8 text as the hex of its code page 932 bytes.
cp932_hex() { printf '%s' "$1" | iconv -f UTF-8 -t CP932 | hex; }

# A report file (code page 932) as UTF-8 without the lines whose values move
# by themselves between two runs: the clock, the memory figures and the date.
stable() {
    iconv -f CP932 -t UTF-8 "$1" |
        grep -v -e '^CPUクロック' -e 'メモリ残' -e '^スワップ残' -e '^メモリ使用率' -e '^日付時刻'
}

# A code page 932 file that every strict reader takes: Python's cp932 and
# iconv both decode it (iconv refuses 0x80, 0xA0 and 0xFD-0xFF, which Python
# takes), and it holds no control byte but CR and LF.
strict_cp932() {
    python3 -c 'import sys; open(sys.argv[1], "rb").read().decode("cp932", "strict")' "$1" &&
        iconv -f CP932 -t UTF-8 "$1" >/dev/null &&
        ! LC_ALL=C grep -q $'[\x01-\x09\x0b\x0c\x0e-\x1f\x7f]' "$1"
}

# The Windows path under which Wine sees a file of ours: the build tree and
# the sources through the prefix's links in C:, whatever their folders'
# names, anything else under Z: (cmake/wine-run.sh.in).
winepath_of() { "$WINE_RUN" --windows-path "$1"; }

# refuses [-E] DESCRIPTION EXPECTED COMMAND... -- COMMAND fails with status 1
# and prints exactly the lines of EXPECTED, one output line for each, in any
# order: the same text, or with -E an extended regular expression that the
# whole line matches. A checker that must name each fault of a broken input
# is tested this way.
refuses() {
    local patterns=0
    if [ "$1" = -E ]; then
        patterns=1
        shift
    fi
    local what="$1" expected="$2" rc=0
    shift 2
    "$@" >"$scratch/refused" 2>&1 || rc=$?
    if [ "$rc" -ne 1 ]; then
        fail "$what: exited with $rc, not 1"
        cat "$scratch/refused" >&2
        return 0
    fi
    local -a named taken
    local line i wanted missing="" extra=""
    mapfile -t named <"$scratch/refused"
    while IFS= read -r wanted; do
        for i in "${!named[@]}"; do
            [ -z "${taken[i]:-}" ] || continue
            line="${named[i]}"
            if { [ "$patterns" -eq 1 ] && [[ $line =~ ^($wanted)$ ]]; } ||
                { [ "$patterns" -eq 0 ] && [ "$line" = "$wanted" ]; }; then
                taken[i]=1
                continue 2
            fi
        done
        missing+="  $wanted"$'\n'
    done <<<"$expected"
    for i in "${!named[@]}"; do
        [ -n "${taken[i]:-}" ] || extra+="  ${named[i]}"$'\n'
    done
    if [ -n "$missing" ] || [ -n "$extra" ]; then
        fail "$what: other faults named than expected"$'\n'"expected, not named:"$'\n'"$missing""named, not expected:"$'\n'"$extra"
    else
        echo "ok: $what"
    fi
}

# ---- registry changes of a script, in one step each ----------------------
# A scenario's values go into the prefix with one `wine reg import` of a
# .reg file rather than a `wine reg` call for each (each call starts a Wine
# process: 0.1 s at best); what puts them back is written before the first
# change into the prefix's restore folder, so that a script killed midway
# leaves the registry to be mended by the next `wine-run.sh --init`
# (cmake/wine-run.sh.in).

# reg_text LINE... -- a .reg file of the LINES (UTF-8 here) on standard
# output, in the UTF-16 that `wine reg import` reads.
reg_text() {
    { printf 'Windows Registry Editor Version 5.00\r\n\r\n'; printf '%s\r\n' "$@"; } | iconv -f UTF-8 -t UTF-16
}
# reg_key KEY -- a key as a .reg file names it (HKLM\... as HKEY_LOCAL_MACHINE\...).
reg_key() {
    local key="$1"
    case "$key" in
        HKLM\\*) key="HKEY_LOCAL_MACHINE${key#HKLM}" ;;
        HKCU\\*) key="HKEY_CURRENT_USER${key#HKCU}" ;;
    esac
    printf '%s' "$key"
}
# reg_quoted TEXT -- TEXT between the quotes of a .reg file.
reg_quoted() {
    local text="${1//\\/\\\\}"
    printf '"%s"' "${text//\"/\\\"}"
}
# reg_import LINE... -- the LINES into the prefix, in one step.
reg_import() {
    reg_text "$@" >"$scratch/import.reg"
    "$WINE_RUN" --reg import "$(winepath_of "$scratch/import.reg")" >/dev/null 2>&1
}
# reg_exported KEY -- the lines of KEY and its subkeys as `wine reg export`
# writes them, without the file's first line; nothing for a missing key.
reg_exported() {
    rm -f "$scratch/export.reg"
    "$WINE_RUN" --reg export "$1" "$(winepath_of "$scratch/export.reg")" /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$scratch/export.reg" | tr -d '\r' | tail -n +2
}
# put_back_later LINE... -- the .reg lines that put back what the script
# changes: kept in the prefix's restore folder until put_back.
put_back_later() {
    local folder
    folder="$("$WINE_RUN" --restore-folder)"
    mkdir -p "$folder"
    reg_text "$@" >"$folder/$$.new"
    mv "$folder/$$.new" "$folder/$$.reg"
    put_back_file="$folder/$$.reg"
}
# put_back -- the registry as put_back_later found it; the restore file is
# deleted once imported. For the script's EXIT trap.
put_back() {
    [ -n "${put_back_file:-}" ] && [ -f "$put_back_file" ] || return 0
    if "$WINE_RUN" --reg import "$(winepath_of "$put_back_file")" >/dev/null 2>&1; then
        rm -f "$put_back_file"
    else
        echo "FAIL: the registry was not put back; the next wine-run.sh --init imports $put_back_file" >&2
        return 1
    fi
}
