#!/bin/bash
# The library's pure code, as VELK32.dll links it, runs on a 486: the image
# pure_code_486.exe (the core's naming, name table, report text and safe-mode
# code, and libgcc's 64-bit division, without imports) is loaded flat into an
# i386 Linux process and run under qemu-i386 -cpu 486, which faults on every
# instruction the 486 lacks. The same run with a conditional move shows that
# the emulated 486 does refuse one. FLAT_ELF_SCRIPT names the linker script.
source "$(dirname "$0")/../e2e/lib.sh"
objcopy="${OBJDUMP%objdump}objcopy"
image="$BIN_DIR/pure_code_486.exe"

# The program calls nothing outside itself: an import would jump through a
# table that no loader fills.
"$OBJDUMP" -p "$image" >"$scratch/headers.txt"
check "the image imports nothing" bash -c '! grep -q "DLL Name:" "$1"' - "$scratch/headers.txt"

# Every section as one block from the first section's address, .bss
# included, wrapped into an ELF segment at that address.
first="$("$OBJDUMP" -h "$image" | awk '$1 ~ /^[0-9]+$/ { print $4; exit }')"
entry="$("$OBJDUMP" -f "$image" | awk '/^start address/ { print $3 }')"
"$objcopy" -O binary --set-section-flags .bss=alloc,load,contents "$image" "$scratch/image.bin"
sed "s/IMAGE_START/0x$first/" "$FLAT_ELF_SCRIPT" >"$scratch/flat.ld"
(cd "$scratch" && ld -m elf_i386 --oformat elf32-i386 --no-warn-rwx-segments -T flat.ld -e "$entry" \
    -b binary image.bin -o pure_code_486)

rc=0
qemu-i386 -cpu 486 "$scratch/pure_code_486" >"$scratch/out.txt" 2>&1 || rc=$?
cat "$scratch/out.txt"
check "every case passes on the emulated 486" test "$rc" -eq 0
check "the cases ran" grep -q '^ok: SM_CLEANBOOT 2$' "$scratch/out.txt"

rc=0
qemu-i386 -cpu 486 "$scratch/pure_code_486" cmov >/dev/null 2>&1 || rc=$?
check "the emulated 486 refuses a conditional move (SIGILL, status 132)" test "$rc" -eq 132
rc=0
qemu-i386 -cpu pentium2 "$scratch/pure_code_486" cmov >/dev/null 2>&1 || rc=$?
check "an emulated Pentium II runs it" test "$rc" -eq 0

finish
