; Mode 13h, one pixel drawn, then DAC entry 15 (white) dimmed to grey through ports 3C8h and 3C9h,
; and an exit that leaves the picture up: the dimming write is the moment of the fullest picture.
cpu 8086
org 100h

DAC_WRITE_INDEX equ 3C8h
DAC_DATA equ 3C9h

start:
        mov ax, 0013h
        int 10h
        mov ax, 0A000h
        mov es, ax
        mov byte [es:0], 15
        mov dx, DAC_WRITE_INDEX
        mov al, 15
        out dx, al
        mov dx, DAC_DATA
        mov al, 32
        out dx, al
        out dx, al
        out dx, al
        mov ax, 4C00h
        int 21h
