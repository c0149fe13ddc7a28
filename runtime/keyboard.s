; The on-screen keyboard for OP_INPUT, drawn once at boot into the window map and shown by
; switching the window layer on. The key under the cursor is drawn with its inverted tile.
; The layout comes from keyboard.txt through the generated keyboard_layout.inc.

	.module keyboard
	.include "hardware.inc"
	.include "memory.inc"
	.include "keyboard_layout.inc"

	.globl KeyboardDraw, KeyboardRead
	.globl VramPut, VramFill, WaitFrame, ReadJoypad, ConsolePutByte, ConsoleApplyView, MapRowAddress

; The window (rule + key rows) must leave at least one console row above it.
	CHECK_AT_MOST ^/KEYBOARD_ROW_COUNT + 1/, ^/SCREEN_ROWS - 1/, Check_failed_the_keyboard_leaves_no_console_row

	.area _CODE

; KeyboardDraw: fills the window map: a rule, then one row per keyboard row, and marks the
; cursor key. Works with the LCD on or off. Clobbers AF, BC, DE, HL.
KeyboardDraw:
	ld hl,#vWinMap
	ld a,#TILE_RULE
	ld c,#SCREEN_COLUMNS
	call VramFill
	ld de,#KeyboardKeys
	ld hl,#vWinMap + MAP_WIDTH
	ld c,#KEYBOARD_ROW_COUNT
1$:	push bc
	ld c,#KEYBOARD_MAX_ROW_LENGTH
2$:	ld a,(de)
	inc de
	call KeyTile
	call VramPut
	dec c
	jr nz,2$
	ld a,l
	add a,#MAP_WIDTH - KEYBOARD_MAX_ROW_LENGTH
	ld l,a
	ld a,h
	adc a,#0
	ld h,a
	pop bc
	dec c
	jr nz,1$
	ld a,#TILE_INVERT
	jp MarkCursor

; KeyTile: Takes A = key code. Leaves A = its tile. Clobbers F.
KeyTile:
	cp #KEY_CODE_NEWLINE
	jr z,1$
	cp #KEY_CODE_END
	jr z,2$
	cp #KEY_CODE_NONE
	ret nz
	ld a,#TILE_BLANK
	ret
1$:	ld a,#TILE_NEWLINE_KEY
	ret
2$:	ld a,#TILE_END_KEY
	ret

; CursorKey: Leaves A = code of the key under the cursor, DE = its map address.
; Clobbers F, B, HL.
CursorKey:
	ld hl,#KeyboardKeys
	ldh a,(hKeyboardRow)
	ld b,a
	inc b
	ld de,#KEYBOARD_MAX_ROW_LENGTH
	jr 2$
1$:	add hl,de
2$:	dec b
	jr nz,1$
	ldh a,(hKeyboardColumn)
	ld e,a
	ld d,#0
	add hl,de
	push hl
	; map address = vWinMap + (row + 1) * 32 + column; row 0 of the window holds the rule
	ldh a,(hKeyboardRow)
	add a,#WIN_MAP_FIRST_ROW + 1
	call MapRowAddress
	ldh a,(hKeyboardColumn)
	ld e,a
	ld d,#0
	add hl,de
	ld d,h
	ld e,l
	pop hl
	ld a,(hl)
	ret

; MarkCursor: redraws the key under the cursor, inverted (A = TILE_INVERT) or plain (A = 0).
; Clobbers AF, BC, DE, HL.
MarkCursor:
	ld c,a
	call CursorKey
	call KeyTile
	add a,c
	ld h,d
	ld l,e
	jp VramPut

; KeyboardRead: shows the keyboard and waits for one key.
; Leaves carry clear and A = the typed byte (echoed on the screen), or carry set for end of
; input (nothing echoed). Clobbers AF, BC, DE, HL.
KeyboardRead:
	ld a,#STATE_WAITING_FOR_INPUT
	ldh (hRuntimeState),a
	ld a,#1
	ldh (hKeyboardShown),a
	call ConsoleApplyView
	ldh a,(rLCDC)
	or #LCDC_WIN_ON
	ldh (rLCDC),a
; Wait for a press.
1$:	call WaitFrame
	call ReadJoypad
	or a
	jr z,1$
	ld hl,#hButtonEvents
	bit PAD_A_BIT,a
	jr nz,3$
	bit PAD_START_BIT,a
	jr nz,2$
	bit PAD_SELECT_BIT,a
	jr nz,5$
	and #PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT
	jr z,1$
	inc (hl)
	push af
	xor a
	call MarkCursor
	pop af
	call MoveCursor
	ld a,#TILE_INVERT
	call MarkCursor
	jr 1$

; START: a newline.
2$:	inc (hl)
	ld a,#KEY_CODE_NEWLINE
	jr 4$
; A: the key under the cursor.
3$:	inc (hl)
	call CursorKey
	cp #KEY_CODE_END
	jr z,6$
; A typed byte in A.
4$:	push af
	call HideKeyboard
	pop af
	push af
	call ConsolePutByte
	pop af
	and a
	ret
; SELECT, or the end key (6$): end of input.
5$:	inc (hl)
6$:	call HideKeyboard
	scf
	ret

; HideKeyboard: switches the window off and gives the console its full view back.
; Clobbers AF, B.
HideKeyboard:
	ldh a,(rLCDC)
	and #0xFF - LCDC_WIN_ON
	ldh (rLCDC),a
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
