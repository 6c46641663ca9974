; Mode 13h, then 100 fills of 64,000 bytes of display memory with REP STOSB.
cpu 8086
org 100h

FILLS equ 100

start:
        mov ax, 0013h
        int 10h
        mov ax, 0A000h
        mov es, ax
        cld
        mov dx, FILLS
.fill:  xor di, di
        mov cx, 64000
        mov al, dl
        rep stosb
        dec dx
        jnz .fill
        mov ax, 4C00h
        int 21h
