; Sets mode 13h, fills the screen with REP STOSB and a pattern with REP MOVSB, waits four timer
; ticks with HLT and goes back to text mode: a run whose cycles and frames the tests compare.
cpu 8086
org 100h

start:
        mov ax, 0013h
        int 10h
        mov ax, 0A000h
        mov es, ax
        xor di, di
        mov al, 1
        mov cx, 320 * 100
        cld
        rep stosb
        mov cx, 100
.rows:  push cx
        mov si, pattern
        mov cx, 64
        rep movsb
        pop cx
        add di, 320 - 64
        loop .rows
        sti
        mov ah, 00h
        int 1Ah
        mov bx, dx
.wait:  hlt
        mov ah, 00h
        int 1Ah
        sub dx, bx
        cmp dx, 4
        jb .wait
        mov ax, 4C00h
        int 21h

pattern:
%assign i 0
%rep 64
        db i
%assign i i + 1
%endrep
