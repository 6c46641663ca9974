; Three thousand writes to the DAC in a loop, then counter 0 of the timer latched and read: the
; exit code is the count's low byte, which moves with every 0.84 microseconds of emulated time.
cpu 8086
org 100h

DAC_WRITE_INDEX equ 3C8h
PIT_COMMAND equ 43h
PIT_COUNTER0 equ 40h
LATCH_COUNTER0 equ 00h
WRITES equ 3000

start:
        mov dx, DAC_WRITE_INDEX
        xor al, al
        out dx, al
        inc dx                          ; the data port
        mov cx, WRITES
.write: out dx, al
        inc al
        loop .write
        mov al, LATCH_COUNTER0
        out PIT_COMMAND, al
        in al, PIT_COUNTER0             ; the count's low byte
        mov ah, 4Ch
        int 21h
