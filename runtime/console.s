; The text console: 20 x 18 characters on the background map.
;
; The map has 32 rows; the screen shows 18 of them from row hConsoleTop on (SCY). Scrolling
; one line clears the row just below the screen and moves SCY down one row, instead of
; copying 360 tiles. A full line (column 20) wraps when the next glyph comes, so a line of
; exactly 20 characters followed by a newline takes one row, not two.
; While the keyboard covers the lower rows, the view is moved so the cursor's row stays in
; the rows above it.

	.module console
	.include "hardware.inc"
	.include "memory.inc"
	.include "keyboard_layout.inc"

	.globl ConsoleReset, ConsolePutByte, ConsoleNewline, ConsoleEndLine, ConsolePrint
	.globl ConsoleApplyView, ProgramOutput, MapRowAddress, GlyphTile
	.globl VramPut, VramFill

CONSOLE_ROWS_ABOVE_KEYBOARD = SCREEN_ROWS - (KEYBOARD_ROW_COUNT + 1)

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
	ret

; ProgramOutput: one byte of program output: to the serial port, then to the screen.
; Takes A = byte. Clobbers AF, BC, DE, HL.
ProgramOutput:
	push af
	call SerialSend
	pop af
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
	jr c,1$
	push de
	call ConsoleNewline
	pop de
1$:	call CursorAddress
	ld a,e
	call VramPut
	ld hl,#hConsoleColumn
	inc (hl)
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

; CursorAddress: Leaves HL = map address of the cursor. Clobbers AF, BC.
CursorAddress:
	ldh a,(hConsoleTop)
	ld b,a
	ldh a,(hConsoleLine)
	add a,b
	and #MAP_ROWS - 1
	call MapRowAddress
	ldh a,(hConsoleColumn)
	; A map row starts at a multiple of 32 and the column is below 32: no carry.
	add a,l
	ld l,a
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
	jr ConsoleApplyView
	; The row below the screen may hold text from 32 rows ago: clear it while it is still
	; out of view, then bring it in.
1$:	ldh a,(hConsoleTop)
	add a,#SCREEN_ROWS
	and #MAP_ROWS - 1
	call MapRowAddress
	xor a
	ld c,#SCREEN_COLUMNS
	call VramFill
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

; SerialSend: mirrors one output byte on the link port.
; Takes A = byte. Clobbers AF, BC.
; A transfer on the internal clock takes 1,024 M-cycles and ends whether or not a partner is
; attached; waiting for the previous one keeps bytes from being cut off on real hardware.
; The wait gives up after 256 polls (about 2,800 M-cycles) so that nothing can hang here.
SerialSend:
	ld c,a
	ld b,#0
1$:	ldh a,(rSC)
	bit SC_BUSY_BIT,a
	jr z,2$
	dec b
	jr nz,1$
2$:	ld a,c
	ldh (rSB),a
	ld a,#SC_START_INTERNAL
	ldh (rSC),a
	ret
