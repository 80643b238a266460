#!/bin/bash
# Every relative link of the README, docs/*.md and bench/README.md leads to
# a file of the checkout, and an #anchor to a heading of it; the README
# links every page of docs/. Every file that their shell commands name
# exists: the checkout's, and the build's (build/...) in this build tree.
# Every test they name is a test of this build, and every file of tests/
# they name is there.
source "$(dirname "$0")/../e2e/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"

# The anchors a page's headings get: lower case, punctuation dropped,
# blanks as hyphens (letters of every script stay).
anchors() {
    grep -E '^#{1,6} ' "$1" | perl -CSD -ne 'chomp; s/^#+\s+//; $_ = lc; s/[^\w\- ]//g; s/ /-/g; print "$_\n"'
}

mapfile -t pages < <(printf '%s\n' README.md bench/README.md; find docs -name '*.md' | sort)
check "docs/ holds pages" test "${#pages[@]}" -gt 2
for page in "${pages[@]}"; do
    # Inline links [text](target), the target up to a blank or ")".
    mapfile -t targets < <(grep -oE '\]\([^) ]+' "$page" | sed 's/^](//' | sort -u)
    for target in "${targets[@]}"; do
        case "$target" in
            http://* | https://* | mailto:*) continue ;;
        esac
        path="${target%%#*}"
        anchor=""
        [ "$path" != "$target" ] && anchor="${target#*#}"
        if [ -z "$path" ]; then
            file="$page"
        else
            file="$(dirname "$page")/$path"
        fi
        if check "$page: $target leads to a file" test -e "$file" && [ -n "$anchor" ]; then
            check "$page: #$anchor is a heading of $file" grep -qxF -- "$anchor" <(anchors "$file")
        fi
    done
done

for page in docs/*.md; do
    check "README.md links $page" grep -qF "]($page)" README.md
done

# The shell commands of a page: its indented code lines outside fenced
# blocks (those hold report texts and C), and `bash ...` in running text.
commands() {
    awk '/^```/ { fenced = !fenced; next } !fenced && /^    / { print }' "$1"
    grep -oE '`bash [^`]+`' "$1" | tr -d '`' || true
}
# The words of a command that name a file or folder by a relative path: a
# slash inside, no wildcard or placeholder; VAR= and -OPTION= taken off.
paths_of() {
    tr ' ' '\n' | tr -d "'\"" | sed -E 's/^-?[A-Za-z_]+=//; s|^\$PWD/||' |
        grep -E '^[A-Za-z0-9_.][A-Za-z0-9_.-]*(/[A-Za-z0-9_.-]+)+/?$' || true
}
build="$(cd "$BIN_DIR/.." && pwd)"
for page in "${pages[@]}"; do
    while IFS= read -r line; do
        # After `cd build`, a path is the build tree's.
        base="$root"
        case "$line" in *"cd build"*) base="$build" ;; esac
        while IFS= read -r path; do
            case "$path" in
                build/*) file="$build/${path#build/}" ;;
                *) file="$base/$path" ;;
            esac
            check "$page: the command's $path exists" test -e "$file"
        done < <(printf '%s\n' "$line" | paths_of)
    done < <(commands "$page")
done

# A name in backticks made of lower-case words joined by underscores names
# a test, unless it names another thing of the project: a lock, a CMake
# function or target, a command of CMake's own, an export, a C++ cast, a
# shell function of the scripts.
known="$scratch/known.txt"
{
    (cd "$build" && ctest -N) | sed -n 's/^ *Test *#[0-9]*: //p'
    sed -n 's/^set(VELK32_TEST_LOCKS \(.*\))$/\1/p' tests/CMakeLists.txt | tr ' ' '\n'
    find CMakeLists.txt cmake VELK32 VELKBAT VELKVIEW startup tools tests bench examples \
        -name '*.cmake' -o -name CMakeLists.txt | xargs grep -hoE \
        '(function|macro|add_library|add_executable|add_custom_target)\([a-z0-9_]+|velk32_add_product\(NAME [a-z0-9_]+' |
        sed -E 's/.*[( ]//'
    cmake --help-command-list
    printf '%s\n' static_cast reinterpret_cast const_cast dynamic_cast  # C++'s own
    find tests scripts -name '*.sh' -exec grep -hoE '^[a-z_][a-z0-9_]*\(\)' {} + | tr -d '()'
    grep -oE '^ *velk32_[A-Za-z0-9_]+' VELK32/velk32.def | tr -d ' '
} | sort -u >"$known"
check "the build has tests to name" grep -qx doc_links "$known"
for page in "${pages[@]}"; do
    while IFS= read -r name; do
        check "$page: \`$name\` is a test of the build (or a lock, target or export)" grep -qxF -- "$name" "$known"
    done < <(grep -oE '`[a-z][a-z0-9]*(_[a-z0-9]+)+`' "$page" | tr -d '`' | sort -u)
    # Files of tests/ named in running text; built images and patterns aside.
    while IFS= read -r path; do
        check "$page: $path exists" test -e "$path"
    done < <(grep -oE '`tests/[A-Za-z0-9_./-]+`' "$page" | tr -d '`' | grep -v '\.exe$' | sort -u)
done
finish
