cpu 8086
; The colour tables and the fades: load_palette16, load_dac256, fade_in, fade_out and
; wait_retrace_end, as picture/display/palette.cpp does them.

kFadeSteps              equ 256
; A port that reads as in retrace for this many reads is no retrace indicator (nothing answers
; at 3DAh on a machine whose only card is monochrome): the wait gives up rather than poll it for
; ever with interrupts off.
kLongestRetracePolls    equ 4096
; EGA palette value bits: a component's pair, low and high intensity, for red; green's and
; blue's pairs are each one bit lower.
kEgaRedPair             equ 0420h     ; DH high 04h, DL low 20h
kEgaLowFrom             equ 52        ; component thresholds
kEgaHighFrom            equ 120
kEgaBothFrom            equ 188
kPaletteRegisters       equ 16

; wait_retrace_end: returns once no vertical retrace is in progress. Changes AX, CX and DX only.
wait_retrace_end:
        cli
        mov dx, ports_kMiscRead
        in al, dx
        mov dx, ports_kStatusMono
        test al, misc_output_kColourPorts
        jz .poll
        mov dx, ports_kStatusColour
.poll:
        mov cx, kLongestRetracePolls
.read:
        in al, dx
        test al, input_status_kVerticalRetrace
        loopnz .read
        sti
        ret

; dac_entry: one entry of load_dac. AH = the entry, DX = ports_kDacWriteIndex, SI = its colours.
%macro dac_entry 0
        mov al, ah
        out dx, al
        inc dx                          ; ports_kDacData
        lodsb                           ; red, green, blue as the DAC takes them
        xlat
        out dx, al
        lodsb
        xlat
        out dx, al
        lodsb
        xlat
        out dx, al
        dec dx                          ; ports_kDacWriteIndex
        inc ah
%endmacro

; load_dac: one load of the colour table. SI = the colours, CX = the entries (1 to 256): the odd
; one, the odd pair, then four a turn. load_dac_less: the same with BX = dac_levels - k (0 to 255),
; which loads the colours less k, never below 0. Both keep BX, BP and DI.
load_dac:
        mov bx, dac_levels
load_dac_less:
        push cx
        call wait_retrace_end
        pop cx
        mov dx, ports_kDacMask
        mov al, 0FFh
        out dx, al
        mov dx, ports_kDacWriteIndex
        xor ah, ah                      ; the entry
        shr cx, 1
        jnc .pairs
        dac_entry
.pairs:
        shr cx, 1
        jnc .fours
        dac_entry
        dac_entry
.fours:
        jcxz .done
.four:
        dac_entry
        dac_entry
        dac_entry
        dac_entry
        loop .four
.done:
        ret

; dac_levels: a component's DAC level (its top six bits), for XLAT. The 256 zeros before it are
; the levels of the components below 0: XLAT through dac_levels - k reads the level of the
; component less k, never below 0, and the fades load the palette less k with no working copy
; made between one load and the next.
        times kFadeSteps db 0
dac_levels:
%assign level 0
%rep 256
        db level >> 2
%assign level level + 1
%endrep

; palette_source: SI = workingPalette while a fade runs, else the header's palette.
palette_source:
        mov si, header_palette
        cmp byte [state_fade], 0
        je .done
        mov si, workingPalette
.done:
        ret

load_dac256:
        call palette_source
        mov cx, 256
        jmp load_dac

; dac_value: AL = the next component of [SI] as the DAC takes it (the top six bits).
dac_value:
        lodsb
        shr al, 1
        shr al, 1
        ret

load_palette16:
        cmp word [state_adapter], ADAPTER_VGA
        jne .ega
        call palette_source
        xor bx, bx
.dac:
        call dac_value
        mov dh, al
        xor dl, dl
        call dac_value
        mov ch, al
        call dac_value
        mov cl, al
        mov ax, video_bios_kSetDacRegister
        push bx
        push si
        call zero_es_di
        int kVideoInterrupt
        pop si
        pop bx
        inc bx
        cmp bx, kPaletteRegisters
        jb .dac
        xor bx, bx
.attribute:
        mov bh, bl
        mov ax, video_bios_kSetPaletteRegister
        push bx
        call bios_video_ax_bx
        pop bx
        inc bl
        cmp bl, kPaletteRegisters
        jb .attribute
        ret
.ega:
        ; The EGA path reads the header's palette whatever the fade: the EGA is never faded.
        mov si, header_palette
        xor bx, bx
.entry:
        xor bh, bh
        mov dx, kEgaRedPair
.part:
        lodsb
        cmp al, kEgaLowFrom
        jb .next
        cmp al, kEgaHighFrom
        jb .low
        or bh, dh
        cmp al, kEgaBothFrom
        jb .next
.low:
        or bh, dl
.next:
        shr dl, 1
        shr dh, 1
        jnz .part
        mov ax, video_bios_kSetPaletteRegister
        push bx
        push si
        call bios_video_ax_bx
        pop si
        pop bx
        inc bl
        cmp bl, kPaletteRegisters
        jb .entry
        ret

; ES := DI := 0, as the BIOS calls that pass no buffer have them. Changes only ES and DI.
zero_es_di:
        xor di, di
        mov es, di
        ret

; fade_entries: CX = the colour-table entries a fade writes for the picture's depth.
fade_entries:
        mov cx, [header_bitsPerPixel]
        mov ax, 1
        test cx, cx
        jle .done                       ; 0 bits or fewer: one entry
        cmp cx, 8
        jl .shift
        mov cx, 8                       ; the palette has 256 entries, whatever the depth
.shift:
        shl ax, cl
.done:
        mov cx, ax
        ret

; fade_in: load k (0 to 255) shows the palette less 255 - k; load 0 shows workingPalette as it
; stands (black after the mode set). The loads after it read the palette through the table;
; workingPalette, which palette_source gives while state_fade is set, is the palette at the end.
fade_in:
        call fade_entries
        mov bp, cx
        mov si, workingPalette
        call load_dac                   ; load 0
        mov bx, dac_levels - (kFadeSteps - 2)   ; load 1: the palette less 254
.step:
        mov cx, bp
        mov si, header_palette
        call load_dac_less
        inc bx
        cmp bx, dac_levels
        jbe .step
        mov si, header_palette          ; workingPalette := the palette
        mov di, workingPalette
        push ds
        pop es
        mov cx, kPaletteBytes / 2
        rep movsw
        ret

; fade_out: load k shows the palette less k. workingPalette is the palette less 256 at the end:
; all 0.
fade_out:
        call fade_entries
        mov bp, cx
        mov bx, dac_levels
.step:
        mov cx, bp
        mov si, header_palette
        call load_dac_less
        dec bx
        cmp bx, dac_levels - kFadeSteps
        ja .step
        mov di, workingPalette          ; workingPalette := 0
        push ds
        pop es
        xor ax, ax
        mov cx, kPaletteBytes / 2
        rep stosw
        ret
