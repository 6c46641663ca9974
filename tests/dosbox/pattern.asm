; PATTERN.COM L: sets a graphics mode and fills its display memory with a pattern that the
; DOSBox tests check through DUMP.COM, so that the harness is known to read every plane and bank.
; L, the first character of the command tail, picks the mode:
;   1  13h, 320x200x256          2  12h, 640x480x16 (VGA)     3  10h, 640x350x16 (EGA)
;   4  06h, 640x200x2 (CGA)      5  Hercules 720x348 graphics
;   6  2Eh on a Tseng ET4000     7  5Fh on a Paradise         8  VESA 101h
; Byte o of a region (a plane, a bank's window, the colour or monochrome memory) of bank b and
; plane p holds (o + (o >> 8) + b + 37 p) & 0FFh. On a VGA the DAC entry i is (i, 63 - i, 3 i)
; with each component & 3Fh.
cpu 8086
org 100h

COMMAND_TAIL    equ 82h
SEG_GRAPHICS    equ 0A000h
SEG_COLOUR      equ 0B800h
SEG_MONO        equ 0B000h
SEQ_INDEX       equ 03C4h
SEQ_MAP_MASK    equ 02h
GC_INDEX        equ 03CEh
DAC_WRITE_INDEX equ 03C8h
DAC_DATA        equ 03C9h
TSENG_SEGMENT   equ 03CDh
PARADISE_PR0A   equ 09h
PARADISE_PR5    equ 0Fh
PARADISE_UNLOCK equ 05h
HERC_CRTC_INDEX equ 03B4h
HERC_MODE       equ 03B8h
HERC_CONFIG     equ 03BFh
HERC_ALLOW_GRAPHICS equ 01h
HERC_GRAPHICS   equ 02h
HERC_VIDEO_ON   equ 08h
PLANE_SALT      equ 37
BANK_COUNT      equ 5

start:
        mov al, [COMMAND_TAIL]
        sub al, '1'
        cmp al, 7
        ja done
        xor ah, ah
        mov bx, ax
        shl bx, 1
        jmp [modes + bx]

modes   dw mode13, mode12, mode10, mode06, hercules, tseng, paradise, vesa

mode13:
        mov ax, 0013h
        int 10h
        call load_dac
        mov ax, SEG_GRAPHICS
        xor cx, cx
        xor bl, bl
        call fill
        jmp done

mode12:
        mov ax, 0012h
        jmp planar
mode10:
        mov ax, 0010h
planar:
        int 10h
        call load_dac
        xor bh, bh              ; plane
        xor bl, bl              ; its salt
.plane:
        mov dx, SEQ_INDEX
        mov al, SEQ_MAP_MASK
        mov cl, bh
        mov ah, 1
        shl ah, cl
        out dx, ax
        mov ax, SEG_GRAPHICS
        xor cx, cx
        push bx
        call fill
        pop bx
        add bl, PLANE_SALT
        inc bh
        cmp bh, 4
        jb .plane
        jmp done

mode06:
        mov ax, 0006h
        int 10h
        mov ax, SEG_COLOUR
        mov cx, 4000h
        xor bl, bl
        call fill
        jmp done

hercules:
        mov dx, HERC_CONFIG
        mov al, HERC_ALLOW_GRAPHICS
        out dx, al
        mov dx, HERC_MODE
        mov al, HERC_GRAPHICS
        out dx, al
        mov si, herc_crtc
        mov dx, HERC_CRTC_INDEX
        xor al, al
.reg:
        mov ah, [si]
        inc si
        out dx, ax
        inc al
        cmp al, herc_crtc_end - herc_crtc
        jb .reg
        mov dx, HERC_MODE
        mov al, HERC_GRAPHICS | HERC_VIDEO_ON
        out dx, al
        mov ax, SEG_MONO
        mov cx, 8000h
        xor bl, bl
        call fill
        jmp done

tseng:
        mov ax, 002Eh
        int 10h
        mov word [bank_fn], tseng_bank
        jmp banked
paradise:
        mov ax, 005Fh
        int 10h
        mov dx, GC_INDEX
        mov ax, (PARADISE_UNLOCK << 8) | PARADISE_PR5
        out dx, ax
        mov word [bank_fn], paradise_bank
        jmp banked
vesa:
        mov ax, 4F02h
        mov bx, 0101h
        int 10h
        mov ax, 4F01h
        mov cx, 0101h
        mov di, mode_info
        int 10h
        mov word [bank_fn], vesa_bank
banked:
        call load_dac
        xor bx, bx
.bank:
        push bx
        call [bank_fn]
        pop bx
        push bx
        mov ax, SEG_GRAPHICS
        xor cx, cx
        call fill
        pop bx
        inc bx
        cmp bx, BANK_COUNT
        jb .bank
        jmp done

tseng_bank:
        mov al, bl
        mov cl, 4
        shl al, cl
        or al, bl
        mov dx, TSENG_SEGMENT
        out dx, al
        ret
paradise_bank:
        mov dx, GC_INDEX
        mov al, PARADISE_PR0A
        mov ah, bl
        mov cl, 4
        shl ah, cl
        out dx, ax
        ret
vesa_bank:
        mov ax, bx
        mov cl, 6
        shl ax, cl
        xor dx, dx
        div word [mode_info + 4]
        mov dx, ax
        mov ax, 4F05h
        xor bx, bx
        int 10h
        ret

; CX bytes (0: 64 KB) at AX:0000h, byte o = o + (o >> 8) + BL.
fill:
        push es
        mov es, ax
        xor di, di
        cld
.byte:
        mov ax, di
        add al, ah
        add al, bl
        stosb
        loop .byte
        pop es
        ret

load_dac:
        mov dx, DAC_WRITE_INDEX
        xor al, al
        out dx, al
        inc dx
        xor bl, bl
.entry:
        mov al, bl
        and al, 3Fh
        out dx, al
        mov al, 63
        sub al, bl
        and al, 3Fh
        out dx, al
        mov al, bl
        add al, bl
        add al, bl
        and al, 3Fh
        out dx, al
        inc bl
        jnz .entry
        ret

done:
        mov ax, 4C00h
        int 21h

; 720 x 348: 90 bytes a row, four interleaved banks of 87 rows.
herc_crtc   db 35h, 2Dh, 2Eh, 07h, 5Bh, 02h, 57h, 57h, 02h, 03h, 00h, 00h
herc_crtc_end:
bank_fn     dw 0
mode_info   times 256 db 0
