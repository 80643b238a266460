/* An i386 Linux executable of one segment that holds a PE image's sections
 * at the addresses the PE linker gave them (IMAGE_START), read, write and
 * execute: the image is linked for a fixed base and needs no loader. */
PHDRS { image PT_LOAD FLAGS(7); }
SECTIONS {
    .image IMAGE_START : { *(.data) } :image
}
