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
	.include "keyboard_layout.inc"

	.globl ConsoleReset, ConsolePutByte, ConsoleNewline, ConsoleEndLine, ConsolePrint
	.globl ConsoleBackspace, ConsoleApplyView, ProgramOutput, MapRowAddress, GlyphTile
	.globl VramPut, VramClearRow, SerialQueue

CONSOLE_ROWS_ABOVE_KEYBOARD = SCREEN_ROWS - (KEYBOARD_ROW_COUNT + 1)

	; The cursor moves along a row by its low byte alone: rows start at multiples of 32 in a
	; page-aligned map, and a row's 20 columns (and the full-line column 20) stay below the next.
	CHECK_EQUAL ^/vBgMap & 0xFF/, 0, Check_failed_the_console_cursor_needs_a_page_aligned_map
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

; ProgramOutput: one byte of program output: to the serial port, then to the screen.
; Takes A = byte. Clobbers AF, BC, DE, HL.
ProgramOutput:
	ld c,a
	call SerialQueue
	ld a,c
	; fall through

; ConsolePutByte: shows one byte: 32..126 as its glyph, 10 as a new line, 13 not at all,
; anything else as the placeholder glyph.
; Takes A = byte. Clobbers AF, BC, DE, HL.
ConsolePutByte:
	cp #10
	jr z,ConsoleNewline
	cp #13
	ret z
	call GlyphTile
	; fall through

; ConsolePutTile: puts a tile at the cursor and advances it, wrapping a full line first.
; Takes A = tile. Clobbers AF, BC, DE, HL.
ConsolePutTile:
	ld e,a
	ldh a,(hConsoleColumn)
	cp #SCREEN_COLUMNS
	jr nc,2$
1$:	inc a
	ldh (hConsoleColumn),a
	ldh a,(hCursorHigh)
	ld h,a
	ldh a,(hCursorLow)
	ld l,a
	ld a,e
	call VramPut
	ld a,l
	ldh (hCursorLow),a
	ret
2$:	push de
	call ConsoleNewline
	pop de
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

; StoreCursor: Takes HL = the cursor's map address and keeps it. Clobbers A.
StoreCursor:
	ld a,h
	ldh (hCursorHigh),a
	ld a,l
	ldh (hCursorLow),a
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
; is on the last row. Clobbers AF, BC, HL.
ConsoleNewline:
	xor a
	ldh (hConsoleColumn),a
	ldh a,(hConsoleLine)
	cp #SCREEN_ROWS - 1
	jr nc,1$
	inc a
	ldh (hConsoleLine),a
	call LineRowAddress
	call StoreCursor
	jr ConsoleApplyView
	; The row below the screen may hold text from 32 rows ago: clear it while it is still
	; out of view, then bring it in. It becomes the cursor's row.
1$:	ldh a,(hConsoleTop)
	add a,#SCREEN_ROWS
	and #MAP_ROWS - 1
	call MapRowAddress
	call StoreCursor
	call VramClearRow
	ldh a,(hConsoleTop)
	inc a
	and #MAP_ROWS - 1
	ldh (hConsoleTop),a
	; fall through

; ConsoleApplyView: sets SCY for the console: row hConsoleTop at the top, or, while the
; keyboard is shown and the cursor would be under it, low enough that the cursor's row is
; the last one above the keyboard. Clobbers AF, B.
ConsoleApplyView:
	ldh a,(hConsoleTop)
	ld b,a
	ldh a,(hKeyboardShown)
	or a
	jr z,1$
	ldh a,(hConsoleLine)
	sub a,#CONSOLE_ROWS_ABOVE_KEYBOARD - 1
	jr c,1$
	add a,b
	ld b,a
1$:	ld a,b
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
	call StoreCursor
	xor a
	call VramPut
	jr ConsoleApplyView

; ConsoleEndLine: starts a new line unless the cursor is at the start of one.
; Clobbers AF, BC, HL.
ConsoleEndLine:
	ldh a,(hConsoleColumn)
	or a
	ret z
	jr ConsoleNewline

; ConsolePrint: shows a NUL-terminated string on the screen only.
; Takes HL = string. Clobbers AF, BC, DE, HL.
ConsolePrint:
	ld a,(hl+)
	or a
	ret z
	push hl
	call ConsolePutByte
	pop hl
	jr ConsolePrint
