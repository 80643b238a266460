#!/bin/bash
# velk32_GetProcessorClock run for real under Wine on this machine's
# counters, by a C program that imports it by name.
source "$(dirname "$0")/lib.sh"

client="$BIN_DIR/processor_clock_client.exe"
"$OBJDUMP" -p "$BIN_DIR/VELK32.dll" >"$scratch/dll.txt"
"$OBJDUMP" -p "$client" >"$scratch/client.txt"
exports="$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' "$scratch/dll.txt")"
check "velk32_GetProcessorClock is exported undecorated" \
    grep -Eq '\] velk32_GetProcessorClock$' <<<"$exports"
imports="$(sed -n '/DLL Name: VELK32.DLL/I,/^$/p' "$scratch/client.txt")"
check "the client imports velk32_GetProcessorClock from VELK32.dll by name" \
    grep -Eq '[0-9]+ +velk32_GetProcessorClock$' <<<"$imports"

tenths="$("$WINE_RUN" "$client" | tr -d '\r')"
echo "measured: $tenths tenths of a MHz"
check "the result is a number" grep -Eq '^[0-9]+$' <<<"$tenths"
check "the result is not 0" test "${tenths:-0}" -gt 0

# The host's own idea of the clock: the highest "cpu MHz" of its processors,
# or the top of its frequency range if that is higher. Both drift from the
# time-stamp rate with power saving and turbo, so only a broad factor of 3
# is asked for; a result in whole MHz instead of tenths would fall outside.
host_mhz="$(awk -F: '/^cpu MHz/ { v = int($2); if (v > m) m = v } END { print m + 0 }' /proc/cpuinfo 2>/dev/null || echo 0)"
max_khz="$(cat /sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq 2>/dev/null || echo 0)"
[ $((max_khz / 1000)) -gt "$host_mhz" ] && host_mhz=$((max_khz / 1000))
if [ "$host_mhz" -gt 0 ] && grep -Eq '^[0-9]+$' <<<"$tenths"; then
    echo "host: $host_mhz MHz"
    check "within a factor of 3 of the host's $host_mhz MHz" \
        test $((tenths * 3)) -ge $((host_mhz * 10)) -a "$tenths" -le $((host_mhz * 30))
else
    echo "skipped: the host reports no clock rate to compare with"
fi

finish
