; Mode 13h, then 100 copies of 64,000 bytes from RAM into display memory with REP MOVSB.
cpu 8086
org 100h

COPIES equ 100

start:
        mov ax, 0013h
        int 10h
        mov ax, cs
        add ax, 1000h           ; 64 KB of RAM past the program
        mov ds, ax
        mov ax, 0A000h
        mov es, ax
        cld
        mov dx, COPIES
.copy:  xor si, si
        xor di, di
        mov cx, 64000
        rep movsb
        dec dx
        jnz .copy
        mov ax, 4C00h
        int 21h
