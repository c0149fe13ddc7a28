; The on-screen keyboard and the edit line for OP_INPUT, which work as a terminal in line mode.
; The keyboard is drawn once at boot into the window map and shown by switching the window
; layer on; the key under the cursor is drawn with its inverted tile. The layout comes from
; KeyboardLayout.h through the generated keyboard_layout.inc.
;
; Keys typed go into the edit line and show on the console as they are typed; B or the delete
; key takes back the last one. START ends the line with a newline, SELECT (or the end key)
; with an end of input after what is typed. The program then reads the line a byte per
; OP_INPUT, and the end of input once, without the keyboard; the keyboard comes back when the
; line is used up. The line lives in vLine, window map rows the window never shows, so it
; takes no HRAM: KEYBOARD_LINE_ROOM bytes and the newline.

	.module keyboard
	.include "hardware.inc"
	.include "memory.inc"

	.globl KeyboardDraw, KeyboardRead, KeyboardReset
	.globl VramPut, VramGet, NextPresses, HintBar, KeyboardHintBar, VramSetAttributes
	.globl ConsolePutByte, ConsoleNewline, ConsoleBackspace, ConsoleApplyView, ConsoleCursorCell, MapRowAddress
	.globl AwaitBeamAway

; The window (hint bar + key rows) must leave at least one console row above it.
	CHECK_AT_MOST 1, CONSOLE_ROWS_ABOVE_KEYBOARD, Check_failed_the_keyboard_leaves_no_console_row
; The edit line lies below the window map's hint bar and key rows, a byte's index its low address.
	CHECK_AT_MOST ^/vWinMap + KEYBOARD_WINDOW_ROWS * MAP_WIDTH/, vLine, Check_failed_the_edit_line_overlaps_the_keyboard
	CHECK_EQUAL ^/vLine & 0xFF/, 0, Check_failed_the_edit_line_needs_a_page_of_its_own
	CHECK_AT_MOST ^/KEYBOARD_LINE_ROOM + 1/, ^/LINE_PAGE_SIZE - 1/, Check_failed_the_edit_line_and_its_newline_outgrow_the_page

; The keys' first line on the screen, below the hint bar; the lines that unmarking a key, moving
; the cursor and marking the next take at most (some 1,400 M-cycles, 12 lines, on the DMG).
KEYS_FIRST_LINE = (CONSOLE_ROWS_ABOVE_KEYBOARD + 1) * 8
KEY_MOVE_LINES = 16

	.area _CODE

; KeyboardDraw: fills the window map: the hint bar, then one row per keyboard row, each key where
; keyboard_layout.inc draws it, and marks the cursor key. Works with the LCD on or off.
; Clobbers AF, BC, DE, HL.
KeyboardDraw:
	ld hl,#vWinMap
	ld de,#KeyboardHintBar
	call HintBar
	ld de,#KeyboardRowImages
	ld hl,#vWinMap + MAP_WIDTH
	ld c,#KEYBOARD_ROW_COUNT
1$:	push bc
	ld c,#KEYBOARD_ROW_IMAGE_LENGTH
2$:	ld a,(de)
	inc de
	call VramPut
	dec c
	jr nz,2$
	ld a,l
	add a,#MAP_WIDTH - KEYBOARD_ROW_IMAGE_LENGTH
	ld l,a
	ld a,h
	adc a,#0
	ld h,a
	pop bc
	dec c
	jr nz,1$
	ld a,#TILE_INVERT
	jp MarkCursor

; CursorEntry: Takes HL = a table of KEYBOARD_ROW_COUNT rows of KEYBOARD_MAX_ROW_LENGTH bytes.
; Leaves HL = the cursor key's byte in it. Clobbers AF, DE.
CursorEntry:
	ldh a,(hKeyboardRow)
	ld de,#KEYBOARD_MAX_ROW_LENGTH
	call AddTimes
	ldh a,(hKeyboardColumn)
	ld e,a
	add hl,de
	ret

; AddTimes: Takes HL, A, DE. Leaves HL + A * DE. Clobbers AF.
AddTimes:
	or a
	ret z
	add hl,de
	dec a
	jr AddTimes

; CursorKey: Leaves A = code of the key under the cursor. Clobbers F, DE, HL.
CursorKey:
	ld hl,#KeyboardKeys
	call CursorEntry
	ld a,(hl)
	ret

; MarkCursor: redraws the key under the cursor, all its columns, inverted (A = TILE_INVERT) or
; plain (A = 0); on a colour model the inverted key in the accent, the plain one in ink. A key
; made plain is the one the cursor leaves: first the beam goes away from the keys, long enough
; for the key it comes to to be marked too, so that every frame shows one key marked.
; Clobbers AF, BC, DE, HL.
MarkCursor:
	or a
	jr nz,0$
	ld b,#KEYS_FIRST_LINE
	ld c,#LY_VBLANK
	ld e,#KEY_MOVE_LINES
	call AwaitBeamAway
	xor a
0$:	ld c,a
	ld hl,#KeyboardKeyWidths
	call CursorEntry
	ld a,(hl)
	push af
	ld hl,#KeyboardKeyColumns
	call CursorEntry
	ld a,(hl)
	push af
	; its tiles: KeyboardRowImages + row * KEYBOARD_ROW_IMAGE_LENGTH + column
	ldh a,(hKeyboardRow)
	ld hl,#KeyboardRowImages
	ld de,#KEYBOARD_ROW_IMAGE_LENGTH
	call AddTimes
	pop af
	push af
	ld e,a
	add hl,de
	push hl
	; its place: the window map row below the hint bar, a row's start being 32-aligned
	ldh a,(hKeyboardRow)
	add a,#WIN_MAP_FIRST_ROW + 1
	call MapRowAddress
	pop de
	pop af
	add a,l
	ld l,a
	pop af
	push af
	push bc
	push de
	push hl
	ld b,a
	CHECK_EQUAL ATTR_INK, 0, Check_failed_MarkCursor_gives_a_plain_key_ATTR_INK_as_0
	ld a,c
	or a
	jr z,2$
	ld a,#ATTR_ACCENT
2$:	ld c,b
	call VramSetAttributes
	pop hl
	pop de
	pop bc
	pop af
1$:	push af
	ld a,(de)
	inc de
	add a,c
	call VramPut
	pop af
	dec a
	jr nz,1$
	ret

; ShowCaret and HideCaret: draw and take away the caret at the console's cursor, where the next
; typed key goes; on a colour model the caret is in the accent, and its cell goes back to ink for
; the key or the output that takes it. A full line's cursor lies past the screen's columns: there
; it is not seen. Clobbers AF, B, DE, HL.
ShowCaret:
	ld a,#ATTR_ACCENT
	ld b,#TILE_CARET
	jp ConsoleCursorCell
HideCaret:
	CHECK_EQUAL ATTR_INK, 0, Check_failed_HideCaret_gives_ATTR_INK_as_0
	CHECK_EQUAL TILE_BLANK, 0, Check_failed_HideCaret_gives_TILE_BLANK_as_0
	xor a
	ld b,a
	jp ConsoleCursorCell

; KeyboardReset: empties the edit line, for a new run. Clobbers AF.
KeyboardReset:
	xor a
	ldh (hLineLength),a
	ldh (hLineRead),a
	ldh (hLineEndOfInput),a
	ret

; KeyboardRead: one byte of input: the next byte of the edit line, or the end of input after
; it; when the line is used up, the keyboard takes a new one first.
; Leaves carry clear and A = the byte, or carry set for end of input (the cell stays as it
; was). Clobbers AF, BC, DE, HL.
KeyboardRead:
	ldh a,(hLineRead)
	ld l,a
	ldh a,(hLineLength)
	cp l
	jr z,1$
	ld a,l
	inc a
	ldh (hLineRead),a
	ld h,#>vLine
	call VramGet
	and a
	ret
1$:	ldh a,(hLineEndOfInput)
	or a
	jr z,EditLine
	xor a
	ldh (hLineEndOfInput),a
	scf
	ret

; EditLine: shows the keyboard and takes keys into a new edit line until START or SELECT (or
; the end key) ends it, then hands over its first byte as KeyboardRead does. A key the line has
; no room for, or a delete on an empty line, is refused: it does not count as a button event.
; The presses queued while the program ran come first, one poll's at a time, as if made now.
EditLine:
	xor a
	ldh (hLineLength),a
	ldh (hLineRead),a
	ld a,#LCDC_WIN_ON
	ldh (hKeyboardShown),a
	call ConsoleApplyView
	call ShowCaret
	; Waiting is said last, with nothing left to draw (the caret may wait for the beam): a press
	; made from the next poll on is taken in the frame it is made.
	ld a,#STATE_WAITING_FOR_INPUT
	ldh (hRuntimeState),a
; Take the next press.
EditKeys:
	call NextPresses
	bit PAD_A_BIT,a
	jr nz,KeyUnderCursor
	bit PAD_B_BIT,a
	jr nz,DeleteKey
	bit PAD_START_BIT,a
	jr nz,NewlineKey
	bit PAD_SELECT_BIT,a
	jr nz,EndKey
	and #PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT   ; not 0: no other button is in A
	call CountButtonEvent
	push af
	xor a
	call MarkCursor
	pop af
	call MoveCursor
	ld a,#TILE_INVERT
	call MarkCursor
	jr EditKeys

; A: the key under the cursor.
KeyUnderCursor:
	call CursorKey
	cp #KEY_CODE_END
	jr z,EndKey
	cp #KEY_CODE_NEWLINE
	jr z,NewlineKey
	cp #KEY_CODE_DELETE
	jr z,DeleteKey
	ld c,a
	ldh a,(hLineLength)
	cp #KEYBOARD_LINE_ROOM
	jr nc,EditKeys
	call CountButtonEvent
	ld a,c
	call LineAppend
	call HideCaret          ; its cell back to ink for the key
	ld a,c
	call ConsolePutByte
	call ShowCaret
	jr EditKeys

; B, or the delete key: the last key typed goes.
DeleteKey:
	ldh a,(hLineLength)
	or a
	jr z,EditKeys
	dec a
	ldh (hLineLength),a
	call CountButtonEvent
	call HideCaret
	call ConsoleBackspace
	call ShowCaret
	jr EditKeys

; START, or the newline key: the line ends with its newline.
NewlineKey:
	call CountButtonEvent
	call HideCaret
	ld a,#KEY_CODE_NEWLINE
	call LineAppend
	call ConsoleNewline
	call HideKeyboard
	jp KeyboardRead

; SELECT, or the end key: the line ends, an end of input after it.
EndKey:
	call CountButtonEvent
	call HideCaret
	ld a,#1
	ldh (hLineEndOfInput),a
	call HideKeyboard
	jp KeyboardRead

; CountButtonEvent: tells the tools watching hButtonEvents that a press was acted on.
; Clobbers HL.
CountButtonEvent:
	ld hl,#hButtonEvents
	inc (hl)
	ret

; LineAppend: puts a byte at the end of the edit line. Takes A = byte. Clobbers F, B, HL.
LineAppend:
	ld b,a
	ldh a,(hLineLength)
	ld l,a
	inc a
	ldh (hLineLength),a
	ld h,#>vLine
	ld a,b
	jp VramPut

; HideKeyboard: switches the window off and gives the console its full view back, both from the
; next frame on. Clobbers AF, L.
HideKeyboard:
	xor a
	ldh (hKeyboardShown),a
	ld a,#STATE_RUNNING
	ldh (hRuntimeState),a
	jp ConsoleApplyView

; MoveCursor: moves the cursor for the pressed direction in A (one PAD_* direction bit
; at least). Left and right wrap within the row, up and down wrap between rows and clamp the
; column to the new row's length. Clobbers AF, BC, HL.
MoveCursor:
	ld c,a
	ldh a,(hKeyboardRow)
	ld b,a
	bit PAD_UP_BIT,c
	jr z,1$
	or a
	jr nz,0$
	ld a,#KEYBOARD_ROW_COUNT
0$:	dec a
	jr 3$
1$:	bit PAD_DOWN_BIT,c
	jr z,4$
	inc a
	cp #KEYBOARD_ROW_COUNT
	jr c,3$
	xor a
3$:	ldh (hKeyboardRow),a
	ld b,a
	call RowLength          ; clamp the column to the new row
	ld b,a
	ldh a,(hKeyboardColumn)
	cp b
	jr c,4$
	ld a,b
	dec a
	ldh (hKeyboardColumn),a
4$:	ldh a,(hKeyboardRow)
	ld b,a
	call RowLength
	ld b,a                  ; B = length of the cursor's row
	ldh a,(hKeyboardColumn)
	bit PAD_LEFT_BIT,c
	jr z,6$
	or a
	jr nz,5$
	ld a,b
5$:	dec a
	jr 8$
6$:	bit PAD_RIGHT_BIT,c
	ret z
	inc a
	cp b
	jr c,8$
	xor a
8$:	ldh (hKeyboardColumn),a
	ret

; RowLength: Takes B = keyboard row. Leaves A = its number of keys. Clobbers F, HL.
RowLength:
	ld hl,#KeyboardRowLengths
	ld a,l
	add a,b
	ld l,a
	ld a,h
	adc a,#0
	ld h,a
	ld a,(hl)
	ret

	KEYBOARD_TABLES
