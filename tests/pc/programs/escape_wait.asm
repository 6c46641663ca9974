; One key wait; the exit code is the key's character code.
cpu 8086
org 100h

start:
        mov ah, 00h
        int 16h
        mov ah, 4Ch
        int 21h
