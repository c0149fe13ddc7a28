; The text console: 20 x 18 characters on the background map.
;
; The map has 32 rows; the screen shows 18 of them. Scrolling one line clears the row just below
; the screen and moves the view down one row, instead of copying 360 tiles. A full line (column
; 20) wraps when the next glyph comes, so a line of exactly 20 characters followed by a newline
; takes one row, not two.
; hCursorHigh/Low keep the map address of the cursor, so that a glyph costs one store; its low 5
; bits are the column. hCursorRowY is the cursor row's first pixel line in the map.
; While the keyboard covers the lower rows, the view is moved so the cursor's row stays in
; the rows above it.
;
; Every frame is drawn whole. The view is not SCY itself but hScrollY, which the frame interrupt
; applies (FrameView) before the frame is drawn; until then the screen still shows the view of
; the frame before, and output that moves on faster than frames come is up to 14 rows ahead of
; it: the row a newline clears must lie in the 14 map rows the screen does not show, and output
; waits for the next frame rather than clear a row in view. A glyph is stored only while the
; beam is not in the middle of drawing its row, so no cell shows half of one tile and half of
; another.

	.module console
	.include "hardware.inc"
	.include "memory.inc"

	.globl ConsoleReset, ConsolePutByte, ConsoleNewline, ConsoleEndLine, ConsolePrint
	.globl ConsoleBackspace, ConsoleApplyView, ConsoleCursorCell, MapRowAddress, GlyphTile
	.globl ConsoleRowAway, VramClearRow, AwaitBeamAway

	; The cursor moves along a row by its low byte alone: rows start at multiples of 32 in a
	; page-aligned map, and a row's 20 columns (and the full-line column 20) stay below the next.
	; To the next row it adds 32 and keeps the address in the map with a mask, which needs the
	; map aligned to its own size.
	CHECK_EQUAL ^/vBgMap & (MAP_ROWS * MAP_WIDTH - 1)/, 0, Check_failed_the_console_cursor_needs_a_map_aligned_to_its_size
	CHECK_EQUAL MAP_WIDTH, 32, Check_failed_the_console_cursor_needs_rows_of_32_tiles
	CHECK_AT_MOST SCREEN_COLUMNS, ^/MAP_WIDTH - 1/, Check_failed_the_console_cursor_needs_rows_shorter_than_the_map
	; hCursorRowY counts pixel lines modulo 256: exactly the map's 32 rows of 8.
	CHECK_EQUAL ^/MAP_ROWS * 8/, 256, Check_failed_the_console_row_lines_need_a_map_of_256_lines

; CURSOR_ROW_FREE: waits, with interrupts held off at the end, until VRAM is free and the beam is
; not within the 7 lines of the cursor's row it has yet to finish: a store then, in the HBlank
; after one of them, would split a cell between two tiles for a frame. The stores that follow
; must be done within VRAM_FREE_CYCLES of the STAT reading, the 5 M-cycles of the macro's last
; two instructions included, then interrupts enabled again. Clobbers AF, D.
	.macro CURSOR_ROW_FREE, ?again, ?busy, ?free
again:	di
	ldh a,(hCursorRowY)
	ld d,a
	ldh a,(rSCY)
	sub a,d
	ld d,a                  ; D = - (the line the row's drawing starts on)
	ldh a,(rLY)
	add a,d
	cp #7
	jr c,busy
	ldh a,(rSTAT)
	and #STAT_BUSY
	jr z,free
busy:	ei
	jr again
free:
	.endm

	.area _CODE

; ConsoleReset: puts the cursor at the top left of an unscrolled view. Expects a blank map and
; the LCD off, so that the view applies at once. Clobbers AF.
ConsoleReset:
	xor a
	ldh (hConsoleLine),a
	ldh (hCursorRowY),a
	ldh (hKeyboardShown),a
	ldh (hScrollY),a
	ldh (rSCY),a
	ldh (hCursorLow),a
	ld a,#>vBgMap
	ldh (hCursorHigh),a
	ret

; ConsolePutByte: shows one byte: 32..126 as its glyph, 10 as a new line, 13 not at all,
; anything else as the placeholder glyph (GlyphTile's test, here on the path of every byte).
; Takes A = byte. Keeps BC and DE. Clobbers AF, HL.
ConsolePutByte:
	cp #10
	jr z,ConsoleNewline
	cp #13
	ret z
	cp #TILE_FIRST_GLYPH
	jr c,1$
	cp #TILE_PLACEHOLDER
	jr c,ConsolePutTile
1$:	ld a,#TILE_PLACEHOLDER
	; fall through

; ConsolePutTile: puts a tile at the cursor and advances it, wrapping a full line first.
; Takes A = tile. Keeps BC and DE. Clobbers AF, HL.
ConsolePutTile:
	push de
	ld e,a
	ldh a,(hCursorLow)
	ld l,a
	and #MAP_WIDTH - 1
	cp #SCREEN_COLUMNS
	jr nc,2$
1$:	ldh a,(hCursorHigh)
	ld h,a
	CURSOR_ROW_FREE
	ld (hl),e
	ei
	inc l
	ld a,l
	ldh (hCursorLow),a
	pop de
	ret
2$:	call ConsoleNewline
	ldh a,(hCursorLow)
	ld l,a
	jr 1$

; ConsoleNewline: moves the cursor to the start of the next line, scrolling when the cursor
; is on the last row. Interrupts must be enabled: a scroll may wait for the next frame.
; Keeps BC and DE. Clobbers AF, HL.
ConsoleNewline:
	; The cursor goes to the start of the next row of the map, whose 32 rows wrap around.
	ldh a,(hCursorLow)
	and #0x100 - MAP_WIDTH
	add a,#MAP_WIDTH
	ldh (hCursorLow),a
	ld l,a
	ldh a,(hCursorHigh)
	adc a,#0
	and #>(MAP_ROWS * MAP_WIDTH - 1)
	or #>vBgMap
	ldh (hCursorHigh),a
	ld h,a
	ldh a,(hCursorRowY)
	add a,#8
	ldh (hCursorRowY),a
	ldh a,(hConsoleLine)
	cp #SCREEN_ROWS - 1
	jr nc,1$
	inc a
	ldh (hConsoleLine),a
	jr ConsoleApplyView
	; On the last row the view scrolls. The new row may hold text from 32 rows ago: it is
	; cleared while the screen does not show it, below the screen's rows or under the keyboard,
	; then brought into view (a row down, the cursor's row staying the last).
1$:	push de
2$:	ldh a,(rSCY)
	ld d,a
	ldh a,(hCursorRowY)
	sub a,d                 ; the line the new row would be drawn from now
	cp #LY_VBLANK
	jr nc,4$
	cp #CONSOLE_ROWS_ABOVE_KEYBOARD * 8
	jr c,3$
	ldh a,(rLCDC)
	and #LCDC_WIN_ON
	jr nz,4$
	; In view: the screen has yet to catch up with the console. Unless the LCD is off, which
	; shows nothing, the next frame's view is the console's.
3$:	ldh a,(rLCDC)
	add a,a
	jr nc,4$
	halt
	jr 2$
4$:	pop de
	call VramClearRow
	; fall through

; ConsoleApplyView: leaves the console's view for the frame interrupt: its cursor's row on the
; cursor's screen row, or, while the keyboard is shown and the cursor would be under it, on
; the last row above the keyboard. Clobbers AF, L.
ConsoleApplyView:
	ldh a,(hConsoleLine)
	ld l,a
	ldh a,(hKeyboardShown)
	or a
	jr z,1$
	ld a,l
	cp #CONSOLE_ROWS_ABOVE_KEYBOARD - 1
	jr c,1$
	ld l,#CONSOLE_ROWS_ABOVE_KEYBOARD - 1
1$:	ld a,l
	add a,a
	add a,a
	add a,a
	ld l,a
	ldh a,(hCursorRowY)
	sub a,l
	ldh (hScrollY),a
	ret

; ConsoleCursorCell: gives the cell at the cursor a tile and, on a colour model, an attribute,
; both between two drawings of it (the caret, a glyph taken back).
; Takes A = attribute (ATTR_*), B = tile. Keeps BC. Clobbers AF, DE, HL.
ConsoleCursorCell:
	ld e,a
	ldh a,(hCursorHigh)
	ld h,a
	ldh a,(hCursorLow)
	ld l,a
	ldh a,(hModel)
	or a
	jr z,1$
	; The tile is stored 18 M-cycles after the STAT reading.
	CHECK_AT_MOST 18, VRAM_FREE_CYCLES, Check_failed_ConsoleCursorCell_stores_the_tile_too_late_after_the_STAT_test
	CURSOR_ROW_FREE
	ld a,#1
	ldh (rVBK),a
	ld (hl),e
	xor a
	ldh (rVBK),a
	ld (hl),b
	ei
	ret
1$:	CURSOR_ROW_FREE
	ld (hl),b
	ei
	ret

; GlyphTile: Takes A = byte. Leaves A = the tile that shows it: its own glyph for 32..126,
; the placeholder for every other byte. Clobbers F.
GlyphTile:
	cp #TILE_FIRST_GLYPH
	jr c,1$
	cp #TILE_PLACEHOLDER
	ret c
1$:	ld a,#TILE_PLACEHOLDER
	ret

; MapRowAddress: Takes A = background map row (0..31), or WIN_MAP_FIRST_ROW + row for a row
; of the window map, which follows the background map. Leaves HL = its first byte.
; Clobbers AF.
MapRowAddress:
	ld l,a
	ld h,#0
	add hl,hl
	add hl,hl
	add hl,hl
	add hl,hl
	add hl,hl
	ld a,h
	add a,#>vBgMap
	ld h,a
	ret

; ConsoleRowAway: waits until the screen shows the console's view and the beam is E lines or
; more away from the cursor's row, so that a row drawn there in that time shows whole (the end
; screen's hint bar). Interrupts must be enabled. Clobbers AF, BC, D.
ConsoleRowAway:
	ldh a,(rLCDC)
	add a,a
	ret nc
	ldh a,(hScrollY)
	ld b,a
	ldh a,(rSCY)
	cp b
	jr z,1$
	halt
	jr ConsoleRowAway
1$:	ldh a,(hCursorRowY)
	sub a,b
	ld b,a
	add a,#8
	ld c,a
	jp AwaitBeamAway

; ConsoleBackspace: takes back the glyph before the cursor: blanks it and moves the cursor onto
; it. Only for a glyph shown after the start of the current edit line, which lies on the
; screen: before column 0 it is the last glyph of the row above (the line wrapped there).
; Clobbers AF, B, DE, HL.
ConsoleBackspace:
	ldh a,(hCursorLow)
	and #MAP_WIDTH - 1
	jr nz,1$
	ld hl,#hConsoleLine
	dec (hl)
	ldh a,(hCursorRowY)
	sub a,#8
	ldh (hCursorRowY),a
	ld a,#SCREEN_COLUMNS
1$:	dec a
	ld b,a
	ldh a,(hCursorRowY)
	rrca
	rrca
	rrca
	call MapRowAddress
	ld a,l
	add a,b
	ldh (hCursorLow),a
	ld a,h
	ldh (hCursorHigh),a
	CHECK_EQUAL ATTR_INK, 0, Check_failed_ConsoleBackspace_gives_ATTR_INK_as_0
	CHECK_EQUAL TILE_BLANK, 0, Check_failed_ConsoleBackspace_gives_TILE_BLANK_as_0
	xor a
	ld b,a
	call ConsoleCursorCell
	jp ConsoleApplyView

; ConsoleEndLine: starts a new line unless the cursor is at the start of one.
; Clobbers AF, HL.
ConsoleEndLine:
	ldh a,(hCursorLow)
	and #MAP_WIDTH - 1
	ret z
	jp ConsoleNewline

; ConsolePrint: shows a NUL-terminated string on the screen only.
; Takes HL = string. Clobbers AF, HL.
ConsolePrint:
	ld a,(hl+)
	or a
	ret z
	push hl
	call ConsolePutByte
	pop hl
	jr ConsolePrint
