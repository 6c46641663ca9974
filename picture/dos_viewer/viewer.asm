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

; --- 0000h: the entry, a near jump to start (E9h 9Ah 14h) -------------------------------------
        jmp near start
; --- 0003h: PictureHeader, 819 bytes, filled by the builder -----------------------------------
        times (kViewerOffset - ($-$$)) db 0
; --- 0336h: the records, the BIOS's buffers at 0400h, the row table and the working palette ---
%include "records_data.inc"

        times (kEntryTarget - ($-$$)) db 0
; --- 149Dh: the start-up sequence ------------------------------------------------------------
start:
        mov ax, cs
        mov ds, ax
        ; Step 1 comes in the next commit.
        mov ax, (dos_kExit << 8) | 0
        int kDosInterrupt

%include "rows.asm"
%include "palette.asm"

        times (kTickHandlerOffset - ($-$$)) db 0
; --- 1F00h: the timer-tick handler and the waits ---------------------------------------------
%include "wait.asm"

; The viewer ends at 275Fh at the latest: a negative count fails the assembly.
        times (kStackOffset - ($-$$)) db 0
