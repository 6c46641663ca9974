cpu 8086
; Finding out which display adapter is present: detect_adapter (the first stage) and
; detect_super_vga (the super-VGA stage), probe by probe.

kVbeModeListPointer     equ 14          ; offset word, then segment word
kEndOfModeList          equ 0FFFFh
kLongestModeList        equ 8000h       ; a list that never ends is given up after this many
kParadiseSignatureOffset equ 007Dh
kAtiSignatureOffset     equ 0031h
kAtiExtendedPortOffset  equ 0010h       ; the ROM word naming the ATI extended port
kTsengAttributeIndex    equ reg_kTsengAttrMiscellaneous | attr_index_kScreenOn
kTridentVersionPlainVga equ 02h
kOakAnswerA             equ 5Ah
kOakAnswerB             equ 7Ah
kRamProbeWords          equ 16
kRamProbePattern        equ 0FF00h

; The Paradise and ATI ROM signatures, side by side without a terminator.
bios_signatures:        db "VGA=761295520"
kParadiseSignatureLength equ 4
kAtiSignatureLength     equ 9
; The version numbers of sequencer register 0Bh that name the Trident 8900.
trident_8900_versions:  db 03h, 04h, 13h, 23h, 83h, 93h
kTrident8900Versions    equ $ - trident_8900_versions

; A short jump that gives the bus time between two port accesses. Changes nothing.
%macro io_delay 0
        jmp short %%next
%%next:
%endmacro

; First stage: state_adapter := ADAPTER_VGA, _EGA, _CGA, _HERCULES or _NONE.
detect_adapter:
        mov ax, (video_bios_kStateInformation << 8)
        xor bx, bx
        xor cx, cx
        xor dx, dx
        push ds
        pop es
        mov di, kFunctionalityBuffer
        int kVideoInterrupt
        cmp al, video_bios_kStateInformation   ; the function answers its number
        jne .not_vga
        mov word [state_adapter], ADAPTER_VGA
        ret
.not_vga:
        mov ax, segments_kGraphics
        call probe_video_ram
        jnc .not_ega
        mov word [state_adapter], ADAPTER_EGA
        ret
.not_ega:
        mov ax, (video_bios_kGetMode << 8)
        call bios_video_ax
        cmp al, video_modes_kMonoText
        je .mono
        mov word [state_adapter], ADAPTER_CGA
        ret
.mono:
        call probe_hercules
        mov ax, ADAPTER_HERCULES
        jc .store
        mov ax, ADAPTER_NONE
.store:
        mov [state_adapter], ax
        ret

; Interrupt 10h with AX as given and BX CX DX ES DI zero.
bios_video_ax:
        xor bx, bx
; Interrupt 10h with AX and BX as given and CX DX ES DI zero.
bios_video_ax_bx:
        xor cx, cx
        xor dx, dx
        xor di, di
        mov es, di
        int kVideoInterrupt
        ret

; CF set when the 16 words at offset 0 of segment AX keep what is written to them.
probe_video_ram:
        mov es, ax
        mov ax, kRamProbePattern
        xor di, di
        mov cx, kRamProbeWords
.word:
        mov [es:di], ax
        cmp [es:di], ax
        jne .absent
        not ax
        inc di
        inc di
        loop .word
        stc
        ret
.absent:
        clc
        ret

; CF set when the Hercules vertical sync bit shows up within one timer tick.
probe_hercules:
        mov ah, clock_kReadTicks
        int kClockInterrupt
        mov [detection_herculesTicksHigh], cx
        mov [detection_herculesTicksLow], dx
        mov dx, ports_kStatusMono
        in al, dx
        test al, mono_status_kVerticalSync
        jnz .found
        mov ah, clock_kReadTicks
        int kClockInterrupt
        cmp cx, [detection_herculesTicksHigh]
        jne .absent
        cmp dx, [detection_herculesTicksLow]
        je probe_hercules
.absent:
        clc
        ret
.found:
        stc
        ret

; VESA function 4F00h into the controller information buffer: CF set when AX comes back 004Fh.
; The super-VGA stage and the VESA mode set both make this call.
read_vbe_controller_info:
        mov ax, video_bios_kVesaControllerInformation
        xor bx, bx
        xor cx, cx
        xor dx, dx
        push ds
        pop es
        mov di, kVbeInfoBuffer
        int kVideoInterrupt
        cmp ax, video_bios_kVesaOk
        je .ok
        clc
        ret
.ok:
        stc
        ret

; Super-VGA stage: AX := one of the six super-VGA kinds, or ADAPTER_VGA.
detect_super_vga:
        call probe_vesa
        mov ax, ADAPTER_VESA
        jc .done
        mov si, kParadiseSignatureOffset
        mov bx, bios_signatures
        mov cx, kParadiseSignatureLength
        call match_bios_signature
        mov ax, ADAPTER_PARADISE
        jc .done
        mov si, kAtiSignatureOffset
        mov bx, bios_signatures + kParadiseSignatureLength
        mov cx, kAtiSignatureLength
        call match_bios_signature
        mov ax, ADAPTER_ATI
        jc .done
        mov dx, ports_kSequencerIndex
        mov al, reg_kTridentVersion
        call read_indexed_register
        mov ah, al
        mov al, ADAPTER_VGA
        cmp ah, kTridentVersionPlainVga
        je .byte_kind
        mov al, ADAPTER_TRIDENT8900
        mov si, trident_8900_versions
        mov cx, kTrident8900Versions
.version:
        cmp ah, [si]
        je .byte_kind
        inc si
        loop .version
        call probe_oak
        mov ax, ADAPTER_OAK
        jc .done
        call probe_tseng
        mov ax, ADAPTER_TSENG4000
        jc .done
        mov ax, ADAPTER_VGA
.done:
        ret
.byte_kind:
        xor ah, ah
        ret

; CF set when the VESA BIOS answers and its mode list holds mode 101h.
probe_vesa:
        call read_vbe_controller_info
        jnc .absent
        mov si, [kVbeInfoBuffer + kVbeModeListPointer]
        mov es, [kVbeInfoBuffer + kVbeModeListPointer + 2]
        mov cx, kLongestModeList
.mode:
        mov ax, [es:si]
        cmp ax, kEndOfModeList
        je .absent
        cmp ax, video_modes_kVesa640x480x256
        je .found
        inc si
        inc si
        loop .mode
.absent:
        clc
        ret
.found:
        stc
        ret

; CF set when the CX bytes of the video ROM from offset SI equal those at DS:BX.
match_bios_signature:
        mov ax, segments_kVideoRom
        mov es, ax
.byte:
        mov al, [es:si]
        cmp al, [bx]
        jne .differs
        inc si
        inc bx
        loop .byte
        stc
        ret
.differs:
        clc
        ret

; AL := the register of index AL behind the index port DX (data at DX + 1).
read_indexed_register:
        out dx, al
        io_delay
        inc dx
        in al, dx
        ret

; CF set when the Oak index port reads back an Oak chip's version.
probe_oak:
        mov dx, ports_kOakIndex
        mov al, reg_kOakProbeIndex
        out dx, al
        io_delay
        in al, dx
        cmp al, kOakAnswerA
        je .found
        cmp al, kOakAnswerB
        je .found
        clc
        ret
.found:
        stc
        ret

; IN AL, DX and a delay.
in_delayed:
        in al, dx
        io_delay
        ret

; OUT DX, AL and a delay.
out_delayed:
        out dx, al
        io_delay
        ret

; Resets the attribute controller's flip-flop through the input-status port and writes the
; index of its miscellaneous register, each access with its delay.
tseng_attribute_index:
        mov dx, [detection_tsengStatusPort]
        call in_delayed
        mov dx, ports_kAttribute
        mov al, kTsengAttributeIndex
        jmp out_delayed

; CF set when bit 4 of attribute register 16h and the low nibble of CRTC register 33h both take
; new values, as only on the Tseng chips. The key that unlocks the extensions stays given.
probe_tseng:
        mov dx, ports_kMiscRead
        call in_delayed
        mov bx, ports_kModeControlMono
        mov cx, ports_kStatusMono
        test al, misc_output_kColourPorts
        jz .ports
        mov bx, ports_kModeControlColour
        mov cx, ports_kStatusColour
.ports:
        mov [detection_tsengModePort], bx
        mov [detection_tsengStatusPort], cx
        mov dx, ports_kConfigurationSwitch
        mov al, tseng_key_kConfiguration
        call out_delayed
        mov dx, bx
        mov al, tseng_key_kModeControl
        call out_delayed

        mov dx, [detection_tsengStatusPort]
        call in_delayed
        mov dx, ports_kAttribute
        in ax, dx
        io_delay
        mov al, kTsengAttributeIndex
        call out_delayed
        mov dx, ports_kAttributeRead
        call in_delayed
        mov bl, al                      ; BL: the register as it was

        call tseng_attribute_index
        mov al, bl
        xor al, 10h
        call out_delayed

        call tseng_attribute_index
        mov dx, ports_kAttributeRead
        call in_delayed
        mov bh, al                      ; BH: what it reads back

        call tseng_attribute_index
        mov al, bl
        call out_delayed

        cmp bh, bl
        je .absent

        mov dx, [detection_tsengModePort]
        and dx, 0FFF0h                  ; the CRTC base
        mov [detection_tsengModePort], dx
        add dx, 4                       ; the CRTC index
        mov al, reg_kTsengCrtcExtendedStart
        call out_delayed
        inc dx                          ; the CRTC data
        call in_delayed
        mov bl, al                      ; BL: the register as it was
        xor al, 0Fh
        call out_delayed
        call in_delayed
        mov bh, al                      ; BH: what it reads back
        mov al, bl
        call out_delayed
        xor bh, bl
        test bh, 0Fh
        jz .absent
        stc
        ret
.absent:
        clc
        ret
