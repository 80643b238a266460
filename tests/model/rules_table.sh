#!/bin/bash
# rules_table.sh RULES -- the table of docs/windows-versions.md made from the
# old systems' rules (tests/fixtures/old_windows_rules.txt): one row per
# DLL and function, one column per system and one for the variants, each
# cell what the rows say of it (empty where none does: as Windows 2000). The docs
# hold the table between the lines "<!-- rules table -->" and
# "<!-- end of rules table -->"; the test old_windows_rules_table compares.
set -euo pipefail
awk '
    function cell(kind, n1, n2, name, value, data) {
        if (kind == "stub") return "stub (" n2 ")"
        if (kind == "native") return "implemented"
        if (kind == "present") return "present"
        if (kind == "missing") return "missing"
        if (kind == "size") return "size ≤ " n1 (n2 != "" ? ", " n2 " asks" : "")
        if (kind == "step") return "steps of " n1 " ms"
        if (kind == "limit") return "≤ " n1 " bytes"
        if (kind == "system") return n1 " processor, level " n2
        if (kind == "frequency") return n1 " Hz"
        if (kind == "caps") return n1 " bit × " n2 " planes"
        if (kind == "metrics") return "0 from index " n1
        if (kind == "actions") return "FALSE from action " n1
        if (kind == "codepage") return "no " n1
        if (kind == "editbytes") return "counts bytes"
        if (kind == "key") return "no key …" name
        if (kind == "value") return value " " (data == "-" ? "none" : data)
        if (kind == "csd") return "“" name "”"
        if (kind == "fileversion") return name " " n1 "." sprintf("%02d", n2)
        return kind
    }
    function number(text) { return text ~ /^-?[0-9]+$/ }
    /^[^# ]/ {
        systems = $1; kind = $2; dll = $3; function_ = $4
        variant = ""
        if (index(systems, ":") > 0) { variant = substr(systems, 1, index(systems, ":") - 1); systems = substr(systems, index(systems, ":") + 1) }
        n1 = ""; n2 = ""; name = ""; value = ""; data = ""
        if (kind == "value") { name = $5; value = $6; data = $7 }
        else if (kind == "key" || kind == "csd") name = $5
        else if (kind == "fileversion") { name = $5; n1 = $6; n2 = $7 }
        else if (kind != "native" && kind != "present" && kind != "missing" && kind != "editbytes") {
            n1 = $5; if (number($6)) n2 = $6
        }
        gsub(/_/, " ", name); gsub(/_/, " ", data)
        key = dll "!" function_
        if (!(key in seen)) { seen[key] = 1; order[++rows] = key }
        text = cell(kind, n1, n2, name, value, data)
        if (variant != "") {
            gsub(/,/, ", ", systems)
            at[key, "variants"] = (at[key, "variants"] != "" ? at[key, "variants"] "; " : "") variant " (" systems "): " text
            next
        }
        n = split(systems, names, ",")
        for (i = 1; i <= n; i++) at[key, names[i]] = (at[key, names[i]] != "" ? at[key, names[i]] "; " : "") text
    }
    END {
        split("95 98 me nt4 variants", column, " ")
        print "| DLL!function | Windows 95 | Windows 98 | Windows Me | Windows NT 4.0 | Variants |"
        print "|---|---|---|---|---|---|"
        for (r = 1; r <= rows; r++) {
            key = order[r]; line = "| " key " |"
            for (i = 1; i <= 5; i++) line = line " " at[key, column[i]] " |"
            print line
        }
    }' "$1"
