; The machine's service instruction outside its ROM: the processor refuses it, and the run ends.
cpu 8086
org 100h

start:
        mov ax, 1
        db 0FEh, 0FFh, 01h
        mov ax, 4C00h
        int 21h
