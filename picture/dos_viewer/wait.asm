cpu 8086
; The waits and the way back to text mode (tick_handler, key_wait, timed_wait,
; return_to_text). viewer.asm places this file at 1F00h: tick_handler comes first.
; Placeholder until they are written.
tick_handler:
        iret
key_wait:
timed_wait:
return_to_text:
        ret
