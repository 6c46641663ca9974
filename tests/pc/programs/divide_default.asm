; A divide by zero with DOS's own handler on interrupt 0: the message, and the program ends.
cpu 8086
org 100h

start:
        xor cx, cx
        mov ax, 1234
        div cl
        mov ax, 4C63h           ; not reached
        int 21h
