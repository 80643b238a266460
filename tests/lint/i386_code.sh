#!/bin/bash
# The product's images, every one the build lists (VELK32.dll, VELKBAT.exe
# and VELKVIEW.exe), run on an 80386 with a 387: no instruction of a later
# processor in any executable section, the start-up code included, and
# CPUID and RDTSC only in the seams that execute them. Wine on this machine
# runs whatever the host processor has, so only this check can tell. Images
# broken on purpose show that it names the instruction and the function.
source "$(dirname "$0")/../e2e/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"
checker="$root/tests/tools/check_386_code.sh"
list="$root/tests/fixtures/i386_instructions.txt"

# One rule for every image, so no image needs a row of its own here: a new
# one is checked as soon as the build lists it.
read -ra images <<<"${PRODUCT_IMAGES:-}"
check "the build names its product images" test "${#images[@]}" -gt 0
check "${images[*]} hold only 80386 and 387 instructions, CPUID and RDTSC only in the seams" \
    bash "$checker" "$list" "${images[@]/#/$BIN_DIR/}"

lack="which the 80386 and 387 lack"
refuses -E "code for the Pentium Pro: its conditional move is named, with the function" \
    "pe_cmov_pentiumpro\.dll: LargerOf: cmov(g|ge|l|le), $lack" \
    bash "$checker" "$list" "$BIN_DIR/pe_cmov_pentiumpro.dll"
refuses -E "an SSE instruction is named, with the function" \
    "pe_sse_instruction\.dll: AddFourFloats: addps, $lack" \
    bash "$checker" "$list" "$BIN_DIR/pe_sse_instruction.dll"
refuses -E "CPUID outside the seam is named, with the function" \
    "pe_cpuid_outside_seam\.dll: VendorFirstWord: cpuid, outside velk::\(anonymous namespace\)::RealCpuid\(unsigned int, unsigned int\)" \
    bash "$checker" "$list" "$BIN_DIR/pe_cpuid_outside_seam.dll"

# The same image with its .text (the first section) marked executable but
# not as code: objdump disassembles it all the same, so such a section is
# checked too.
pe_offset="$(od -An -tu4 -j60 -N4 "$BIN_DIR/pe_cpuid_outside_seam.dll" | tr -d ' ')"
optional_size="$(od -An -tu2 -j$((pe_offset + 20)) -N2 "$BIN_DIR/pe_cpuid_outside_seam.dll" | tr -d ' ')"
first_section=$((pe_offset + 24 + optional_size))
mkdir "$scratch/execute"
cp "$BIN_DIR/pe_cpuid_outside_seam.dll" "$scratch/execute/"
check "the fixture's first section is .text" \
    test "$(dd if="$scratch/execute/pe_cpuid_outside_seam.dll" bs=1 skip=$first_section count=5 status=none)" = ".text"
printf '\x00\x00\x00\x60' | dd of="$scratch/execute/pe_cpuid_outside_seam.dll" bs=1 seek=$((first_section + 36)) \
    conv=notrunc status=none
refuses -E "a section that may execute without the code flag is read too" \
    "pe_cpuid_outside_seam\.dll: VendorFirstWord: cpuid, outside velk::\(anonymous namespace\)::RealCpuid\(unsigned int, unsigned int\)" \
    bash "$checker" "$list" "$scratch/execute/pe_cpuid_outside_seam.dll"

# Without symbols no function could be named, and a check that finds no
# function must not pass for want of one.
"${OBJDUMP%objdump}strip" -o "$scratch/VELK32.dll" "$BIN_DIR/VELK32.dll"
refuses -E "an image without symbols is refused" \
    "VELK32\.dll: has no symbols, so its functions cannot be named" \
    bash "$checker" "$list" "$scratch/VELK32.dll"

# A list that lets later instructions pass is refused row by row, so the
# guard cannot be quieted by growing its list.
lines="$(wc -l <"$list")"
{
    cat "$list"
    echo "cmovne    -"
    echo "nop       w/l"
    echo "xadd      b/w/l"
    echo "cpuid     -"
    echo "bswap"
} >"$scratch/list.txt"
refuses -E "list rows for later instructions are refused" "\
$scratch/list\.txt: line $((lines + 1)): cmovne is no 80386 or 387 instruction
$scratch/list\.txt: line $((lines + 2)): nopw is no 80386 or 387 instruction
$scratch/list\.txt: line $((lines + 3)): xadd is no 80386 or 387 instruction
$scratch/list\.txt: line $((lines + 4)): cpuid is allowed only in a function it names
$scratch/list\.txt: line $((lines + 5)): a row has a name and its suffixes \(or -\)" \
    bash "$checker" "$scratch/list.txt" "$BIN_DIR/VELK32.dll"

# The library's own start-up runs no exit-time list: a static object whose
# destructor msvcrt.dll's atexit held would run after the library left the
# process.
check "VELK32.dll registers nothing with msvcrt.dll to run at exit" \
    bash -c '! "$1" -p "$2" | grep -qwE "atexit|_onexit"' - "$OBJDUMP" "$BIN_DIR/VELK32.dll"

finish
