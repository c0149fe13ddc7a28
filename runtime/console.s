; The text console: 20 x 18 characters on the background map.
;
; The map has 32 rows; the screen shows 18 of them from row hConsoleTop on (SCY). Scrolling
; one line clears the row just below the screen and moves SCY down one row, instead of
; copying 360 tiles. A full line (column 20) wraps when the next glyph comes, so a line of
; exactly 20 characters followed by a newline takes one row, not two.
; hCursorHigh/Low keep the map address of the cursor, so that a glyph costs one store; it is
; worked out anew only when the cursor changes rows.
; While the keyboard covers the lower rows, the view is moved so the cursor's row stays in
; the rows above it.

	.module console
	.include "hardware.inc"
	.include "memory.inc"

	.globl ConsoleReset, ConsolePutByte, ConsoleNewline, ConsoleEndLine, ConsolePrint
	.globl ConsoleBackspace, ConsoleApplyView, MapRowAddress, GlyphTile
	.globl VramPut, VramClearRow

	; The cursor moves along a row by its low byte alone: rows start at multiples of 32 in a
	; page-aligned map, and a row's 20 columns (and the full-line column 20) stay below the next.
	; To the next row it adds 32 and keeps the address in the map with a mask, which needs the
	; map aligned to its own size.
	CHECK_EQUAL ^/vBgMap & (MAP_ROWS * MAP_WIDTH - 1)/, 0, Check_failed_the_console_cursor_needs_a_map_aligned_to_its_size
	CHECK_EQUAL MAP_WIDTH, 32, Check_failed_the_console_cursor_needs_rows_of_32_tiles
	CHECK_AT_MOST SCREEN_COLUMNS, ^/MAP_WIDTH - 1/, Check_failed_the_console_cursor_needs_rows_shorter_than_the_map

	.area _CODE

; ConsoleReset: puts the cursor at the top left of an unscrolled view. Expects a blank map.
; Clobbers AF.
ConsoleReset:
	xor a
	ldh (hConsoleColumn),a
	ldh (hConsoleLine),a
	ldh (hConsoleTop),a
	ldh (hKeyboardShown),a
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
; The store follows the STAT test within 6 M-cycles, as in VramPut.
ConsolePutTile:
	push de
	ld e,a
	ldh a,(hConsoleColumn)
	cp #SCREEN_COLUMNS
	jr nc,3$
1$:	inc a
	ldh (hConsoleColumn),a
	ldh a,(hCursorHigh)
	ld h,a
	ldh a,(hCursorLow)
	ld l,a
2$:	di
	ldh a,(rSTAT)
	and #STAT_BUSY
	jr nz,4$
	ld (hl),e
	ei
	inc l
	ld a,l
	ldh (hCursorLow),a
	pop de
	ret
4$:	ei
	jr 2$
3$:	call ConsoleNewline
	xor a
	jr 1$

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

; LineRowAddress: Leaves HL = the map address of the start of the cursor's row. Clobbers AF, B.
LineRowAddress:
	ldh a,(hConsoleTop)
	ld b,a
	ldh a,(hConsoleLine)
	add a,b
	and #MAP_ROWS - 1
	jr MapRowAddress

; ConsoleNewline: moves the cursor to the start of the next line, scrolling when the cursor
; is on the last row. Keeps BC and DE. Clobbers AF, HL.
ConsoleNewline:
	xor a
	ldh (hConsoleColumn),a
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
	ldh a,(hConsoleLine)
	cp #SCREEN_ROWS - 1
	jr nc,1$
	inc a
	ldh (hConsoleLine),a
	jr ConsoleApplyView
	; On the last row the view scrolls. The new row, just below the screen, may hold text from
	; 32 rows ago: it is cleared while it is still out of view, then brought in.
1$:	call VramClearRow
	ldh a,(hConsoleTop)
	inc a
	and #MAP_ROWS - 1
	ldh (hConsoleTop),a
	; fall through

; ConsoleApplyView: sets SCY for the console: row hConsoleTop at the top, or, while the
; keyboard is shown and the cursor would be under it, low enough that the cursor's row is
; the last one above the keyboard. Clobbers AF, L.
ConsoleApplyView:
	ldh a,(hConsoleTop)
	ld l,a
	ldh a,(hKeyboardShown)
	or a
	jr z,1$
	ldh a,(hConsoleLine)
	sub a,#CONSOLE_ROWS_ABOVE_KEYBOARD - 1
	jr c,1$
	add a,l
	ld l,a
1$:	ld a,l
	and #MAP_ROWS - 1
	add a,a
	add a,a
	add a,a
	ldh (rSCY),a
	ret

; ConsoleBackspace: takes back the glyph before the cursor: blanks it and moves the cursor onto
; it. Only for a glyph shown after the start of the current edit line, which lies on the
; screen: before column 0 it is the last glyph of the row above (the line wrapped there).
; Clobbers AF, B, HL.
ConsoleBackspace:
	ldh a,(hConsoleColumn)
	or a
	jr nz,1$
	ld hl,#hConsoleLine
	dec (hl)
	ld a,#SCREEN_COLUMNS
1$:	dec a
	ldh (hConsoleColumn),a
	call LineRowAddress
	ldh a,(hConsoleColumn)
	add a,l
	ld l,a
	ldh (hCursorLow),a
	ld a,h
	ldh (hCursorHigh),a
	xor a
	call VramPut
	jr ConsoleApplyView

; ConsoleEndLine: starts a new line unless the cursor is at the start of one.
; Clobbers AF, HL.
ConsoleEndLine:
	ldh a,(hConsoleColumn)
	or a
	ret z
	jr ConsoleNewline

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
