; 1,000 times 65,536 LOOPs to the same instruction: 65,539,000 instructions and the exit's few.
cpu 8086
org 100h

ROUNDS equ 1000

start:
        mov dx, ROUNDS
.round: xor cx, cx
.spin:  loop .spin
        dec dx
        jnz .round
        mov ax, 4C00h
        int 21h
