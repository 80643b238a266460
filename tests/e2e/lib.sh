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

# The Windows path under which Wine sees a file of ours (drive Z: is /).
winepath_of() { printf 'Z:%s' "$1" | tr / '\\'; }
