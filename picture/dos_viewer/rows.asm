cpu 8086
; Drawing the picture rows (draw_picture). Placeholder until the row drawing is written: the
; start-up sequence calls draw_picture.
draw_picture:
        ret
