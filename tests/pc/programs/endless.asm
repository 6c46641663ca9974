; A jump to itself, for ever, with interrupts off: only the machine's switch ends it.
cpu 8086
org 100h

start:
        cli
.here:  jmp .here
