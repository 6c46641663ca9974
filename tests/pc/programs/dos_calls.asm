; DOS's and the BIOS's services from a .COM program: the text services (09h and 02h), the
; version (30h), the program segment prefix (62h), a vector read (35h), the time of day (1Ah)
; and a function DOS does not have; it ends with 4Ch and an exit code that sums up what it saw.
cpu 8086
org 100h

start:
        mov dx, hello
        mov ah, 09h
        int 21h
        mov dl, '!'
        mov ah, 02h
        int 21h
        mov dl, 13
        int 21h
        mov dl, 10
        int 21h

        xor si, si              ; SI collects one bit per check that holds
        mov ah, 30h
        int 21h
        cmp al, 5               ; DOS 5
        jne .version_done
        or si, 01h
.version_done:
        mov ah, 62h
        int 21h
        mov ax, cs
        cmp bx, ax              ; a .COM's segment is its prefix's
        jne .prefix_done
        or si, 02h
.prefix_done:
        mov ax, 3521h
        int 21h
        mov ax, es
        cmp ax, 0F000h          ; DOS's handler lives in the system ROM
        jne .vector_done
        or si, 04h
.vector_done:
        push cs
        pop es
        mov ah, 00h
        int 1Ah
        or cx, dx               ; the ticks since midnight are not zero at 09:00
        jz .ticks_done
        or si, 08h
.ticks_done:
        clc
        mov ah, 0F7h            ; no such function: carry set
        int 21h
        jnc .unknown_done
        or si, 10h
.unknown_done:
        mov ax, si
        mov ah, 4Ch
        int 21h

hello:  db 'Hello from DOS$'
