cpu 8086
; The command-line switches (parse_switches).

kTailLength     equ 80h
kTailText       equ 81h
kSwitchLength   equ 4

; The switch names as one text; each is compared over its own length.
switch_names:
        db "/CGA/EGA/VGA/HER/VER/DIS/PAR/ATI/TNG/TRI/OAK/VSA/W/KEY/FAD"
; Per name, in the text's order: its length and what it does.
switch_table:
        db 4
        dw switch_cga
        db 4
        dw switch_ega
        db 4
        dw switch_vga
        db 4
        dw switch_her
        db 4
        dw switch_ver
        db 4
        dw switch_dis
        db 4
        dw switch_par
        db 4
        dw switch_ati
        db 4
        dw switch_tng
        db 4
        dw switch_tri
        db 4
        dw switch_oak
        db 4
        dw switch_vsa
        db 2
        dw switch_w
        db 4
        dw switch_key
        db 4
        dw switch_fad
switch_table_end:
kSwitchEntryBytes equ 3

; The four characters of the switch being looked at.
switch_text:    times kSwitchLength db 0

; Reads the command tail from the program segment prefix and sets the run state. "/VER" and
; "?" print their texts and end the program with exit code 0.
parse_switches:
        cld
        mov word [state_adapter], ADAPTER_NONE
        mov ah, dos_kProgramPrefix
        int kDosInterrupt
        mov es, bx
        xor ch, ch
        mov cl, [es:kTailLength]        ; CX: characters still to be scanned (signed)
        mov si, kTailText               ; SI: the scan position
.scan:
        cmp cx, 0
        jle .done
        mov al, [es:si]
        cmp al, '/'
        je .switch
        cmp al, '?'
        je .switch
        inc si
        dec cx
        jmp .scan
.switch:
        sub cx, kSwitchLength
        mov bx, switch_text
        mov dl, kSwitchLength
.copy:
        mov ah, [es:si]
        mov [bx], ah
        inc si
        inc bx
        dec dl
        jnz .copy
        cmp al, '?'
        jne .identify
        mov dx, help_text
        call print_text
        jmp switch_ver
.identify:
        push cx
        push si
        call identify_switch            ; BX: the handler, or 0
        pop si
        pop cx
        or bx, bx
        jz .scan
        push cx
        push si
        push es
        call bx
        pop es
        pop si
        pop cx
        jmp .scan
.done:
        ret

; BX := the handler of the name that matches switch_text, or 0.
identify_switch:
        mov dx, switch_names            ; DX: where the name starts
        mov bx, switch_table
.name:
        mov cl, [bx]                    ; CX: the name's length
        xor ch, ch
        mov si, dx
        mov di, switch_text
        add dx, cx
.compare:
        lodsb
        call upper_case
        mov ah, al
        mov al, [di]
        call upper_case
        cmp al, ah
        jne .next
        inc di
        loop .compare
        mov bx, [bx + 1]
        ret
.next:
        add bx, kSwitchEntryBytes
        cmp bx, switch_table_end
        jb .name
        xor bx, bx
        ret

; AL := AL in upper case when it is a letter "a" to "z". Changes only AL and the flags.
upper_case:
        cmp al, 'a'
        jb .done
        cmp al, 'z'
        ja .done
        sub al, 20h
.done:
        ret

switch_cga:
        mov word [state_adapter], ADAPTER_CGA
        ret
switch_ega:
        mov word [state_adapter], ADAPTER_EGA
        ret
switch_vga:
        mov word [state_adapter], ADAPTER_VGA
        ret
switch_her:
        mov word [state_adapter], ADAPTER_HERCULES
        ret
switch_par:
        mov ax, ADAPTER_PARADISE
        jmp super_vga_or_vga
switch_ati:
        mov ax, ADAPTER_ATI
        jmp super_vga_or_vga
switch_tng:
        mov ax, ADAPTER_TSENG4000
        jmp super_vga_or_vga
switch_tri:
        mov ax, ADAPTER_TRIDENT8900
        jmp super_vga_or_vga
switch_oak:
        mov ax, ADAPTER_OAK
        jmp super_vga_or_vga
switch_vsa:
        mov ax, ADAPTER_VESA
        ; falls through

; A super-VGA switch names its chipset (AX) only for a picture that needs 256 colours.
super_vga_or_vga:
        cmp word [header_bitsPerPixel], 4
        jg .store
        mov ax, ADAPTER_VGA
.store:
        mov [state_adapter], ax
        ret

switch_dis:
        mov byte [state_keepGraphics], 0FFh
        ret
switch_fad:
        mov byte [state_fade], 0FFh
        ret
switch_key:
        mov word [state_keyEndsWait], 0FFFFh
        ret

; "/W" and one or two digits: the seconds of the timed wait. Without a digit it is ignored.
switch_w:
        mov al, [switch_text + 2]
        call digit_value
        jc .done
        xor ah, ah
        mov bx, ax
        mov al, [switch_text + 3]
        call digit_value
        jc .store
        xchg ax, bx                     ; BX: the second digit, AX: the first
        mov cl, 10
        mul cl
        add bx, ax
.store:
        mov [state_waitSeconds], bx
.done:
        ret

; AL := the value of the digit in AL, AH := 0; CF set when AL is no digit.
digit_value:
        sub al, '0'
        jb .none
        cmp al, 9
        ja .none
        xor ah, ah
        clc
        ret
.none:
        stc
        ret

switch_ver:
        mov dx, version_notice
        call print_text
        mov al, 0
        jmp exit_program

; Prints the "$"-ended text at DS:DX.
print_text:
        mov ah, dos_kPrint
        int kDosInterrupt
        ret

; Ends the program with the exit code in AL.
exit_program:
        mov ah, dos_kExit
        int kDosInterrupt
