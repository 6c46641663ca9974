; The BIOS keyboard: a check (16h AH 01h) that finds the first key without taking it, then key
; waits (AH 00h) that take the keys and echo them through DOS 02h until Enter; the exit code
; is the scan code of the last key before Enter.
cpu 8086
org 100h

start:
        mov ah, 01h
        int 16h
        mov al, 'N'
        jz .checked             ; ZF set: no key yet
        mov al, 'Y'
.checked:
        mov dl, al
        mov ah, 02h
        int 21h
        xor bl, bl
.next:  mov ah, 00h
        int 16h
        cmp al, 13
        je .done
        mov bl, ah
        mov dl, al
        mov ah, 02h
        int 21h
        jmp .next
.done:  mov al, bl
        mov ah, 4Ch
        int 21h
