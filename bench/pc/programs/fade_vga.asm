; A fade-in on the VGA as the viewer does it: 256 loads of the whole colour table, each after the
; end of a vertical retrace, the mask then index and three components an entry, one OUT each;
; between loads the working palette is the picture's less what is left of the fade.
cpu 8086
org 100h

STEPS equ 256
ENTRIES equ 256
PALETTE_BYTES equ ENTRIES * 3
DAC_MASK equ 3C6h
DAC_WRITE_INDEX equ 3C8h
DAC_DATA equ 3C9h
STATUS equ 3DAh
VERTICAL_RETRACE equ 08h

start:
        mov ax, 0013h
        int 10h
        push cs
        pop es
        cld
        mov di, palette                 ; a grey ramp, 0 to 255 three times an entry
        xor ax, ax
.ramp:  stosb
        stosb
        stosb
        inc al
        jnz .ramp
        xor bp, bp                      ; k, the step
.step:  or bp, bp
        jz .load                        ; the first load is of a black palette
        mov bx, 255
        sub bx, bp                      ; what is left of the fade
        mov si, palette
        mov di, working
        mov cx, PALETTE_BYTES
.dim:   lodsb
        xor ah, ah
        sub ax, bx
        jnc .keep
        xor al, al
.keep:  stosb
        loop .dim
.load:  call load_dac
        inc bp
        cmp bp, STEPS
        jb .step
        mov ax, 4C00h
        int 21h

load_dac:
        cli
        mov dx, STATUS
.retrace:
        in al, dx
        test al, VERTICAL_RETRACE
        jnz .retrace
        sti
        mov dx, DAC_MASK
        mov al, 0FFh
        out dx, al
        mov si, working
        xor cx, cx
.entry: mov dx, DAC_WRITE_INDEX
        mov al, cl
        out dx, al
        inc dx
        lodsb
        shr al, 1
        shr al, 1
        out dx, al
        lodsb
        shr al, 1
        shr al, 1
        out dx, al
        lodsb
        shr al, 1
        shr al, 1
        out dx, al
        inc cl
        jnz .entry
        ret

palette: times PALETTE_BYTES db 0
working: times PALETTE_BYTES db 0
