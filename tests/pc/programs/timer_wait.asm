; A handler on the user tick (1Ch) counts the timer's ticks while the main loop waits with HLT;
; after 18 ticks the old vector goes back and the program ends with the count as exit code.
cpu 8086
org 100h

TICKS equ 18

start:
        mov ax, 351Ch           ; the old handler, for the end
        int 21h
        mov [old_tick], bx
        mov [old_tick + 2], es
        mov dx, tick
        mov ax, 251Ch
        int 21h
        sti
.wait:  hlt
        cmp word [count], TICKS
        jb .wait
        cli
        push ds
        lds dx, [old_tick]
        mov ax, 251Ch
        int 21h
        pop ds
        sti
        mov al, [count]
        mov ah, 4Ch
        int 21h

tick:   inc word [cs:count]
        iret

count:    dw 0
old_tick: dd 0
