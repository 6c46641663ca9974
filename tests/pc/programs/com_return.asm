; A .COM program that ends with RET: the zero word DOS leaves on its stack leads to the INT 20h
; at the start of its program segment prefix.
cpu 8086
org 100h

start:
        mov dx, bye
        mov ah, 09h
        int 21h
        ret

bye:    db 'returned$'
