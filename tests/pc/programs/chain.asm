; Two hooks that chain to the vectors they replace: one on DOS's interrupt 21h, set with 25h,
; counts the calls of function 09h; one on the user tick, written straight into the vector
; table, counts ticks and jumps on to the old handler. The exit code is the 21h count (3) plus
; 10h when the tick hook ran.
cpu 8086
org 100h

start:
        mov ax, 3521h
        int 21h
        mov [old_dos], bx
        mov [old_dos + 2], es
        mov dx, dos_hook
        mov ax, 2521h
        int 21h

        xor ax, ax
        mov es, ax
        cli
        mov ax, [es:1Ch * 4]
        mov [old_tick], ax
        mov ax, [es:1Ch * 4 + 2]
        mov [old_tick + 2], ax
        mov word [es:1Ch * 4], tick_hook
        mov [es:1Ch * 4 + 2], cs
        sti

        mov cx, 3
.print: mov dx, line
        mov ah, 09h
        int 21h
        loop .print

.wait:  hlt
        cmp byte [ticks], 2
        jb .wait

        cli
        mov ax, [old_tick]
        mov [es:1Ch * 4], ax
        mov ax, [old_tick + 2]
        mov [es:1Ch * 4 + 2], ax
        sti
        mov al, [prints]
        add al, 10h
        mov ah, 4Ch
        int 21h

dos_hook:
        cmp ah, 09h
        jne .on
        inc byte [cs:prints]
.on:    jmp far [cs:old_dos]

tick_hook:
        inc byte [cs:ticks]
        jmp far [cs:old_tick]

line:     db 'chained', 13, 10, '$'
prints:   db 0
ticks:    db 0
old_dos:  dd 0
old_tick: dd 0
