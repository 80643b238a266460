#!/bin/bash
# The table of the old systems' rules in docs/windows-versions.md is the one
# rules_table.sh makes of tests/fixtures/old_windows_rules.txt: a row of the
# rules changed without the docs, or the docs without the rules, fails here.
source "$(dirname "$0")/../e2e/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"
rules="$root/tests/fixtures/old_windows_rules.txt"
docs="$root/docs/windows-versions.md"
table="$(dirname "$0")/rules_table.sh"

sed -n '/^<!-- rules table -->$/,/^<!-- end of rules table -->$/p' "$docs" | sed '1d;$d' >"$scratch/docs.md"
bash "$table" "$rules" >"$scratch/made.md"
check "the docs hold the table made from the rules (bash tests/model/rules_table.sh $rules)" \
    diff "$scratch/made.md" "$scratch/docs.md"
# The table follows the rows: one system more for one rule moves its cell.
sed 's/^nt4            size     KERNEL32.dll  GetVersionExW /me,nt4         size     KERNEL32.dll  GetVersionExW /' \
    "$rules" >"$scratch/rules.txt"
check "a row changed changes the table" bash -c "! cmp -s <(bash '$table' '$scratch/rules.txt') '$scratch/made.md'"
finish
