# The images a check of the built images goes over: the product's own, as
# velk32_add_product lists them (PRODUCT_IMAGES, given by the build), each
# with a row of what the check expects of it. A new image that a check has
# no row for fails that check, rather than passing unchecked. Sourced after
# lib.sh; the script fills `expectations` with rows "IMAGE FIELDS...".

# The row of an image, without its name; fails when there is none.
expectation_of() {  # expectation_of IMAGE
    local row
    for row in "${expectations[@]}"; do
        if [ "${row%% *}" = "$1" ]; then
            row="${row#* }"
            echo "${row#"${row%%[! ]*}"}"
            return 0
        fi
    done
    return 1
}

# One line for each image without a row, and for each row of an image the
# build does not make.
expectation_faults() {  # expectation_faults IMAGE...
    local image row
    for image in "$@"; do
        expectation_of "$image" >/dev/null || echo "$image: no row of expectations in ${0##*/}"
    done
    for row in "${expectations[@]}"; do
        [[ " $* " == *" ${row%% *} "* ]] || echo "${row%% *}: a row for an image the build does not make"
    done
}

# The check that every product image has its row, and that a missing one is
# named (a fourth image planted in the list).
check_expectations_cover_the_images() {
    local images=()
    read -ra images <<<"${PRODUCT_IMAGES:-}"
    check "the build names its product images" test "${#images[@]}" -gt 0
    check "every product image (${images[*]}) has a row of expectations" \
        test -z "$(expectation_faults "${images[@]}")"
    check "an image without a row is named" \
        test "$(expectation_faults "${images[@]}" VELKNEW.exe)" = "VELKNEW.exe: no row of expectations in ${0##*/}"
}
