cpu 8086
; Making one 64 KB bank of a super-VGA mode visible at A000h (switch_bank, select_bank). Both
; keep every register; only the flags change.

; Selects the bank in AL (AX: a row's bank word); nothing happens when it is the current bank.
select_bank:
        push ax
        xor ah, ah
        cmp ax, [layout_currentBank]
        pop ax
        jne switch_bank
        ret

; Programs the card for the bank in AL and records it as the current bank.
switch_bank:
        push ax
        push bx
        push cx
        push dx
        push si
        push di
        push bp
        push es
        xor ah, ah
        mov [layout_currentBank], ax
        mov bx, [state_adapter]
        cmp bx, ADAPTER_PARADISE
        je .paradise
        cmp bx, ADAPTER_ATI
        je .ati
        cmp bx, ADAPTER_TRIDENT8900
        je .trident
        cmp bx, ADAPTER_TSENG4000
        je .tseng
        cmp bx, ADAPTER_OAK
        je .oak
        cmp bx, ADAPTER_VESA
        je .vesa
.done:
        pop es
        pop bp
        pop di
        pop si
        pop dx
        pop cx
        pop bx
        pop ax
        ret

.paradise:
        mov bl, al
        mov dx, ports_kGraphicsIndex
        mov ax, (paradise_lock_kUnlock << 8) | reg_kParadiseLock
        out dx, ax
        mov ah, bl
        mov cl, 4
        shl ah, cl                      ; 4 KB units
        mov al, reg_kParadiseBankA
        out dx, ax
        jmp .done

.ati:
        mov bl, al
        mov dx, [layout_atiExtendedPort]
        cli
        mov al, reg_kAtiBank
        out dx, al
        inc dx
        in al, dx
        dec dx
        and al, 0E1h
        shl bl, 1
        or al, bl
        mov ah, al
        mov al, reg_kAtiBank
        out dx, ax
        sti
        jmp .done

.trident:
        mov bl, al
        cli
        mov dx, ports_kGraphicsIndex
        mov al, reg_kGcMiscellaneous
        out dx, al
        inc dx
        in al, dx
        dec dx
        or al, 04h
        mov ah, al
        mov al, reg_kGcMiscellaneous
        out dx, ax
        mov dx, ports_kSequencerIndex
        mov al, reg_kTridentVersion
        out dx, al
        inc dx
        in al, dx                       ; selects the new-mode registers
        dec dx
        mov ah, bl
        xor ah, 02h
        mov al, reg_kTridentModeControl1
        out dx, ax
        sti
        jmp .done

.tseng:
        mov bl, al
        mov dx, ports_kConfigurationSwitch
        mov al, tseng_key_kConfiguration
        out dx, al
        mov dx, ports_kModeControlColour
        mov al, tseng_key_kModeControl
        out dx, al
        call .both_nibbles
        mov dx, ports_kTsengSegmentSelect
        out dx, al                      ; read and write bank
        jmp .done

.oak:
        mov bl, al
        call .both_nibbles
        mov ah, al
        mov al, reg_kOakBank
        mov dx, ports_kOakIndex
        out dx, ax
        jmp .done

; AL := the low nibble of BL in both nibbles.
.both_nibbles:
        mov al, bl
        and al, 0Fh
        mov ah, 11h
        mul ah
        ret

.vesa:
        mov cl, [layout_bankShift]
        mov dx, ax
        shl dx, cl                      ; the window position in granularity units
        mov ax, video_bios_kVesaWindow
        xor bx, bx                      ; the position of window A
        xor cx, cx
        xor di, di
        mov es, di
        cmp word [kModeInfoBuffer + kModeInfoWindowFunction + 2], 0
        je .vesa_bios
        call far [kModeInfoBuffer + kModeInfoWindowFunction]
        jmp .done
.vesa_bios:
        int kVideoInterrupt
        jmp .done
