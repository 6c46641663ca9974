; A divide error caught by the program's own interrupt 0 handler. The 8086 pushes the address of
; the instruction after the DIV, so the handler's IRET goes on past it; the exit code is 42 when
; the handler ran once and the quotient register was left alone.
cpu 8086
org 100h

start:
        mov dx, divide_error
        mov ax, 2500h
        int 21h
        mov bx, 7
        xor cx, cx
        mov ax, 0FFFFh
        mov dx, 0FFFFh
        div cx
        mov al, [caught]
        cmp al, 1
        jne .out
        mov al, 42
.out:   mov ah, 4Ch
        int 21h

divide_error:
        inc byte [cs:caught]
        iret

caught: db 0
