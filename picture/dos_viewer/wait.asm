cpu 8086
; Holding the picture on screen and the way back to text mode: tick_handler, key_wait,
; timed_wait and return_to_text, as picture/wait.cpp does them. viewer.asm places this file at
; 1F00h (kTickHandlerOffset): tick_handler comes first.

; tick_handler: on interrupt 1Ch while the timed wait runs. Counts the wait down; with /KEY a
; key waiting in the buffer (left there) ends it at this tick and gives the exit code. It does
; not pass the tick on. Keeps every register.
tick_handler:
        sti
        push ax
        push ds
        push cs
        pop ds
        cmp word [state_tickCountdown], 0
        je .done
        cmp word [state_keyEndsWait], 0
        je .count
        mov ah, keyboard_kCheck
        int kKeyboardInterrupt
        jz .count                       ; no key
        mov word [state_tickCountdown], 1
        mov [state_exitCode], al
.count:
        dec word [state_tickCountdown]
.done:
        pop ds
        pop ax
        iret

; key_wait: waits for one key and keeps its character code as the exit code.
key_wait:
        mov ah, keyboard_kRead
        int kKeyboardInterrupt
        mov [state_exitCode], al
        ret

; timed_wait: waitSeconds x 18 ticks of tick_handler, or less after a key with /KEY. The count
; is set while interrupts are off; from then on only the handler changes it, and the loop looks
; at it between its halts, with interrupts off again.
timed_wait:
        cli
        mov ax, (dos_kGetVector << 8) | kUserTickVector
        int kDosInterrupt
        mov [savedTickVector], bx
        mov [savedTickVector + 2], es
        sti
        cli
        mov ax, (dos_kSetVector << 8) | kUserTickVector
        mov dx, tick_handler
        int kDosInterrupt
        mov ax, [state_waitSeconds]
        mov cx, kTicksPerSecond
        mul cx
        mov [state_tickCountdown], ax
.wait:
        cmp word [state_tickCountdown], 0
        je .over
        sti
        hlt
        cli
        jmp short .wait
.over:
        cli
        push ds
        mov ax, (dos_kSetVector << 8) | kUserTickVector
        lds dx, [savedTickVector]
        int kDosInterrupt
        pop ds
        sti
        ret

; The Hercules card's CRTC registers 0 to 11 for 80 by 25 text.
hercules_text_crtc      db 61h, 50h, 52h, 0Fh, 19h, 06h, 19h, 19h, 02h, 0Dh, 0Bh, 0Ch
kHerculesTextFill       equ 0720h     ; a space on the normal attribute
kHerculesTextWords      equ 2000h     ; 16 KB at B000h

; return_to_text: mode 3, or on the Hercules card its text set-up and mode 7; nothing after /DIS.
return_to_text:
        cmp byte [state_keepGraphics], 0
        jne .done
        cmp word [state_adapter], ADAPTER_HERCULES
        je .hercules
        mov ax, (video_bios_kSetMode << 8) | video_modes_kColourText
        call bios_video_ax
.done:
        ret
.hercules:
        mov dx, ports_kConfigurationSwitch
        mov al, hercules_config_kTextOnly
        out dx, al
        mov al, mono_mode_kBlink
        mov si, hercules_text_crtc
        mov bx, kHerculesTextFill
        mov cx, kHerculesTextWords
        call program_hercules_crtc
        mov ax, (video_bios_kSetMode << 8) | video_modes_kMonoText
        jmp bios_video_ax
