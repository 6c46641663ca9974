cpu 8086
; The colour tables and the fades (load_palette16, load_dac256, fade_in, fade_out,
; wait_retrace_end). Placeholder until they are written: the mode set and the start-up
; sequence call them.
load_palette16:
load_dac256:
fade_in:
fade_out:
wait_retrace_end:
        ret
