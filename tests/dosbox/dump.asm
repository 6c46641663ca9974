; DUMP.COM: writes the display state a program left behind to DUMP.DAT, for the tests that run
; picture programs in DOSBox and compare what they showed with our own PC.
;
; DUMP.DAT, in order:
;   4  bytes  "VTDM"
;   1  byte   the mode INT 10h AH 0Fh answers (AL)
;   1  byte   the columns it answers (AH)
;   1  byte   the BIOS data area's mode byte (0040h:0049h)
;   1  byte   the memory layout that follows (LAYOUT_...)
;   2  bytes  the VESA mode INT 10h 4F03h answers, 0 without a VESA BIOS
;   1  byte   1 when the attribute and DAC bytes below were read from the card, else 0
;   21 bytes  attribute controller registers 00h to 14h
;   768 bytes the DAC, 256 x red, green, blue (6 bits each)
;   then the display memory of the layout.
cpu 8086
org 100h

LAYOUT_TEXT     equ 0   ; B800h:0000h, 32 KB
LAYOUT_LINEAR   equ 1   ; A000h:0000h, 64 KB
LAYOUT_PLANAR   equ 2   ; A000h:0000h, 64 KB of each of the four planes, plane 0 first
LAYOUT_BANKED   equ 3   ; A000h:0000h, 64 KB of each of BANK_COUNT banks, bank 0 first
LAYOUT_CGA      equ 4   ; B800h:0000h, 16 KB
LAYOUT_MONO     equ 5   ; B000h:0000h, 64 KB (both Hercules pages)

BANK_COUNT      equ 5   ; 640 x 480 bytes fit in five 64 KB banks

BIOS_DATA       equ 0040h
BIOS_MODE       equ 0049h
SEG_GRAPHICS    equ 0A000h
SEG_COLOUR      equ 0B800h
SEG_MONO        equ 0B000h

ATTR_INDEX      equ 03C0h
ATTR_READ       equ 03C1h
ATTR_SHOW       equ 20h     ; keeps the screen on while an index is selected
ATTR_COUNT      equ 21
STATUS_COLOUR   equ 03DAh
DAC_READ_INDEX  equ 03C7h
DAC_DATA        equ 03C9h
GC_INDEX        equ 03CEh
GC_READ_MAP     equ 04h
PARADISE_PR0A   equ 09h     ; bank in 4 KB units
PARADISE_PR5    equ 0Fh     ; lock register
PARADISE_UNLOCK equ 05h
TSENG_SEGMENT   equ 03CDh   ; read bank in bits 7-4, write bank in bits 3-0

MODE_TSENG_640  equ 2Eh
MODE_PARADISE_640 equ 5Fh

start:
        mov ah, 0Fh
        int 10h
        mov [mode], al
        mov [columns], ah
        push ds
        mov bx, BIOS_DATA
        mov ds, bx
        mov bl, [BIOS_MODE]
        pop ds
        mov [bios_mode], bl

        mov ax, 4F03h
        int 10h
        cmp ax, 004Fh
        jne .no_vesa
        mov [vesa_mode], bx
.no_vesa:
        call read_colours
        call choose_layout

        mov ah, 3Ch
        xor cx, cx
        mov dx, file_name
        int 21h
        jc fail
        mov [handle], ax

        mov dx, header
        mov cx, header_end - header
        call write_block
        call write_memory

        mov ah, 3Eh
        mov bx, [handle]
        int 21h
        mov ax, 4C00h
        int 21h
fail:
        mov ax, 4C01h
        int 21h

; The attribute registers and the DAC, on a VGA (INT 10h 1A00h answers 1Ah) or an EGA (INT 10h
; 12h BL 10h answers a memory size).
read_colours:
        mov ax, 1A00h
        int 10h
        cmp al, 1Ah
        je .vga
        mov ah, 12h
        mov bl, 10h
        int 10h
        cmp bl, 10h
        je .done
        call read_attributes    ; an EGA: no DAC
        ret
.vga:
        call read_attributes
        mov dx, DAC_READ_INDEX
        xor al, al
        out dx, al
        mov dx, DAC_DATA
        mov di, dac
        mov cx, 768
        cld
.dac:
        in al, dx
        stosb
        loop .dac
.done:
        ret

read_attributes:
        mov byte [colours_read], 1
        mov di, attributes
        xor bl, bl
.next:
        mov dx, STATUS_COLOUR
        in al, dx
        mov dx, ATTR_INDEX
        mov al, bl
        or al, ATTR_SHOW
        out dx, al
        inc dx
        in al, dx
        stosb
        inc bl
        cmp bl, ATTR_COUNT
        jb .next
        mov dx, STATUS_COLOUR
        in al, dx
        ret

choose_layout:
        mov al, [mode]
        mov bl, LAYOUT_BANKED
        cmp word [vesa_mode], 100h
        jae .set
        cmp al, MODE_TSENG_640
        je .set
        cmp al, MODE_PARADISE_640
        je .set
        mov bl, LAYOUT_LINEAR
        cmp al, 13h
        je .set
        mov bl, LAYOUT_PLANAR
        cmp al, 0Dh
        jb .not_planar
        cmp al, 12h
        jbe .set
.not_planar:
        mov bl, LAYOUT_CGA
        cmp al, 04h
        jb .text
        cmp al, 06h
        jbe .set
        mov bl, LAYOUT_MONO
        cmp al, 07h
        je .set
.text:
        mov bl, LAYOUT_TEXT
.set:
        mov [layout], bl
        ret

write_memory:
        mov al, [layout]
        cmp al, LAYOUT_LINEAR
        je .linear
        cmp al, LAYOUT_PLANAR
        je .planar
        cmp al, LAYOUT_BANKED
        je .banked
        mov ax, SEG_COLOUR
        mov cx, 4000h
        cmp byte [layout], LAYOUT_CGA
        je .one
        mov cx, 8000h
        cmp byte [layout], LAYOUT_TEXT
        je .one
        mov ax, SEG_MONO
        call write_segment_64k
        ret
.one:
        call write_segment
        ret
.linear:
        mov ax, SEG_GRAPHICS
        call write_segment_64k
        ret
.planar:
        xor bl, bl
.plane:
        mov dx, GC_INDEX
        mov al, GC_READ_MAP
        mov ah, bl
        out dx, ax
        mov ax, SEG_GRAPHICS
        push bx
        call write_segment_64k
        pop bx
        inc bl
        cmp bl, 4
        jb .plane
        ret
.banked:
        xor bx, bx
.bank:
        push bx
        call select_bank
        mov ax, SEG_GRAPHICS
        call write_segment_64k
        pop bx
        inc bx
        cmp bx, BANK_COUNT
        jb .bank
        ret

; Bank BX at A000h for reading, by the VESA window or the chipset's own register.
select_bank:
        cmp word [vesa_mode], 100h
        jb .chipset
        push bx
        mov ax, 4F01h
        mov cx, [vesa_mode]
        mov di, mode_info
        int 10h
        pop ax
        mov cl, 6               ; 64 KB banks in units of the granularity (KB)
        shl ax, cl
        xor dx, dx
        div word [mode_info + 4]
        mov dx, ax
        mov ax, 4F05h
        xor bx, bx              ; window A, set
        int 10h
        ret
.chipset:
        cmp byte [mode], MODE_TSENG_640
        jne .paradise
        mov al, bl
        mov cl, 4
        shl al, cl
        or al, bl
        mov dx, TSENG_SEGMENT
        out dx, al
        ret
.paradise:
        mov dx, GC_INDEX
        mov ax, (PARADISE_UNLOCK << 8) | PARADISE_PR5
        out dx, ax
        mov al, PARADISE_PR0A
        mov ah, bl
        mov cl, 4
        shl ah, cl
        out dx, ax
        ret

; CX bytes from AX:0000h, and all 64 KB of segment AX.
write_segment:
        push ds
        mov ds, ax
        xor dx, dx
        call write_block
        pop ds
        ret
write_segment_64k:
        push ds
        mov ds, ax
        xor dx, dx
        mov cx, 8000h
        call write_block
        mov dx, 8000h
        mov cx, 8000h
        call write_block
        pop ds
        ret

; CX bytes from DS:DX to the file; the handle is read from the code segment.
write_block:
        mov ah, 40h
        mov bx, [cs:handle]
        int 21h
        jc fail
        cmp ax, cx
        jne fail
        ret

file_name   db "DUMP.DAT", 0
handle      dw 0

header:
            db "VTDM"
mode        db 0
columns     db 0
bios_mode   db 0
layout      db 0
vesa_mode   dw 0
colours_read db 0
attributes  times ATTR_COUNT db 0
dac         times 768 db 0
header_end:

mode_info   times 256 db 0
