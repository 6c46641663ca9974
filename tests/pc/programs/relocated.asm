; MZ program with two segments and relocations: its code far-calls a routine in the other
; segment through a relocated far pointer and loads that segment's number from a relocated
; word; the routine prints a message found through DS; the exit code is the routine's 77.
cpu 8086

HEADER_PARAGRAPHS equ 4

header:
        db 'MZ'
        dw file_end % 512              ; bytes in the last page
        dw (file_end + 511) / 512      ; pages
        dw 2                           ; relocations
        dw HEADER_PARAGRAPHS
        dw stack_top / 16              ; extra paragraphs needed: the stack
        dw 0FFFFh                      ; extra paragraphs wanted
        dw stack_segment               ; SS, relative to the image
        dw stack_top                   ; SP
        dw 0                           ; checksum
        dw main                        ; IP
        dw 0                           ; CS, relative to the image
        dw relocations                 ; the relocation table's offset
        dw 0                           ; overlay
relocations:
        dw far_routine + 2, 0          ; the segment word of the far pointer
        dw data_word + 1, 0            ; the immediate of MOV AX, segment
        times HEADER_PARAGRAPHS * 16 - ($ - $$) db 0

section code vstart=0 align=16 follows=.text
main:
        mov bx, ds                     ; the prefix, to look at later
data_word:
        mov ax, data_paragraph
        mov ds, ax
        call far [cs:far_routine]
        mov ah, 4Ch
        int 21h
far_routine:
        dw routine, data_paragraph
        times 16 - ($ - $$) % 16 db 0
code_end:

data_paragraph equ (code_end - main) / 16
section data vstart=0 align=16 follows=code
routine:
        mov dx, message
        mov ah, 09h
        int 21h
        mov al, 77
        retf
message:
        db 'far and relocated', 13, 10, '$'
        times 16 - ($ - $$) % 16 db 0
data_end:

stack_segment equ data_paragraph + (data_end - routine) / 16
stack_top equ 100h
file_end equ HEADER_PARAGRAPHS * 16 + (code_end - main) + (data_end - routine)
