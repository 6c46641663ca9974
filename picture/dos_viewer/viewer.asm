cpu 8086
bits 16
org 0
; The picture program's viewer: the load image from offset 0000h to 275Fh. The picture program
; builder copies bytes 0336h to 275Fh (the viewer's region) into every picture program; the
; bytes before it (the entry jump and PictureHeader) come from the builder itself.
;
; Conventions
; - DS = CS = the image segment throughout (set at start; image offsets are data addresses).
;   ES is free. SS:SP is the program's own stack at 2760h, as the MZ header sets it.
; - Procedures are near and named after the C++ functions of the reference viewer (picture/).
;   A procedure may change AX BX CX DX SI DI BP ES and the flags unless its comment says
;   otherwise; it keeps DS, SS and SP.
; - set_display_mode: CF set when it refuses the adapter, with nothing written to the display.
;   switch_bank: AL = the bank. select_bank: AX = the bank word of a row (AL the bank); it does
;   nothing when that bank is the current one.
; - The fixed points are placed by `times` pads, which fail the assembly when the code before
;   them does not fit: the entry jump at 0000h, PictureHeader at 0003h, the BIOS's buffers at
;   0400h, `start` at 149Dh, `tick_handler` at 1F00h, and the end at most at 2760h.

%include "records.inc"
%ifdef MAP_FILE
[map symbols MAP_FILE]
%endif

; --- 0000h: the entry, a near jump to start (E9h 9Ah 14h) -------------------------------------
        jmp near start
; --- 0003h: PictureHeader, 819 bytes, filled by the builder -----------------------------------
        times (kViewerOffset - ($-$$)) db 0
; --- 0336h: the records, the BIOS's buffers at 0400h, the row table and the working palette ---
%include "records_data.inc"

%include "switches.asm"
%include "detect.asm"
below_start_end:
        times (kEntryTarget - ($-$$)) db 0
; --- 149Dh: the start-up sequence ------------------------------------------------------------
; Where the rows start: the first 16-byte boundary past the stack.
%if (kLastViewerOffset % 16) != 0
kPictureDataOffset equ kStoredDataOffset + 16 - (kLastViewerOffset % 16)
%else
kPictureDataOffset equ kStoredDataOffset
%endif

start:
        mov ah, dos_kProgramPrefix
        int kDosInterrupt
        add bx, kPrefixParagraphs       ; the image: its offsets are the data addresses
        mov ds, bx
        ; The records' first values that are not zero.
        mov ax, ADAPTER_NONE
        mov [state_adapter], ax
        mov [state_waitSeconds], ax     ; kWaitForKey
        mov word [layout_currentBank], kNoBank
        mov word [header_dataOffset], kPictureDataOffset

        call parse_switches
        cmp word [state_adapter], ADAPTER_NONE
        jne .mode
        call detect_adapter
        cmp word [state_adapter], ADAPTER_NONE
        jne .super_vga
        mov dx, no_adapter_message
        call print_text
        mov dx, help_text
        call print_text
        mov al, 1
        jmp exit_program
.super_vga:
        ; A picture of 256 colours larger than 320 by 200 looks for a super VGA.
        cmp word [header_bitsPerPixel], 4
        jle .mode
        cmp word [header_width], 320
        jg .detect_super_vga
        cmp word [header_height], 200
        jle .mode
.detect_super_vga:
        call detect_super_vga
        mov [state_adapter], ax
.mode:
        call set_display_mode
        jnc .draw
        mov dx, unsuitable_adapter_message
        call print_text
        mov al, 2
        jmp exit_program
.draw:
        call draw_picture
        call fade_applies
        jnc .wait
        call fade_in
.wait:
        mov ax, [state_waitSeconds]
        cmp ax, kWaitForKey
        jne .timed
        call key_wait
        jmp .fade_out
.timed:
        or ax, ax
        jz .fade_out
        call timed_wait
.fade_out:
        call fade_applies
        jnc .text
        call fade_out
.text:
        call return_to_text
        mov al, [state_exitCode]
        jmp exit_program

; CF set when the fades apply: /FAD, an adapter with a colour table, more than 1 bit per pixel.
fade_applies:
        cmp byte [state_fade], 0
        je .no
        mov ax, [state_adapter]
        cmp ax, ADAPTER_CGA
        je .no
        cmp ax, ADAPTER_EGA
        je .no
        cmp ax, ADAPTER_HERCULES
        je .no
        cmp word [header_bitsPerPixel], 1
        je .no
        stc
        ret
.no:
        clc
        ret

%include "modes.asm"
%include "banks.asm"
%include "rows.asm"
%include "palette.asm"
below_tick_handler_end:
        times (kTickHandlerOffset - ($-$$)) db 0
; --- 1F00h: the timer-tick handler and the waits ---------------------------------------------
%include "wait.asm"
%include "texts.asm"

viewer_end:
; The viewer ends at 275Fh at the latest: a negative count fails the assembly.
        times (kStackOffset - ($-$$)) db 0

; The bytes of the region the viewer uses: all of it but the free space before each fixed point.
kViewerRegionBytes equ kStackOffset - kViewerOffset
kViewerBytesUsed equ kViewerRegionBytes - (kFunctionalityBuffer - records_end) \
        - (kEntryTarget - below_start_end) - (kTickHandlerOffset - below_tick_handler_end) \
        - (kStackOffset - viewer_end)
