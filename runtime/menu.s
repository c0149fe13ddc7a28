; The program menu: a title bar (the cartridge's title and the number of programs), the names
; from the file database (EntryRecord, in program.s), one per row, the entry under the cursor
; inverted with a '>' before it, and a bar of button hints at the bottom.
; Entry numbers are 16 bits wide (a database of 4 KiB holds up to 584 entries).

	.module menu
	.include "hardware.inc"
	.include "memory.inc"

	.globl MenuShow
	.globl RunProgram, EntryRecord, LcdOff, LcdOn, ClearBgMap, NextPresses, DropPresses
	.globl VramPut, VramFill, MapRowAddress, GlyphTile, VramSetAttributes
	.globl HintBar, HintTile, MenuTitleBar, MenuHintBar, AwaitBeamAway

MENU_MARK = '>'
MENU_NO_MARK = ' '
MENU_SELECTION = TILE_INVERT  ; added to the tiles of the selected entry's row
; What turns a row's first cell from plain to selected and back (MenuToggleRow); the other cells,
; glyphs or blanks, turn by MENU_SELECTION alone.
MENU_MARK_TOGGLE = MENU_NO_MARK ^ (MENU_MARK + MENU_SELECTION)
	CHECK_EQUAL MENU_SELECTION, 0x80, Check_failed_MenuToggleRow_needs_a_selection_of_0x80
; The lines two rows take to turn (some 500 M-cycles on a colour model, half that on the DMG).
MENU_MOVE_LINES = 5
; The list takes the rows between the title bar and the hint bar.
MENU_FIRST_ROW = 1
MENU_ROWS = SCREEN_ROWS - 2
; In the title bar: up to MENU_TITLE_ROOM bytes of the cartridge's title from column 1 on, the
; number of programs in three digits ending at column MENU_COUNT_COLUMN + 2, before "programs".
MENU_TITLE_ROOM = 6
MENU_COUNT_COLUMN = 8
	CHECK_AT_MOST ^/1 + MENU_TITLE_ROOM/, ^/MENU_COUNT_COLUMN - 1/, Check_failed_the_menu_title_runs_into_the_count

	.area _CODE

; MenuShow: shows the menu and runs the chosen program; a database of one entry runs that
; program at once. Never returns.
MenuShow:
	ld sp,#STACK_TOP
	ldh a,(hEntryLastHigh)
	ld b,a
	ldh a,(hEntryLastLow)
	or b
	jr nz,1$
	ld hl,#0
	jp RunProgram
1$:	call LcdOff
	call ClearBgMap
	xor a
	ldh (rSCY),a
	ldh (hScrollY),a
	ldh (hKeyboardShown),a
	call MenuDrawBars
	call MenuDrawPage
	call LcdOn
	call DropPresses
	ld a,#STATE_MENU
	ldh (hRuntimeState),a
; Wait for a press.
10$:	call NextPresses
	ld c,a
	and #PAD_A | PAD_START
	jr nz,20$
	bit PAD_UP_BIT,c
	jr nz,30$
	bit PAD_DOWN_BIT,c
	jr nz,40$
	jp 10$

; A or START: run the entry under the cursor.
20$:	ld hl,#hButtonEvents
	inc (hl)
	call LoadCursor
	jp RunProgram

; Up: nothing at the first entry.
30$:	ld hl,#hButtonEvents
	inc (hl)
	call LoadCursor
	ld a,h
	or l
	jp z,10$
	dec hl
	call StoreCursor
	call LoadTop
	; Cursor above the first row shown: the page starts at the cursor.
	ld a,l
	sub a,e
	ld a,h
	sbc a,d
	ld b,#1                 ; the selection leaves the row below
	jr nc,60$
	ld d,h
	ld e,l
	jr 50$

; Down: nothing at the last entry.
40$:	ld hl,#hButtonEvents
	inc (hl)
	call LoadCursor
	ldh a,(hEntryLastLow)
	cp l
	jr nz,41$
	ldh a,(hEntryLastHigh)
	cp h
	jp z,10$
41$:	inc hl
	call StoreCursor
	call LoadTop
	; Cursor below the last row shown: the page moves down one entry.
	ld a,l
	sub a,e
	ld l,a
	ld a,h
	sbc a,d
	jr nz,42$
	ld a,l
	ld b,#-1                ; the selection leaves the row above
	cp #MENU_ROWS
	jr c,60$
42$:	inc de
; Draw the page that starts at entry DE.
50$:	ld a,d
	ldh (hMenuTopHigh),a
	ld a,e
	ldh (hMenuTopLow),a
	call MenuDrawPage
	jp 10$
; The cursor stays on the page: the selection moves from row A + B to row A, both in the same
; vertical blank.
60$:	call CursorListRow
	ld c,a
	add a,b
	push bc
	push af
	ld b,#0
	ld c,#LY_VBLANK
	ld e,#MENU_MOVE_LINES
	call AwaitBeamAway
	pop af
	call MenuToggleRow
	pop bc
	ld a,c
	call MenuToggleRow
	jp 10$

; LoadCursor: Leaves HL = menu cursor. Clobbers A.
LoadCursor:
	ldh a,(hMenuCursorHigh)
	ld h,a
	ldh a,(hMenuCursor)
	ld l,a
	ret

; StoreCursor: Takes HL = new menu cursor. Clobbers A.
StoreCursor:
	ld a,h
	ldh (hMenuCursorHigh),a
	ld a,l
	ldh (hMenuCursor),a
	ret

; LoadTop: Leaves DE = first entry on the page. Clobbers A.
LoadTop:
	ldh a,(hMenuTopHigh)
	ld d,a
	ldh a,(hMenuTopLow)
	ld e,a
	ret

; CursorListRow: Leaves A = the list row of the menu cursor, which must be on the page.
; Clobbers F, DE, HL.
CursorListRow:
	call LoadCursor
	call LoadTop
	ld a,l
	sub a,e
	ret

; MenuDrawBars: draws the title bar and the hint bar. The LCD must be off. Clobbers AF, BC, DE, HL.
MenuDrawBars:
	ld hl,#vBgMap
	ld de,#MenuTitleBar
	call HintBar
	ld a,#SCREEN_ROWS - 1
	call MapRowAddress
	ld de,#MenuHintBar
	call HintBar
	; The title, up to its first zero byte.
	ld de,#CARTRIDGE_TITLE
	ld hl,#vBgMap + 1
	ld c,#MENU_TITLE_ROOM
1$:	ld a,(de)
	or a
	jr z,2$
	inc de
	call GlyphTile
	call HintTile
	dec c
	jr nz,1$
	; The number of programs, 2..584, in decimal without leading zeros.
2$:	ldh a,(hEntryLastHigh)
	ld h,a
	ldh a,(hEntryLastLow)
	ld l,a
	inc hl
	ld c,#'0' - 1
	ld de,#-100
3$:	inc c
	add hl,de
	jr c,3$
	ld de,#100
	add hl,de
	ld a,l
	ld d,#'0' - 1
4$:	inc d
	sub a,#10
	jr nc,4$
	add a,#10 + '0'
	ld e,a                  ; C, D, E: hundreds, tens, ones
	ld hl,#vBgMap + MENU_COUNT_COLUMN
	ld a,c
	cp #'0'
	jr nz,5$
	ld a,#' '
	call HintTile
	ld a,d
	cp #'0'
	jr nz,6$
	ld a,#' '
	jr 6$
5$:	call HintTile
	ld a,d
6$:	call HintTile
	ld a,e
	jp HintTile

; MenuDrawPage: draws all rows of the page. With the LCD on, every frame shows the page whole,
; the old or the new: the rows are drawn top to bottom, each once the beam has drawn it in the
; frame they start in, or in the next frame before the beam comes to it. That holds while a row
; takes less than 16 lines; it takes 14 on the DMG (some 1,600 M-cycles), 13 on a colour model.
; Clobbers AF, BC, DE, HL.
MenuDrawPage:
	ldh a,(rLCDC)
	add a,a
	jr nc,3$
	; the drawing starts while the beam is in the row after the first
1$:	ldh a,(rLY)
	sub a,#(MENU_FIRST_ROW + 1) * 8
	cp #8
	jr nc,1$
	ldh a,(hFrames)
	ld b,a
	xor a
2$:	push af
	push bc
	call MenuRowAfterBeam
	call MenuDrawRow
	pop bc
	pop af
	inc a
	cp #MENU_ROWS
	jr nz,2$
	ret
3$:	xor a
4$:	push af
	call MenuDrawRow
	pop af
	inc a
	cp #MENU_ROWS
	jr nz,4$
	ret

; MenuRowAfterBeam: in the frame B (as hFrames counts), waits until the beam has drawn list row A;
; in a later frame returns at once. Keeps A, B. Clobbers F, C.
MenuRowAfterBeam:
	push af
	add a,#MENU_FIRST_ROW + 1
	add a,a
	add a,a
	add a,a
	ld c,a                  ; the line past the row
1$:	ldh a,(hFrames)
	cp b
	jr nz,2$
	ldh a,(rLY)
	cp c
	jr c,1$
2$:	pop af
	ret

; MenuToggleRow: shows list row A selected if it was plain, plain if it was selected: its mark,
; its tiles and on a colour model its attributes. Only in the vertical blank, with MENU_MOVE_LINES
; of it left for two rows: VRAM is read and written without a wait. Clobbers AF, C, HL.
MenuToggleRow:
	add a,#MENU_FIRST_ROW
	call MapRowAddress
	ld a,(hl)
	xor #MENU_MARK_TOGGLE
	ld (hl+),a
	ld c,#MENU_SELECTION
	.rept SCREEN_COLUMNS - 1
	ld a,(hl)
	xor c
	ld (hl+),a
	.endm
	ldh a,(hModel)
	or a
	ret z
	ld a,l
	sub a,#SCREEN_COLUMNS
	ld l,a
	ld a,#1
	ldh (rVBK),a
	ld c,#ATTR_ACCENT ^ ATTR_INK
	.rept SCREEN_COLUMNS
	ld a,(hl)
	xor c
	ld (hl+),a
	.endm
	xor a
	ldh (rVBK),a
	ret

; MenuDrawRow: draws one row of the list: mark and name of entry (top + row), or blanks past the
; last entry. The entry under the cursor is the selection: its whole row is drawn inverted.
; Takes A = row of the list. Clobbers AF, BC, DE, HL.
MenuDrawRow:
	ld c,a
	call LoadTop
	ld a,e
	add a,c
	ld e,a
	ld a,d
	adc a,#0
	ld d,a
	ld a,c
	add a,#MENU_FIRST_ROW
	call MapRowAddress
	ldh a,(hEntryLastLow)
	sub a,e
	ldh a,(hEntryLastHigh)
	sbc a,d
	jr c,5$
	ldh a,(hMenuCursor)
	cp e
	jr nz,1$
	ldh a,(hMenuCursorHigh)
	cp d
	jr nz,1$
	ld a,#MENU_SELECTION
	push af
	add a,#MENU_MARK
	jr 2$
1$:	xor a
	push af                 ; the tiles' offset: 0, or MENU_SELECTION for the selection
	ld a,#MENU_NO_MARK
	; On a colour model the selection's row is in the accent, every other row in ink.
2$:	ld b,a
	pop af
	push af
	push bc
	push de
	push hl
	CHECK_EQUAL ATTR_INK, 0, Check_failed_MenuDrawRow_gives_a_plain_row_ATTR_INK_as_0
	or a
	jr z,7$
	ld a,#ATTR_ACCENT
7$:	ld c,#SCREEN_COLUMNS
	call VramSetAttributes
	pop hl
	pop de
	pop bc
	ld a,b
	call VramPut
	push hl
	ld h,d
	ld l,e
	call EntryRecord
	.rept RECORD_NAME_OFFSET
	inc hl
	.endm
	ld a,(hl+)
	ld d,a
	ld e,(hl)
	pop hl
	; Names hold at most MAX_NAME_LENGTH bytes (19), exactly the columns right of the mark.
	CHECK_AT_MOST MAX_NAME_LENGTH, ^/SCREEN_COLUMNS - 1/, Check_failed_names_are_longer_than_a_menu_row
	ld c,#SCREEN_COLUMNS - 1
3$:	ld a,(de)
	or a
	jr z,4$
	inc de
	call GlyphTile
	ld b,a
	pop af
	push af
	add a,b
	call VramPut
	dec c
	jr nz,3$
	pop af
	ret
4$:	pop af                  ; blanks to the row's end
	jp VramFill
5$:	xor a                   ; past the last entry: a blank row
	ld c,#SCREEN_COLUMNS
	jp VramFill
