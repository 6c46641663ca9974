; 1,024 loads of the whole colour table on the VGA after a picture is drawn, an index write and
; three component writes an entry: 1,048,576 OUTs with the few instructions of the loop between
; them. The components stay at their brightest, so every data write is asked whether it dims.
cpu 8086
org 100h

ROUNDS equ 1024
ENTRIES equ 256
DAC_WRITE_INDEX equ 3C8h
BRIGHTEST equ 3Fh
VIDEO_SEGMENT equ 0A000h

start:
        mov ax, 0013h
        int 10h
        mov ax, VIDEO_SEGMENT
        mov es, ax
        mov byte [es:0], 1              ; something drawn
        mov bp, ROUNDS
.round: xor bx, bx
        mov cx, ENTRIES
.entry: mov dx, DAC_WRITE_INDEX
        mov al, bl
        out dx, al
        inc dx
        mov al, BRIGHTEST
        out dx, al
        out dx, al
        out dx, al
        inc bl
        loop .entry
        dec bp
        jnz .round
        mov ax, 4C00h
        int 21h
