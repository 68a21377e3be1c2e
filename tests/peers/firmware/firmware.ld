/* .data runs in RAM and is loaded into flash after .text, on the next 256-byte boundary (AT),
   as firmware with initialised data is linked: a gap of nothing between them. */
MEMORY { FLASH (rx) : ORIGIN = 0x08000000, LENGTH = 512K
         RAM (rwx) : ORIGIN = 0x20000000, LENGTH = 64K }
SECTIONS {
  .text : { *(.text*) *(.rodata*) } > FLASH
  .data : AT(ALIGN(LOADADDR(.text) + SIZEOF(.text), 0x100)) { *(.data*) } > RAM
  .bss : { *(.bss*) *(COMMON) } > RAM
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
