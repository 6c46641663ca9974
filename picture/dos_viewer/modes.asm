cpu 8086
; Setting the graphics mode for an adapter and a picture depth, and filling in its layout and
; row table (set_display_mode).

; The bank word of a banked row: the bank bits of its start, and the mark of a row that may
; cross into the next bank.
kChipsetBankBits        equ 00FFh
kChipsetCrossingMark    equ 0FF00h
kVesaBankBits           equ 7FFFh
kVesaCrossingMark       equ 1000h
; A row is marked when it reaches FFFEh: when it starts at FFFEh less its bytes or later.
kLastUnmarkedEnd        equ 0FFFEh
; The chipset table marks its rows by the 640-byte lines of the chipset modes, whatever the
; width it is built for.
kChipsetLineBytes       equ 640
kInterleaveBytes        equ 2000h       ; between the interleaved banks of CGA and Hercules
kHerculesCrtcRegisters  equ 12
kHerculesGraphicsFill   equ 0000h
kHerculesGraphicsWords  equ 4000h

hercules_graphics_crtc: db 35h, 2Dh, 2Eh, 07h, 5Bh, 02h, 57h, 57h, 02h, 03h, 00h, 00h

; The banked table's work words.
fill_row_bytes:         dw 0
fill_crossing_from:     dw 0

; Sets the mode for state_adapter and header_bitsPerPixel, with its layout, row table and
; colours. CF set, with nothing written to the display, when the adapter cannot show the
; picture.
set_display_mode:
        mov ax, [state_adapter]
        mov cx, [header_bitsPerPixel]
        cmp ax, ADAPTER_CGA
        je set_cga
        cmp ax, ADAPTER_EGA
        je set_ega
        cmp ax, ADAPTER_VGA
        je set_vga
        cmp ax, ADAPTER_HERCULES
        je set_hercules
        cmp ax, ADAPTER_VESA
        je set_vesa
        cmp ax, ADAPTER_PARADISE
        je set_chipset
        cmp ax, ADAPTER_ATI
        je set_chipset
        cmp ax, ADAPTER_TRIDENT8900
        je set_chipset
        cmp ax, ADAPTER_TSENG4000
        je set_chipset
        cmp ax, ADAPTER_OAK
        je set_chipset
refuse_mode:
        stc
        ret

; Interrupt 10h function 00h: the BIOS mode AL.
set_bios_mode:
        mov ah, video_bios_kSetMode
        jmp bios_video_ax

; The geometry of the mode: AX width, BX height, CX row bytes, DX display segment.
set_geometry:
        mov [layout_screenWidth], ax
        mov [layout_screenHeight], bx
        mov [layout_screenRowBytes], cx
        mov [layout_videoSegment], dx
        ret

; Row y at (y / AX) * BX + (y % AX) * 2000h, for CX rows: one table for every linear mode.
linear_row_table:
        mov bp, ax                      ; BP: the interleave
        push ds
        pop es
        mov di, layout_rowTable
        xor si, si                      ; SI: the row
.row:
        cmp si, cx
        jae .done
        mov ax, si
        xor dx, dx
        div bp                          ; AX: the row's line, DX: its interleaved bank
        push dx
        mul bx
        pop dx
        push ax
        mov ax, kInterleaveBytes
        mul dx
        pop dx
        add ax, dx
        stosw
        inc si
        jmp .row
.done:
        ret

set_cga:
        cmp cx, 1
        jne refuse_mode
        mov cx, 200
        mov bx, 80
        mov ax, 2
        call linear_row_table
        mov al, video_modes_kCga640x200x2
        call set_bios_mode
        mov ax, 640
        mov bx, 200
        mov cx, 80
        mov dx, segments_kColourText
        call set_geometry
        clc
        ret

set_ega:
        cmp cx, 4
        jg refuse_mode
        push cx
        mov cx, 350
        mov bx, 80
        mov ax, 1
        call linear_row_table
        mov ax, 640
        mov bx, 350
        mov cx, 80
        mov dx, segments_kGraphics
        call set_geometry
        mov al, video_modes_kEga640x350x16
        jmp set_planar_mode

set_vga:
        cmp cx, 4
        jg .colours256
        push cx
        mov cx, 480
        mov bx, 80
        mov ax, 1
        call linear_row_table
        mov ax, 640
        mov bx, 480
        mov cx, 80
        mov dx, segments_kGraphics
        call set_geometry
        mov al, video_modes_kVga640x480x16
        jmp set_planar_mode
.colours256:
        mov cx, 200
        mov bx, 320
        mov ax, 1
        call linear_row_table
        mov ax, 320
        mov bx, 200
        mov cx, 320
        mov dx, segments_kGraphics
        call set_geometry
        mov al, video_modes_kVga320x200x256
        call set_bios_mode
        call load_dac256
        clc
        ret

; The BIOS mode AL, then the 16-colour palette unless the picture (its depth on the stack, which
; this pops) has 1 bit per pixel.
set_planar_mode:
        call set_bios_mode
        pop cx
        cmp cx, 1
        je .done
        call load_palette16
.done:
        clc
        ret

set_hercules:
        cmp cx, 1
        jne refuse_mode
        mov dx, ports_kConfigurationSwitch
        mov al, hercules_config_kAllowGraphics
        out dx, al
        mov al, mono_mode_kGraphics
        mov si, hercules_graphics_crtc
        mov bx, kHerculesGraphicsFill
        mov cx, kHerculesGraphicsWords
        call program_hercules_crtc
        mov cx, 348
        mov bx, 90
        mov ax, 4
        call linear_row_table
        mov ax, 720
        mov bx, 348
        mov cx, 90
        mov dx, segments_kMonoText
        call set_geometry
        clc
        ret

; The chipset's own 640 by 480 256-colour mode (its number is the adapter kind, in AX).
set_chipset:
        push ax
        call set_bios_mode
        pop ax
        cmp ax, ADAPTER_ATI
        jne .colours
        mov ax, segments_kVideoRom
        mov es, ax
        mov ax, [es:kAtiExtendedPortOffset]
        mov [layout_atiExtendedPort], ax
.colours:
        call load_dac256
        mov ax, 640
        mov bx, 480
        mov cx, 640
        mov dx, segments_kGraphics
        call set_geometry
        call build_banked_row_table
        clc
        ret

; VESA mode 101h; refused when the VESA BIOS does not answer.
set_vesa:
        call read_vbe_controller_info
        jnc refuse_mode
        mov ax, video_bios_kVesaSetMode
        mov bx, video_modes_kVesa640x480x256
        xor cx, cx
        xor dx, dx
        xor di, di
        mov es, di
        int kVideoInterrupt
        call load_dac256
        mov ax, video_bios_kVesaModeInformation
        xor bx, bx
        mov cx, video_modes_kVesa640x480x256
        xor dx, dx
        push ds
        pop es
        mov di, kModeInfoBuffer
        int kVideoInterrupt
        call vesa_bank_shift
        mov [layout_bankShift], ax
        mov cx, [kModeInfoBuffer + kModeInfoHeight]
        mov bx, [kModeInfoBuffer + kModeInfoBytesPerLine]
        mov dx, bx
        mov si, kVesaBankBits
        mov bp, kVesaCrossingMark
        call fill_banked_row_table
        mov word [layout_currentBank], kNoBank
        mov bx, cx
        mov ax, 640
        mov cx, 640
        mov dx, segments_kGraphics
        call set_geometry
        clc
        ret

; The banked row table of the chipset kinds, from layout_screenWidth and layout_screenHeight.
build_banked_row_table:
        mov cx, [layout_screenHeight]
        or cx, cx
        jns .rows
        xor cx, cx
.rows:
        mov bx, [layout_screenWidth]
        mov dx, kChipsetLineBytes
        mov si, kChipsetBankBits
        mov bp, kChipsetCrossingMark
        ; falls through

; Window offset and bank word of each banked row: CX rows (at most the table's 480) of BX
; bytes; SI the bank bits, BP the crossing mark, DX the line length the mark is reckoned for.
; CX := the rows filled in.
fill_banked_row_table:
        cmp cx, kMaxBankedRows
        jbe .rows
        mov cx, kMaxBankedRows
.rows:
        mov [fill_row_bytes], bx
        mov ax, kLastUnmarkedEnd
        sub ax, dx
        mov [fill_crossing_from], ax
        push cx
        push ds
        pop es
        mov di, layout_rowTable
        xor ax, ax                      ; DX:AX: where the row starts
        xor dx, dx
        jcxz .done
.row:
        stosw                           ; the window offset
        mov bx, dx
        and bx, si
        cmp ax, [fill_crossing_from]
        jb .unmarked
        or bx, bp
.unmarked:
        mov [di], bx                    ; the bank word
        inc di
        inc di
        add ax, [fill_row_bytes]
        adc dx, 0
        loop .row
.done:
        pop cx
        ret

; AX := log2 of the window size over the granularity, from the VESA mode information, or 0.
vesa_bank_shift:
        mov bx, [kModeInfoBuffer + kModeInfoGranularity]
        or bx, bx
        jz .none
        mov ax, [kModeInfoBuffer + kModeInfoWindowSize]
        xor dx, dx
        div bx
        mov cx, 6
        mov bx, 64
.ratio:
        cmp ax, bx
        je .found
        shr bx, 1
        loop .ratio
.none:
        xor ax, ax
        ret
.found:
        mov ax, cx
        ret

; Loads the Hercules CRTC from the 12-byte table at SI and fills display memory at B000h with CX
; words of BX; AL is the mode control value (the display stays off while loading). Keeps DS.
program_hercules_crtc:
        cld
        mov dx, ports_kModeControlMono
        out dx, al
        push ax
        cli
        xor ah, ah                      ; AH: the register index
.register:
        mov dx, ports_kCrtcIndexMono
        mov al, ah
        out dx, al
        inc dx                          ; ports_kCrtcDataMono
        lodsb
        out dx, al
        inc ah
        cmp ah, kHerculesCrtcRegisters
        jb .register
        mov ax, segments_kMonoText
        mov es, ax
        xor di, di
        mov ax, bx
        cld
        rep stosw
        pop ax
        add al, mono_mode_kVideoOn
        mov dx, ports_kModeControlMono
        out dx, al
        sti
        ret
