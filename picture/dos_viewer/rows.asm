cpu 8086
; Drawing the stored picture rows into display memory: draw_picture and its helpers, as
; picture/display/rows.cpp does them. The rows are read from cursor_sourceSegment, which the walk
; normalises once per row; within a row the source offset wraps within its segment, as the
; string instructions wrap it, and so does the destination's.

kAllPlanes              equ 0Fh
kRunMark                equ 0C0h      ; both top bits set: a run's count
kRunCount               equ 3Fh
kSourceParagraphBits    equ 0Fh

; Non-zero while the row being drawn may cross into the next bank (the high byte of its bank
; word): each byte stored is then followed by the check for the window's end.
draw_carry              db 0

; set_map_mask: AL = which planes receive the bytes written next. Changes AX and DX.
set_map_mask:
        mov ah, al
        mov dx, ports_kSequencerIndex
        mov al, reg_kSeqMapMask
        out dx, al
        inc dx                          ; ports_kSequencerData
        mov al, ah
        out dx, al
        ret

; linear_address: DX:AX = AX * 16, a segment's linear address. Changes CL.
linear_address:
        mov dx, ax
        mov cl, 4
        shl ax, cl
        mov cl, 12
        shr dx, cl
        ret

; bytes_to_memory_top: DX:AX = the bytes from the first row to the end of the memory DOS gave
; the program (the prefix's word at 0002h names the segment past it), 0 when that lies before.
bytes_to_memory_top:
        mov ax, cs
        sub ax, kPrefixParagraphs
        mov es, ax
        mov ax, [es:kMemoryTopField]
        call linear_address
        push dx
        push ax
        mov ax, cs
        call linear_address
        add ax, [header_dataOffset]
        adc dx, 0
        mov bx, ax
        mov cx, dx
        pop ax
        pop dx
        sub ax, bx
        sbb dx, cx
        jnc .done
        xor ax, ax
        cwd
.done:
        ret

; start_row_cursor: the cursor at the picture's first row.
start_row_cursor:
        mov [cursor_sourceSegment], cs
        mov ax, [header_dataOffset]
        mov [cursor_sourceOffset], ax
        mov ax, [header_height]
        mov [cursor_rowsLeft], ax
        xor ax, ax
        mov [cursor_rowIndex], ax
        mov [cursor_storeLength], ax
        mov [cursor_decodedLength], ax
        mov [cursor_sourceStride], ax
        call bytes_to_memory_top
        mov [cursor_sourceLeft], ax
        mov [cursor_sourceLeft + 2], dx
        mov bx, [header_bitsPerPixel]
        mov ax, [header_bytesPerRow]
        mov cx, 1                       ; the rows (or plane rows) in a stored row
        cmp bx, 1
        je .lengths
        cmp bx, 4
        jg .lengths
        cmp bx, 2
        jl .done                        ; no depth: nothing is stored, the source stays put
        mov ax, [header_width]          ; a plane row: (width + 7) / 8 bytes, unsigned
        add ax, 7
        mov cl, 3
        shr ax, cl
        mov cx, bx
.lengths:
        mov [cursor_decodedLength], ax
        push ax
        mul cx
        mov [cursor_sourceStride], ax
        pop ax
        cmp ax, [layout_screenRowBytes]
        jl .store
        mov ax, [layout_screenRowBytes]
.store:
        mov [cursor_storeLength], ax
.done:
        ret

; wrap_bank: after a byte stored at ES:DI - 1 of a row that may cross its bank's end: when DI has
; wrapped to 0, the next bank (currentBank + 1). Keeps every register.
wrap_bank:
        test di, di
        jnz .same
        push ax
        push ds
        push cs
        pop ds
        mov ax, [layout_currentBank]
        inc ax
        call select_bank                ; keeps every register
        pop ds
        pop ax
.same:
        ret

; take_code: AL = the next code byte at DS:SI, counted off cursor_sourceLeft (BP its low word,
; the high word in place). CF set, and nothing read, when the program's memory has ended.
take_code:
        sub bp, 1
        jnc .read
        cmp word [cs:cursor_sourceLeft + 2], 1
        jc .none                        ; the high word is 0 too
        dec word [cs:cursor_sourceLeft + 2]
.read:
        lodsb
        ret
.none:
        inc bp
        ret

; decode_row: one run-length row (or plane row) from cursor_sourceSegment:SI to ES:DI. Bytes past
; storeLength are decoded and counted but not stored. Returns SI past the codes consumed, which
; are added to sourceStride and taken from sourceLeft. A row also ends where the program's memory
; does: a stream of empty runs (C0h) would otherwise walk its segment round for ever.
decode_row:
        push si
        mov bx, [cursor_storeLength]    ; BX: bytes still to store
        test bx, bx
        jns .produce
        xor bx, bx
.produce:
        mov dx, [cursor_decodedLength]  ; DX: bytes still to produce
        test dx, dx
        jns .left
        xor dx, dx                      ; a row of no bytes still takes its first code
.left:
        mov bp, [cursor_sourceLeft]
        mov ds, [cursor_sourceSegment]
.code:
        call take_code
        jc .end
        mov cx, 1                       ; a literal is a run of one of its own value
        cmp al, kRunMark
        jb .put
        and al, kRunCount
        mov cl, al
        call take_code                  ; the run's value
        jc .end
.put:
        sub dx, cx
        cmp cx, bx
        jbe .kept
        mov cx, bx
.kept:
        sub bx, cx
        jcxz .next
        cmp byte [cs:draw_carry], 0
        jne .carried
        rep stosb
        jmp short .next
.carried:
        stosb
        call wrap_bank
        loop .carried
.next:
        test dx, dx
        jg .code
.end:
        push cs
        pop ds
        mov [cursor_sourceLeft], bp
        pop ax
        mov cx, si
        sub cx, ax
        add [cursor_sourceStride], cx
        ret

; write_row: one row (or plane row) from cursor_sourceSegment:SI to ES:DI, carried over its
; bank's end when draw_carry is set. Returns SI moved on past the row.
write_row:
        cmp word [header_rowEncoding], kRunLengthRows
        je decode_row
        mov cx, [cursor_storeLength]
        test cx, cx
        jns .count
        xor cx, cx
.count:
        push si
        mov al, [draw_carry]
        mov ds, [cursor_sourceSegment]
        test al, al
        jnz .carried
        rep movsb
        jmp short .moved
.carried:
        jcxz .moved
.byte:
        movsb
        call wrap_bank
        loop .byte
.moved:
        push cs
        pop ds
        pop si                          ; the source bytes past storeLength are skipped
        add si, [cursor_decodedLength]
        ret

; draw_picture: the whole picture through the layout the mode set filled in.
draw_picture:
        call start_row_cursor
.row:
        mov ax, [cursor_rowIndex]
        cmp ax, [layout_screenHeight]
        jge .done
        cmp word [cursor_rowsLeft], 0   ; a height of 0 or less has no rows to draw
        jle .done
        cmp word [header_rowEncoding], kRunLengthRows
        jne .source
        mov word [cursor_sourceStride], 0
.source:
        mov si, [cursor_sourceOffset]
        mov bx, ax
        shl bx, 1
        mov byte [draw_carry], 0
        ; The six super-VGA kinds are the adapter values above Vga's.
        cmp word [state_adapter], ADAPTER_VGA
        jg .banked
        mov es, [layout_videoSegment]
        mov di, [layout_rowTable + bx]
        mov cx, [header_bitsPerPixel]
        cmp cx, 1
        je .draw
        cmp cx, 4
        jg .draw
        cmp cx, 2
        jl .next
        mov al, 1                       ; plane 0 to mask 01h, plane 1 to 02h, ...
.plane:
        push ax
        push cx
        push di
        call set_map_mask
        call write_row
        pop di
        pop cx
        pop ax
        shl al, 1
        loop .plane
        mov al, kAllPlanes
        call set_map_mask
        jmp short .next
.banked:
        shl bx, 1
        mov di, [layout_rowTable + bx]  ; the window offset, then the bank word
        mov ax, [layout_rowTable + bx + 2]
        push ax
        push si
        push di
        call select_bank
        pop di
        pop si
        pop ax
        mov [draw_carry], ah
        mov es, [layout_videoSegment]
.draw:
        call write_row
.next:
        mov ax, [cursor_sourceOffset]
        mov cl, 4
        shr ax, cl
        add [cursor_sourceSegment], ax
        mov ax, [cursor_sourceOffset]
        and ax, kSourceParagraphBits
        add ax, [cursor_sourceStride]
        mov [cursor_sourceOffset], ax
        inc word [cursor_rowIndex]
        dec word [cursor_rowsLeft]
        jmp .row
.done:
        ret
