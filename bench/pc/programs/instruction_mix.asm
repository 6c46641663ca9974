; A mix of register, memory and string instructions: 1,000 rounds of 1,000 turns of a loop of
; 16 instructions, 16,000,000 in all (and the set-up's and the exit's few).
cpu 8086
org 100h

ROUNDS equ 1000
TURNS equ 1000

start:
        mov ax, cs
        mov es, ax
        cld
        mov bp, ROUNDS
.round: mov cx, TURNS
        mov si, buffer
        mov di, buffer + 2
.turn:  mov ax, [si]            ; memory
        add ax, cx              ; register
        mov [di], ax
        xor bx, bx
        add bx, ax
        shl bx, 1
        adc dx, bx
        inc word [counter]
        push ax
        pop ax
        lodsb                   ; string
        stosb
        sub si, 1
        dec di
        cmp ax, bx
        loop .turn
        dec bp
        jnz .round
        mov ax, 4C00h
        int 21h

counter: dw 0
buffer:  times 8 db 0
